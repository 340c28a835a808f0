// A plane rotation applied to one pair of elements, real or complex.
//
// Real (c, s): p := c*p + s*q, q := -s*p + c*q (formed as c*q - s*p, which
// rounds alike, signed zeros included).  Complex (c real, s complex), from
// the left: p := c*p + conj(s)*q, q := -s*p + c*q; from the right (the
// conjugate transpose): p := c*p + s*q, q := -conj(s)*p + c*q.
#pragma once

#include "orven/complex.hpp"

namespace orven::kern {

inline void rotate(double c, double s, double& p, double& q) {
    const double t = p;
    p = c * t + s * q;
    q = c * q - s * t;
}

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

}  // namespace orven::kern
