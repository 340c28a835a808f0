// SPDX-License-Identifier: BSD-3-Clause
// The real counterparts of the complex helpers, so that a routine whose
// real and complex forms share their logic is written once as a template
// over its element type (double or Complex).  Where the two forms differ
// the template says so: conj() is the identity on a real number, a
// conjugate-transposed operation of a real routine is its transpose.
#pragma once

#include <type_traits>

#include "orven/complex.hpp"

namespace orven {

inline constexpr double conj(double a) { return a; }

// x := -conj(x): the real part negated, the imaginary part kept.
inline constexpr void negate_conj(double& x) { x = -x; }
inline constexpr void negate_conj(Complex& x) { x.re = -x.re; }

inline constexpr bool is_zero(double a) { return a == 0.0; }
inline constexpr bool is_zero(Complex a) { return a.re == 0.0 && a.im == 0.0; }
inline constexpr bool is_one(double a) { return a == 1.0; }
inline constexpr bool is_one(Complex a) { return a.re == 1.0 && a.im == 0.0; }

// The real number v as an element of type T (the element 0 is T{}).
template <class T>
inline constexpr T from_real(double v) {
    if constexpr (std::is_same_v<T, double>)
        return v;
    else
        return T{v, 0.0};
}

}  // namespace orven
