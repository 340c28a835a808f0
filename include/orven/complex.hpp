// SPDX-License-Identifier: BSD-3-Clause
// Complex numbers and the complex arithmetic helpers.
//
// Complex is two doubles, the real part first, with standard layout: an
// array of Complex is the library's pairs-of-doubles layout of a complex
// vector or matrix.  Its arithmetic is written out here once, in the forms
// every complex routine of the library relies on for its rounding:
//   a*b        = (ar*br - ai*bi, ar*bi + ai*br)
//   conj(a)*b  = (ar*br + ai*bi, ar*bi - ai*br)
//   a*conj(b)  = (ar*br + ai*bi, ai*br - ar*bi)
//   x/y        Smith's division, as A02ACF
// and a real factor scales both parts.  (std::complex would do the same
// sums but adds NaN checks to its product and uses another division.)
//
// A02AAF, A02ABF and A02ACF do complex arithmetic on numbers held as
// separate real and imaginary parts, in forms that avoid overflow and
// underflow that the plain formulas would cause in intermediate results.
// None of them checks its arguments or reports errors.
#pragma once

#include <cmath>

namespace orven {

struct Complex {
    double re, im;
};
static_assert(sizeof(Complex) == 2 * sizeof(double), "a complex number is a pair of doubles");

inline constexpr Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline constexpr Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
inline constexpr Complex operator-(Complex a) { return {-a.re, -a.im}; }
inline constexpr Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline constexpr Complex operator*(double s, Complex a) { return {s * a.re, s * a.im}; }
inline constexpr Complex operator*(Complex a, double s) { return {a.re * s, a.im * s}; }
inline constexpr Complex operator/(Complex a, double s) { return {a.re / s, a.im / s}; }
inline Complex& operator+=(Complex& a, Complex b) { return a = a + b; }
inline Complex& operator-=(Complex& a, Complex b) { return a = a - b; }

// Equal when both parts are equal (so a part that is NaN is never equal).
inline constexpr bool operator==(Complex a, Complex b) { return a.re == b.re && a.im == b.im; }
inline constexpr bool operator!=(Complex a, Complex b) { return a.re != b.re || a.im != b.im; }

inline constexpr Complex conj(Complex a) { return {a.re, -a.im}; }

// conj(a)*b and a*conj(b), with the conjugation folded into the signs of
// the sums.
inline constexpr Complex conj_mul(Complex a, Complex b) {
    return {a.re * b.re + a.im * b.im, a.re * b.im - a.im * b.re};
}
inline constexpr Complex mul_conj(Complex a, Complex b) {
    return {a.re * b.re + a.im * b.im, a.im * b.re - a.re * b.im};
}

// x/y by Smith's method: the ratio of the smaller to the larger part of the
// divisor is formed first; when |yr| = |yi| the first branch is taken.  A
// zero divisor is not detected: the quotient is then not finite.
inline Complex operator/(Complex x, Complex y) {
    if (std::fabs(y.re) <= std::fabs(y.im)) {
        const double h = y.re / y.im;
        const double d = 1.0 / (y.re * h + y.im);
        return {(x.re * h + x.im) * d, (x.im * h - x.re) * d};
    }
    const double h = y.im / y.re;
    const double d = 1.0 / (y.im * h + y.re);
    return {(x.im * h + x.re) * d, (x.im - x.re * h) * d};
}

// Square root, principal branch (real part >= 0): YR + i YI = sqrt(XR + i XI).
void A02AAF(double XR, double XI, double& YR, double& YI);

// Modulus |XR + i XI|, without overflow while the modulus is representable.
double A02ABF(double XR, double XI);

// Quotient ZR + i ZI = (XR + i XI) / (YR + i YI) by Smith's method (the
// division above).  A zero divisor is not detected: the quotient is then
// not finite.
void A02ACF(double XR, double XI, double YR, double YI, double& ZR, double& ZI);

}  // namespace orven
