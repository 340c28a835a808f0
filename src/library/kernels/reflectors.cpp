// SPDX-License-Identifier: BSD-3-Clause
// Elementary reflector generators, real and complex.
#include <algorithm>
#include <cmath>

#include "orven/complex.hpp"
#include "orven/kernels.hpp"
#include "orven/rotations.hpp"
#include "orven/services.hpp"
#include "orven/detail/complex_reflector.hpp"
#include "orven/detail/scalar.hpp"

namespace orven {

namespace {

// Relative machine precision, fetched on the first call.
double eps() {
    static const double e = X02AJF();
    return e;
}

}  // namespace

// F06FRF: generates the real reflector P = I - u*u', u = (ZETA; z), with
// P*(ALPHA; x) = (beta; 0).  On exit ALPHA = beta, x = z.  ZETA = 0 (P = I,
// nothing else changed) when N < 1, x = 0, or max|x(i)| <= max(eps*|ALPHA|,
// TOL).  For ALPHA = 0 the reflector is ZETA = 1, beta = ||x||.  Otherwise
// beta = -sign(ALPHA)*||(ALPHA; x)|| and 1 <= ZETA <= sqrt(2).  INCX >= 1.
void F06FRF(int N, double& ALPHA, double* X, int INCX, double TOL, double& ZETA) {
    if (N < 1 || (N == 1 && X[0] == 0.0)) {
        ZETA = 0.0;
        return;
    }
    const double a = std::fabs(ALPHA);
    double b;
    if (N == 1) {
        const double x1 = X[0];
        if (ALPHA == 0.0) {
            ALPHA = std::fabs(x1);
            ZETA = 1.0;
            X[0] = x1 < 0.0 ? 1.0 : -1.0;
            return;
        }
        const double m = std::fabs(x1);
        if (m <= std::max(eps() * a, TOL)) {
            ZETA = 0.0;
            return;
        }
        if (m > a) {
            const double r = a / m;
            b = m * std::sqrt(1.0 + r * r);
        } else {
            const double r = m / a;
            b = a * std::sqrt(1.0 + r * r);
        }
    } else {
        double scale = 0.0, ssq = 1.0;
        F06FJF(N, X, INCX, scale, ssq);
        if (scale == 0.0 || scale <= std::max(eps() * a, TOL)) {
            ZETA = 0.0;
            return;
        }
        if (ALPHA == 0.0) {
            ZETA = 1.0;
            const double beta = scale * std::sqrt(ssq);
            F06EDF(N, -1.0 / beta, X, INCX);
            ALPHA = beta;
            return;
        }
        if (a > scale) {
            const double r = scale / ALPHA;
            b = a * std::sqrt(1.0 + ssq * (r * r));
        } else {
            const double r = ALPHA / scale;
            b = scale * std::sqrt(r * r + ssq);
        }
    }
    ZETA = std::sqrt((b + a) / b);
    const double beta = ALPHA > 0.0 ? -b : b;
    if (N == 1)
        X[0] = -X[0] / (ZETA * beta);
    else
        F06EDF(N, -1.0 / (ZETA * beta), X, INCX);
    ALPHA = beta;
}

// F06HRF: generates the complex reflector (THETA, z) with P*(ALPHA; x) =
// ((beta, 0); 0).  On exit ALPHA = (beta, 0), x = z.  When x is negligible
// (N < 1, x = 0 or max part <= max(eps*max(|Re ALPHA|, |Im ALPHA|), TOL)):
// THETA = 0 for a real ALPHA; otherwise THETA = conj(ALPHA)/beta with
// beta = -+|ALPHA|, a pure phase (Re THETA <= 0), x unchanged.  For
// ALPHA = 0: THETA = 1, beta = ||x||.  Otherwise Re THETA = ZETA in
// [1, sqrt(2)] and Im THETA = tau, the imaginary part of the weight
// 1 + i*tau.  INCX >= 1.
void F06HRF(int N, Complex& ALPHA, Complex* X, int INCX, double TOL, Complex& THETA) {
    kern::ComplexPieces<1> x{{N}, {X}, {INCX}};
    kern::complex_reflector(N < 1 || (N == 1 && is_zero(X[0])), x, ALPHA, TOL, eps(), THETA);
}

}  // namespace orven
