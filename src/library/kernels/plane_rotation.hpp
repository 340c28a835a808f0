// SPDX-License-Identifier: BSD-3-Clause
// A plane rotation applied to one pair of elements, real or complex, and
// the generators of each element type.
//
// Real (c, s): p := c*p + s*q, q := -s*p + c*q (formed as c*q - s*p, which
// rounds alike, signed zeros included), the same from either side.
// Complex (c real, s complex), from the left: p := c*p + conj(s)*q,
// q := -s*p + c*q; from the right (the conjugate transpose):
// p := c*p + s*q, q := -conj(s)*p + c*q.
#pragma once

#include "orven/complex.hpp"
#include "orven/rotations.hpp"

namespace orven::kern {

inline void rotate(double c, double s, double& p, double& q) {
    const double t = p;
    p = c * t + s * q;
    q = c * q - s * t;
}

inline void rotate_left(double c, double s, double& p, double& q) { rotate(c, s, p, q); }
inline void rotate_right(double c, double s, double& p, double& q) { rotate(c, s, p, q); }

// (Both elements are read before either is written.)
inline void rotate_left(double c, Complex s, Complex& p, Complex& q) {
    const Complex p0 = p, q0 = q;
    const Complex u = conj_mul(s, q0), v = s * p0;
    p = c * p0 + u;
    q = c * q0 - v;
}

inline void rotate_right(double c, Complex s, Complex& p, Complex& q) {
    const Complex p0 = p, q0 = q;
    const Complex u = s * q0, v = conj_mul(s, p0);
    p = c * p0 + u;
    q = c * q0 - v;
}

// The right rotation (c, s) on the pairs (x(i), y(i)), i < n, in AVX2 or
// AVX-512 vectors (the caller checks that the processor has AVX2), every
// element as rotate_right forms it.
void right_pairs_wide(long n, double c, Complex s, Complex* x, Complex* y);

// The rotation (C, S) that annihilates B against A: A := r, B := tangent.
inline void generate(double& A, double& B, double& C, double& S) { F06BAF(A, B, C, S); }
inline void generate(Complex& A, Complex& B, double& C, Complex& S) { F06CAF(A, B, C, S); }

}  // namespace orven::kern
