// Complex arithmetic written out, for the complex kernels: products as
// (ar*br - ai*bi, ar*bi + ai*br) and Smith's division.
#pragma once

#include <cmath>

#include "orven/complex.hpp"

namespace orven::kern {

struct cplx {
    double re, im;
};

inline cplx cload(const double* p) { return {p[0], p[1]}; }
inline void cstore(double* p, cplx v) {
    p[0] = v.re;
    p[1] = v.im;
}
inline cplx cmul(cplx a, cplx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline cplx cadd(cplx a, cplx b) { return {a.re + b.re, a.im + b.im}; }
inline cplx csub(cplx a, cplx b) { return {a.re - b.re, a.im - b.im}; }
inline cplx conj(cplx a) { return {a.re, -a.im}; }
inline bool is_zero(cplx a) { return a.re == 0.0 && a.im == 0.0; }
inline bool is_one(cplx a) { return a.re == 1.0 && a.im == 0.0; }

// x / y by Smith's method (A02ACF).
inline cplx cdiv(cplx x, cplx y) {
    cplx z;
    A02ACF(x.re, x.im, y.re, y.im, z.re, z.im);
    return z;
}

}  // namespace orven::kern
