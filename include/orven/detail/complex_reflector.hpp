// SPDX-License-Identifier: BSD-3-Clause
// The rules of the complex reflector generator, written once for a vector
// held in one piece (F06HRF) or in two (F02XEX, the rows of the complex RQ
// factorization).  X stands for the vector: X.sum_of_squares(scale, ssq)
// updates a scaled sum of squares over all its parts in vector order,
// X.scale(r) and X.scale(c) multiply it by a real or complex factor.
//
// Internal to the library.
#pragma once

#include <algorithm>
#include <cmath>

#include "orven/complex.hpp"
#include "orven/kernels.hpp"

namespace orven::kern {

// Generates (THETA, z) with P*(ALPHA; x) = ((beta, 0); 0): ALPHA := (beta,
// 0), x := z.  EMPTY says x is known to be negligible without looking at it
// (no element, or one exact zero); EPS is the relative machine precision.
// Otherwise x is negligible when its largest part is at most
// max(EPS*max(|Re ALPHA|, |Im ALPHA|), TOL): THETA = 0 for a real ALPHA,
// else the phase THETA = conj(ALPHA)/beta, beta = -+|ALPHA|, x unchanged.
template <class X>
void complex_reflector(bool empty, X& x, Complex& ALPHA, double TOL, double EPS, Complex& THETA) {
    const double ar = ALPHA.re, ai = ALPHA.im;
    double scale = 0.0, ssq = 1.0;
    bool negligible = empty;
    if (!negligible) {
        x.sum_of_squares(scale, ssq);
        negligible = scale == 0.0 || scale <= std::max(EPS * std::max(std::fabs(ar), std::fabs(ai)), TOL);
    }
    if (negligible) {
        if (ai == 0.0) {
            THETA = Complex{0.0, 0.0};
        } else {
            const double m = A02ABF(ar, ai);
            const double beta = ar >= 0.0 ? -m : m;
            THETA = conj(ALPHA) / beta;
            ALPHA = Complex{beta, 0.0};
        }
        return;
    }
    if (ar == 0.0 && ai == 0.0) {
        THETA = Complex{1.0, 0.0};
        const double beta = scale * std::sqrt(ssq);
        x.scale(-1.0 / beta);
        ALPHA = Complex{beta, 0.0};
        return;
    }
    F06KJF(1, &ALPHA, 1, scale, ssq);
    const double b = scale * std::sqrt(ssq);
    const double zeta = std::sqrt((std::fabs(ar) + b) / b);
    const double beta = ar > 0.0 ? -b : b;
    if (ai == 0.0) {
        x.scale(-1.0 / (zeta * beta));
        THETA = Complex{zeta, 0.0};
    } else {
        const double tau = ai / (beta - ar);
        // -1/(beta*zeta*conj(w)) with w = 1 + i*tau.
        const double d = beta * zeta;
        x.scale(Complex{-1.0, 0.0} / Complex{d, -(d * tau)});
        THETA = Complex{zeta, tau};
    }
    ALPHA = Complex{beta, 0.0};
}

// A complex vector in pieces, each (N, X, INCX) with INCX >= 1.
template <int P>
struct ComplexPieces {
    int n[P];
    Complex* x[P];
    int inc[P];
    void sum_of_squares(double& scale, double& ssq) const {
        for (int p = 0; p < P; ++p) F06KJF(n[p], x[p], inc[p], scale, ssq);
    }
    void scale(double r) const {
        for (int p = 0; p < P; ++p) F06JDF(n[p], r, x[p], inc[p]);
    }
    void scale(Complex c) const {
        for (int p = 0; p < P; ++p) F06GDF(n[p], c, x[p], inc[p]);
    }
};

}  // namespace orven::kern
