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

inline void rotate_left(double c, Complex s, Complex& p, Complex& q) {
    const Complex u = conj_mul(s, q), v = s * p;
    p = c * p + u;
    q = c * q - v;
}

inline void rotate_right(double c, Complex s, Complex& p, Complex& q) {
    const Complex u = s * q, v = conj_mul(s, p);
    p = c * p + u;
    q = c * q - v;
}

// The rotation (C, S) that annihilates B against A: A := r, B := tangent.
inline void generate(double& A, double& B, double& C, double& S) { F06BAF(A, B, C, S); }
inline void generate(Complex& A, Complex& B, double& C, Complex& S) { F06CAF(A, B, C, S); }

}  // namespace orven::kern
