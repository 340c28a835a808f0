// SPDX-License-Identifier: BSD-3-Clause
// The steps shared by the shifted QL iterations on a symmetric tridiagonal
// matrix (F02AVF without vectors; F02AMF with a real and F02AYF with a
// complex matrix of vectors).
//
// Inside the iteration E(i) couples D(i) and D(i+1), and E(N) = 0.
#pragma once

#include <cmath>

#include <algorithm>
#include <array>

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/rotations.hpp"

namespace orven::ql {

// Shifts the block starting at l by the eigenvalue of its leading 2 by 2
// matrix that is nearer D(l), in a form that cannot overflow: the shift h
// is subtracted from D(l+1..N) and added to the accumulated shift f;
// D(l) receives the shifted value the sweep starts from.
inline void shift(const Vec& d, const Vec& e, long l, long N, double& f) {
    const double g = d(l);
    double h = d(l + 1) - g;
    double p, r;
    if (std::fabs(h) < std::fabs(e(l))) {
        p = h * 0.5 / e(l);
        r = std::sqrt(p * p + 1.0);
        d(l) = (p < 0.0) ? e(l) / (p - r) : e(l) / (p + r);
    } else {
        p = 2.0 * e(l) / h;
        r = std::sqrt(p * p + 1.0);
        d(l) = e(l) * p / (1.0 + r);
    }
    h = g - d(l);
    for (long i = l + 1; i <= N; ++i) d(i) = d(i) - h;
    f = f + h;
}

// One rotation of the sweep, at index i (moving up from m-1 to l): p, cs
// and sn carry over from the rotation below; E(i+1) and D(i+1) are
// finished, D(i) is left for the next step through p.
inline void rotate(const Vec& d, const Vec& e, long i, double& p, double& cs, double& sn) {
    const double g = cs * e(i);
    const double h = cs * p;
    double r;
    if (std::fabs(p) >= std::fabs(e(i))) {
        cs = e(i) / p;
        r = std::sqrt(cs * cs + 1.0);
        e(i + 1) = sn * p * r;
        sn = cs / r;
        cs = 1.0 / r;
    } else {
        cs = p / e(i);
        r = std::sqrt(cs * cs + 1.0);
        e(i + 1) = sn * e(i) * r;
        sn = 1.0 / r;
        cs = cs / r;
    }
    p = cs * d(i) - sn * g;
    d(i + 1) = h + sn * (cs * g + sn * d(i));
}

// The index m >= l of the first negligible coupling |E(m)| <= b.  E(N) = 0
// ends the search in exact arithmetic; the bound at N also stops it when a
// non-finite value has reached E.
inline long first_negligible(const Vec& e, long l, long N, double b) {
    long m = l;
    while (m < N && !(std::fabs(e(m)) <= b)) ++m;
    return m;
}

// The shifted QL iteration on the tridiagonal (D, E) as it arrives from the
// reductions (E(i) couples rows i-1 and i; it is moved down first): for
// l = 1..N, sweeps on the block l..m until E(l) is negligible.  A sweep
// starts from the shifted D(m): sweep(l, m, p, cs, sn) runs the rotations
// i = m-1 down to l (ql::rotate); then E(l) := sn*p and D(l) := cs*p.
// done(l, f) receives each converged D(l) with the accumulated shift f.
// False when the budget of 30*N iterations over the whole matrix is used
// up (D(l) not converged).
template <class Sweep, class Done>
bool iterate(long N, double EPS, const Vec& d, const Vec& e, Sweep sweep, Done done) {
    for (long i = 1; i < N; ++i) e(i) = e(i + 1);
    e(N) = 0.0;
    double f = 0.0;
    double b = 0.0;
    long budget = 30L * N;
    for (long l = 1; l <= N; ++l) {
        const double t = EPS * (std::fabs(d(l)) + std::fabs(e(l)));
        if (t > b) b = t;
        const long m = first_negligible(e, l, N, b);
        if (m > l) {
            do {
                if (budget <= 0) return false;
                --budget;
                shift(d, e, l, N, f);
                double p = d(m), cs = 1.0, sn = 0.0;
                sweep(l, m, p, cs, sn);
                e(l) = sn * p;
                d(l) = cs * p;
            } while (!(std::fabs(e(l)) <= b));
        }
        done(l, f);
    }
    return true;
}

// The shifted QL iteration with vectors: the rotations of every sweep are
// also applied to the columns of the K real N by N matrices in Z (one for
// F02AMF's real vectors; the real and the imaginary parts for F02AYF's
// complex ones, on which a real rotation acts part by part), and at the end
// the eigenvalues are sorted ascending with the columns of every matrix.
// False when the budget of 30*N iterations ran out (iterate()).
template <std::size_t K>
bool with_vectors(long N, double EPS, const Vec& d, const Vec& e, const std::array<Mat, K>& z) {
    // A sweep is applied to the vectors in chunks of up to this many
    // rotations, each chunk by one call of the rotation-sequence kernel per
    // matrix.
    constexpr long kChunk = 128;
    double cbuf[kChunk];
    double sbuf[kChunk];

    const bool converged = iterate(
        N, EPS, d, e,
        [&](long l, long m, double& p, double& cs, double& sn) {
            // Sweep i = m-1 down to l, cut from the top into chunks.
            // Rotation i acts on columns (i, i+1); it is stored in slot
            // i - lo of its chunk (the first one generated in the highest
            // slot) with its sine negated, which is the form the kernel
            // applies from the right.
            for (long hi = m - 1; hi >= l;) {
                const long lo = std::max(l, hi - kChunk + 1);
                for (long i = hi; i >= lo; --i) {
                    rotate(d, e, i, p, cs, sn);
                    cbuf[i - lo] = cs;
                    sbuf[i - lo] = -sn;
                }
                const int ncol = static_cast<int>(hi - lo + 2);
                for (const Mat& zk : z)
                    F06QXF('R', 'V', 'B', static_cast<int>(N), ncol, 1, ncol, cbuf, sbuf, zk.col(lo),
                           static_cast<int>(zk.ld));
                hi = lo - 1;
            }
        },
        [&](long l, double f) { d(l) = d(l) + f; });
    if (!converged) return false;

    // Selection sort, ascending; on ties the first index stays the
    // candidate, so columns of equal eigenvalues are not exchanged.
    for (long i = 1; i <= N; ++i) {
        long k = i;
        double p = d(i);
        for (long j = i + 1; j <= N; ++j) {
            if (d(j) < p) {
                k = j;
                p = d(j);
            }
        }
        if (k != i) {
            d(k) = d(i);
            d(i) = p;
            for (const Mat& zk : z) F06EGF(static_cast<int>(N), zk.col(i), 1, zk.col(k), 1);
        }
    }
    return true;
}

}  // namespace orven::ql
