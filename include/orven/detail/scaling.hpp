// SPDX-License-Identifier: BSD-3-Clause
// Scaling by powers of two, for the drivers whose data may lie outside the
// range their arithmetic handles as it stands.
//
// A routine forms squares, products and reciprocals of its data; data of
// largest absolute value ("norm" below) far from 1 make those overflow, or
// underflow into subnormal numbers that carry few digits.  A driver that
// guards against this measures its data first.  When the norm lies in the
// routine's safe range the driver runs exactly as it always has, so its
// results there do not change by a bit.  Otherwise it multiplies the data
// by 2^e, with e chosen so that the norm lands in [1/2, 1), runs unchanged,
// and multiplies each result by the power of two that undoes the scaling
// for it (an eigenvalue by 2^-e, an eigenvector not at all, ...).  Every
// such multiplication is exact unless its result is subnormal, so the
// results are those of the scaled problem, and data that differ by a power
// of two outside the safe range give results that differ by exactly that
// power of two.
//
// Two safe ranges serve the drivers:
//  - kSafe, [2^-500, 2^500] (about 3e-151 to 3e150), for routines that
//    form squares or products of two elements unguarded (row norms,
//    shifts): the square of the norm stays between 2^-1000 and 2^1000, 22
//    binary orders inside the normal numbers on either side.  That leaves
//    room for sums of squares of millions of terms, and the product of the
//    norm with an element a machine precision below it, 2^-1053 at worst,
//    still has 22 significant bits, more than the result needs.
//  - kNormal, [2^-969, 2^969] (about 2e-292 to 5e291), for routines whose
//    arithmetic is guarded against overflow and fails only where the data
//    reach the subnormal numbers (a reciprocal that overflows, elements
//    below the smallest normal number taken for zero) or the overflow
//    threshold.  2^-969 is the smallest normal number divided by the
//    machine precision: an element that small is negligible beside data
//    of norm 1.
#pragma once

#include <cmath>

#include "orven/complex.hpp"

namespace orven::scaling {

// Norms in [2^lo, 2^hi] are safe.
struct Range {
    int lo, hi;
};

inline constexpr Range kSafe{-500, 500};
inline constexpr Range kNormal{-969, 969};

// 2^e for -1022 <= e <= 1023.
inline double pow2(int e) { return std::ldexp(1.0, e); }

// x*2^e, rounded only when the result is subnormal (or overflows).
inline double times_pow2(double x, int e) {
    return (e >= -1022 && e <= 1023) ? x * pow2(e) : std::ldexp(x, e);
}
inline Complex times_pow2(Complex x, int e) { return {times_pow2(x.re, e), times_pow2(x.im, e)}; }

// The exponent e by which data of norm NORM are to be multiplied: 0 when
// NORM lies in the range R, and also when it is 0, infinite or NaN (there
// is nothing to bring into range); otherwise the e with 2^e*NORM in
// [1/2, 1).  EVEN makes e even, for results that scale with the square
// root of the data: 2^e*NORM then lies in [1/4, 1).
inline int exponent(double norm, Range r = kSafe, bool even = false) {
    if (!(norm > 0.0) || !std::isfinite(norm)) return 0;
    if (norm >= pow2(r.lo) && norm <= pow2(r.hi)) return 0;
    int en = 0;
    (void)std::frexp(norm, &en);  // norm = f*2^en, 1/2 <= f < 1
    int e = -en;
    if (even && e % 2 != 0) e -= 1;
    return e;
}

// The largest absolute value of one element (of a real or imaginary part,
// for a complex one) folded into the running norm M; a NaN makes the norm
// NaN for good.
inline void fold(double& m, double x) {
    const double v = std::fabs(x);
    if (m == m && !(v <= m)) m = v;
}
inline void fold(double& m, Complex x) {
    fold(m, x.re);
    fold(m, x.im);
}

// Which elements of a matrix a norm or a scaling takes.
enum class Part {
    All,          // the whole M by N matrix
    Lower,        // i >= j
    Upper,        // i <= j
    StrictLower,  // i > j
    StrictUpper,  // i < j
};

// The first and last row of column j (1-based) that part P of an M-row
// matrix takes; first > last when none.
inline void rows_of(Part p, long M, long j, long& first, long& last) {
    first = 1;
    last = M;
    switch (p) {
        case Part::All:
            break;
        case Part::Lower:
            first = j;
            break;
        case Part::Upper:
            last = j < M ? j : M;
            break;
        case Part::StrictLower:
            first = j + 1;
            break;
        case Part::StrictUpper:
            last = j - 1 < M ? j - 1 : M;
            break;
    }
}

// The largest absolute value among the elements of part P of the M by N
// matrix A (leading dimension LDA): 0 for no elements, NaN when one of
// them is NaN.
template <class T>
double norm(Part p, long M, long N, const T* A, long LDA) {
    double m = 0.0;
    for (long j = 1; j <= N; ++j) {
        long first, last;
        rows_of(p, M, j, first, last);
        const T* col = A + (j - 1) * LDA;
        for (long i = first; i <= last; ++i) fold(m, col[i - 1]);
    }
    return m;
}

// The same for the vector X(1..N) with increment INC > 0.
template <class T>
double norm(long N, const T* X, long INC = 1) {
    double m = 0.0;
    for (long i = 0; i < N; ++i) fold(m, X[i * INC]);
    return m;
}

// Part P of the M by N matrix A multiplied by 2^e (nothing for e = 0).
template <class T>
void scale(int e, Part p, long M, long N, T* A, long LDA) {
    if (e == 0) return;
    for (long j = 1; j <= N; ++j) {
        long first, last;
        rows_of(p, M, j, first, last);
        T* col = A + (j - 1) * LDA;
        for (long i = first; i <= last; ++i) col[i - 1] = times_pow2(col[i - 1], e);
    }
}

// X(1..N) (increment INC > 0) multiplied by 2^e.
template <class T>
void scale(int e, long N, T* X, long INC = 1) {
    if (e == 0) return;
    for (long i = 0; i < N; ++i) X[i * INC] = times_pow2(X[i * INC], e);
}

}  // namespace orven::scaling
