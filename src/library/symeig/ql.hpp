// The steps shared by the two shifted QL iterations on a symmetric
// tridiagonal matrix (F02AVF without vectors, F02AMF with vectors).
//
// Inside the iteration E(i) couples D(i) and D(i+1), and E(N) = 0.
#pragma once

#include <cmath>

#include "orven/matrix.hpp"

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

}  // namespace orven::ql
