// SPDX-License-Identifier: BSD-3-Clause
// Vectors of doubles for kernels written once over their width: two lanes
// (the baseline x86-64), four (AVX2) or eight (AVX-512), chosen at run time
// through isa(), with loads, stores, broadcasts and the lane-per-column
// gathers and scatters.  The four-lane forms are the processor's own broadcasts,
// inserts and half-vector stores, which the compiler does not find from
// the lane loops; they inline into functions built for AVX2.
//
// Internal to the library.
#pragma once

#include <immintrin.h>

#include <cstring>

#include "target.hpp"

namespace orven::lanes {

typedef double v2d __attribute__((vector_size(16)));
typedef double v4d __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));

// The vector of W doubles, for code written over the width.
template <int W>
struct VecOf {
    typedef double type __attribute__((vector_size(W * sizeof(double))));
};
template <int W>
using vec = typename VecOf<W>::type;

template <class V>
constexpr int kLanes = sizeof(V) / sizeof(double);

template <class V>
ORVEN_INLINE V splat(double s) {
    V v;
    _Pragma("GCC unroll 8") for (int l = 0; l < kLanes<V>; ++l) v[l] = s;
    return v;
}

template <class V>
ORVEN_INLINE V load(const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
ORVEN_INLINE void store(double* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

// Element i of the columns c[0..lanes), one column to a lane.
template <class V>
ORVEN_INLINE V gather(double* const* c, long i) {
    V v;
    _Pragma("GCC unroll 8") for (int l = 0; l < kLanes<V>; ++l) v[l] = c[l][i];
    return v;
}

template <class V>
ORVEN_INLINE void scatter(double* const* c, long i, V v) {
    _Pragma("GCC unroll 8") for (int l = 0; l < kLanes<V>; ++l) c[l][i] = v[l];
}

// A single double is a vector of one lane.
template <>
inline double splat<double>(double s) {
    return s;
}
template <>
inline double gather<double>(double* const* c, long i) {
    return c[0][i];
}
template <>
inline void scatter<double>(double* const* c, long i, double v) {
    c[0][i] = v;
}
template <>
ORVEN_TARGET_AVX2 inline v4d splat<v4d>(double s) {
    return _mm256_set1_pd(s);
}
template <>
ORVEN_TARGET_AVX2 inline v4d load<v4d>(const double* p) {
    return _mm256_loadu_pd(p);
}
template <>
ORVEN_TARGET_AVX2 inline void store<v4d>(double* p, v4d v) {
    _mm256_storeu_pd(p, v);
}
template <>
ORVEN_TARGET_AVX2 inline v4d gather<v4d>(double* const* c, long i) {
    return _mm256_set_pd(c[3][i], c[2][i], c[1][i], c[0][i]);
}
template <>
ORVEN_TARGET_AVX2 inline void scatter<v4d>(double* const* c, long i, v4d v) {
    const __m128d lo = _mm256_castpd256_pd128(v);
    const __m128d hi = _mm256_extractf128_pd(v, 1);
    _mm_storel_pd(c[0] + i, lo);
    _mm_storeh_pd(c[1] + i, lo);
    _mm_storel_pd(c[2] + i, hi);
    _mm_storeh_pd(c[3] + i, hi);
}

}  // namespace orven::lanes
