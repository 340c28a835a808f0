// SPDX-License-Identifier: BSD-3-Clause
// Balancing of a general matrix and its undoing, written once for a real
// matrix (one plane) and for a complex one held as separate real and
// imaginary parts (two planes): F01ATF/F01ATZ/F01AUF and
// F01AVF/F01AVZ/F01AWF are these templates on one or two planes.
//
// The two forms differ only in the size of an element (|a| for a real one,
// the modulus |ar + i ai| by A02ABF for a complex one) and in doing every
// exchange and scaling on each plane.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "orven/complex.hpp"
#include "orven/matrix.hpp"

namespace orven::nseig {

// P planes of one N by N matrix: a real matrix (P = 1) or the real and
// imaginary parts of a complex one (P = 2).
template <int P>
struct Planes {
    Mat m[P];

    bool nonzero(long i, long j) const {
        for (const Mat& a : m)
            if (a(i, j) != 0.0) return true;
        return false;
    }
    double size(long i, long j) const {
        if constexpr (P == 1)
            return std::fabs(m[0](i, j));
        else
            return A02ABF(m[0](i, j), m[1](i, j));
    }
    // Swaps rows r1 and r2 in columns c0..c1.
    void swap_rows(long r1, long r2, long c0, long c1) const {
        for (const Mat& a : m)
            for (long c = c0; c <= c1; ++c) std::swap(a(r1, c), a(r2, c));
    }
    // Swaps columns c1 and c2 in rows r0..r1.
    void swap_cols(long c1, long c2, long r0, long r1) const {
        for (const Mat& a : m)
            for (long r = r0; r <= r1; ++r) std::swap(a(r, c1), a(r, c2));
    }
};

// Exchange step: SCALE(M) := J, then (when J differs from M) columns J and
// M are swapped in rows 1..L and rows J and M in columns K..N, on every
// plane.
template <int P>
void exchange(const Planes<P>& a, int M, double* SCALE, int L, int K, int N, int J) {
    SCALE[M - 1] = J;
    if (J == M) return;
    a.swap_cols(J, M, 1, L);
    a.swap_rows(J, M, K, N);
}

// Balances the N by N matrix a in place:
//  - rows whose off-diagonal part in columns 1..l is zero are moved to the
//    bottom, columns whose off-diagonal part in rows k..l is zero to the
//    left; their eigenvalues are then isolated on the diagonal;
//  - rows and columns KLOW..KHIGH of what remains are scaled by powers of
//    RADIX until their norms are comparable; the factors go to SCALE(KLOW..
//    KHIGH), the exchanges to SCALE outside that range.
// KHIGH = KLOW - 1 when every eigenvalue is isolated.  No failures.
template <int P>
void balance(const Planes<P>& a, int N, int RADIX, int& KLOW, int& KHIGH, double* SCALE) {
    Vec scale(SCALE);
    const double b = RADIX;
    const double b2 = static_cast<double>(RADIX * RADIX);
    int k = 1;
    int l = N;

    // The first j from j0 to j1 (step +1 or -1) whose line has a zero
    // off-diagonal part in positions r0..r1: row j when ROW, else column j.
    auto first_isolated = [&](int j0, int j1, int step, bool ROW, int r0, int r1) {
        for (int j = j0; j != j1 + step; j += step) {
            bool zero = true;
            for (int i = r0; i <= r1 && zero; ++i)
                if (i != j && (ROW ? a.nonzero(j, i) : a.nonzero(i, j))) zero = false;
            if (zero) return j;
        }
        return 0;
    };

    // Isolate rows: search j = l, l-1, ..., 1 for a row with a zero
    // off-diagonal part in columns 1..l, move it to position l.
    while (l >= 1) {
        const int j = first_isolated(l, 1, -1, true, 1, l);
        if (j == 0) break;
        exchange(a, l, SCALE, l, k, N, j);
        --l;
    }

    // Isolate columns: search j = k..l for a column with a zero
    // off-diagonal part in rows k..l, move it to position k.
    while (k <= l) {
        const int j = first_isolated(k, l, 1, false, k, l);
        if (j == 0) break;
        exchange(a, k, SCALE, l, k, N, j);
        ++k;
    }

    KLOW = k;
    KHIGH = l;
    for (int i = k; i <= l; ++i) scale(i) = 1.0;

    // Scale by powers of the radix, sweep after sweep until nothing changes.
    // Every factor is a power of the radix inside the exponent range, so
    // more sweeps than that range holds could only come from a cycle that
    // rounding makes: a bound that holds whatever the data.
    const double kSmallest = std::numeric_limits<double>::min();
    const int max_sweeps = 4 * (1 + 2 * 1100 / static_cast<int>(std::max(1.0, std::log2(b))));
    bool changed = true;
    for (int sweep = 0; changed && sweep < max_sweeps; ++sweep) {
        changed = false;
        for (int i = k; i <= l; ++i) {
            double cn = 0.0;
            double rn = 0.0;
            for (int j = k; j <= l; ++j) {
                if (j == i) continue;
                cn += a.size(j, i);
                rn += a.size(i, j);
            }
            // A zero, infinite or NaN norm cannot be balanced by scaling
            // (the loops below would not end): leave the row as it is.  Nor
            // can a subnormal one: dividing it by b2 rounds, the test below
            // then misjudges the gain, and two rows trade a factor back and
            // forth sweep after sweep.
            if (!(cn >= kSmallest && rn >= kSmallest && std::isfinite(cn) && std::isfinite(rn))) continue;
            const double s = cn + rn;
            double f = 1.0;
            while (cn < rn / b) {
                f *= b;
                cn *= b2;
            }
            while (cn >= rn * b && std::isfinite(cn)) {
                f /= b;
                cn /= b2;
            }
            // (f overflows only for norms some 600 binary orders apart.)
            if ((cn + rn) / f < 0.95 * s && std::isfinite(f)) {
                scale(i) *= f;
                const double g = 1.0 / f;
                for (const Mat& x : a.m) {
                    for (long j = k; j <= N; ++j) x(i, j) *= g;
                    for (long j = 1; j <= l; ++j) x(j, i) *= f;
                }
                changed = true;
            }
        }
    }
}

// Applies the inverse of the balancing recorded in SCALE (with its KLOW,
// KHIGH) to the rows of the N by M matrix v: rows KLOW..KHIGH are
// multiplied by their scale factors, then the exchanges are undone in the
// opposite order to the one in which they were made (i = KLOW-1 down to 1,
// then i = KHIGH+1 up to N).  No failures.
template <int P>
void unbalance(const Planes<P>& v, int N, int KLOW, int KHIGH, int M, const double* SCALE) {
    for (long i = KLOW; i <= KHIGH; ++i) {
        const double s = SCALE[i - 1];
        for (const Mat& x : v.m)
            for (long j = 1; j <= M; ++j) x(i, j) *= s;
    }
    auto undo = [&](long i) {
        const double s = SCALE[i - 1];
        // An index outside 1..N is not a record of the balancing: ignored.
        if (!(s >= 1.0 && s <= N)) return;
        const long k = static_cast<long>(s);
        if (k != i) v.swap_rows(i, k, 1, M);
    };
    for (long i = KLOW - 1; i >= 1; --i) undo(i);
    for (long i = KHIGH + 1; i <= N; ++i) undo(i);
}

}  // namespace orven::nseig
