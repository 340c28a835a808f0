// Balancing of a real general matrix.
#include <algorithm>
#include <cmath>
#include <limits>

#include "orven/matrix.hpp"
#include "orven/nseig.hpp"

namespace orven {

// F01ATZ: exchange step of the balancing.  M is the target index, J the
// source; L and K are the current bounds of the balancing.  SCALE(M) := J,
// then (when J differs from M) columns J and M are swapped in rows 1..L and
// rows J and M in columns K..N.
void F01ATZ(int M, double* A, int IA, double* SCALE, int L, int K, int N, int J) {
    Mat a(A, IA);
    Vec scale(SCALE);
    scale(M) = J;
    if (J == M) return;
    for (long i = 1; i <= L; ++i) {
        const double t = a(i, J);
        a(i, J) = a(i, M);
        a(i, M) = t;
    }
    for (long i = K; i <= N; ++i) {
        const double t = a(J, i);
        a(J, i) = a(M, i);
        a(M, i) = t;
    }
}

// F01ATF: balances the N by N matrix A (leading dimension IA >= N, N >= 0,
// guaranteed by the caller).
//  - Rows whose off-diagonal part in columns 1..l is zero are moved to the
//    bottom, columns whose off-diagonal part in rows k..l is zero to the
//    left; their eigenvalues are then isolated on the diagonal.
//  - Rows and columns KLOW..KHIGH of what remains are scaled by powers of
//    RADIX until their norms are comparable; the factors go to SCALE(KLOW..
//    KHIGH), the exchanges to SCALE outside that range.
// KHIGH = KLOW - 1 when every eigenvalue is isolated.  No failures.
void F01ATF(int N, int RADIX, double* A, int IA, int& KLOW, int& KHIGH, double* SCALE) {
    Mat a(A, IA);
    Vec scale(SCALE);
    const double b = RADIX;
    const double b2 = static_cast<double>(RADIX * RADIX);
    int k = 1;
    int l = N;

    // Isolate rows: search j = l, l-1, ..., 1 for a row with a zero
    // off-diagonal part in columns 1..l, move it to position l.
    while (l >= 1) {
        int found = 0;
        for (int j = l; j >= 1; --j) {
            bool zero = true;
            for (int i = 1; i <= l; ++i) {
                if (i != j && a(j, i) != 0.0) {
                    zero = false;
                    break;
                }
            }
            if (zero) {
                found = j;
                break;
            }
        }
        if (found == 0) break;
        F01ATZ(l, A, IA, SCALE, l, k, N, found);
        --l;
    }

    // Isolate columns: search j = k..l for a column with a zero
    // off-diagonal part in rows k..l, move it to position k.
    while (k <= l) {
        int found = 0;
        for (int j = k; j <= l; ++j) {
            bool zero = true;
            for (int i = k; i <= l; ++i) {
                if (i != j && a(i, j) != 0.0) {
                    zero = false;
                    break;
                }
            }
            if (zero) {
                found = j;
                break;
            }
        }
        if (found == 0) break;
        F01ATZ(k, A, IA, SCALE, l, k, N, found);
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
                cn += std::fabs(a(j, i));
                rn += std::fabs(a(i, j));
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
                for (long j = k; j <= N; ++j) a(i, j) *= g;
                for (long j = 1; j <= l; ++j) a(j, i) *= f;
                changed = true;
            }
        }
    }
}

}  // namespace orven
