// SPDX-License-Identifier: BSD-3-Clause
// AVX2 building blocks of the kernels: several column updates of one
// vector, several dot products at once.  Every element's sum keeps the
// order of the plain loop; the lanes of a vector hold different elements
// (rows of y, or different columns' dot products), never parts of one sum.
// Only separate multiplications and additions are used: no fused
// multiply-add, so the results equal those of the scalar loops bit for bit.
#pragma once

#include <immintrin.h>

#include "orven/detail/target.hpp"

namespace orven::kern::avx2 {

// y[i] := y[i] + t[c]*a[c][i] (or - for SUB) for c = 0..K-1 in that order,
// over i in [0, len).
template <bool SUB, int K>
ORVEN_TARGET_AVX2 inline void axpy_k(long len, const double* const* a, const double* t, double* y) {
    __m256d tv[K];
    const double* p[K];  // local copies: the stores to y cannot change them
#pragma GCC unroll 8
    for (int c = 0; c < K; ++c) {
        tv[c] = _mm256_set1_pd(t[c]);
        p[c] = a[c];
    }
    long i = 0;
    for (; i + 8 <= len; i += 8) {
        __m256d v0 = _mm256_loadu_pd(y + i), v1 = _mm256_loadu_pd(y + i + 4);
#pragma GCC unroll 8
        for (int c = 0; c < K; ++c) {
            const __m256d p0 = _mm256_mul_pd(tv[c], _mm256_loadu_pd(p[c] + i));
            const __m256d p1 = _mm256_mul_pd(tv[c], _mm256_loadu_pd(p[c] + i + 4));
            v0 = SUB ? _mm256_sub_pd(v0, p0) : _mm256_add_pd(v0, p0);
            v1 = SUB ? _mm256_sub_pd(v1, p1) : _mm256_add_pd(v1, p1);
        }
        _mm256_storeu_pd(y + i, v0);
        _mm256_storeu_pd(y + i + 4, v1);
    }
    for (; i < len; ++i) {
        double v = y[i];
#pragma GCC unroll 8
        for (int c = 0; c < K; ++c) {
            const double q = t[c] * p[c][i];
            v = SUB ? v - q : v + q;
        }
        y[i] = v;
    }
}

// The same for any number of columns, in the order of the arrays.
template <bool SUB>
ORVEN_TARGET_AVX2 inline void axpy_list(long len, const double* const* a, const double* t, int count,
                                        double* y) {
    while (count > 0) {
        const int k = count < 8 ? count : 8;
        switch (k) {
            case 1:
                axpy_k<SUB, 1>(len, a, t, y);
                break;
            case 2:
                axpy_k<SUB, 2>(len, a, t, y);
                break;
            case 3:
                axpy_k<SUB, 3>(len, a, t, y);
                break;
            case 4:
                axpy_k<SUB, 4>(len, a, t, y);
                break;
            case 5:
                axpy_k<SUB, 5>(len, a, t, y);
                break;
            case 6:
                axpy_k<SUB, 6>(len, a, t, y);
                break;
            case 7:
                axpy_k<SUB, 7>(len, a, t, y);
                break;
            default:
                axpy_k<SUB, 8>(len, a, t, y);
                break;
        }
        a += k;
        t += k;
        count -= k;
    }
}

// s + row*xv (or s - row*xv), lane by lane.
template <bool SUB>
ORVEN_TARGET_AVX2 inline __m256d step(__m256d s, __m256d row, double xv) {
    const __m256d p = _mm256_mul_pd(row, _mm256_set1_pd(xv));
    return SUB ? _mm256_sub_pd(s, p) : _mm256_add_pd(s, p);
}

// Dot products of 4*G consecutive columns (column c at A + c*lda) with x,
// over rows 0..len-1 in ascending order (descending for DESC):
// out[c] := init[c] + sum A(r,c)*x(r) (each term subtracted for SUB),
// each sum in its own lane, one row after another.
template <bool SUB, bool DESC, int G>
ORVEN_TARGET_AVX2 inline void dot_k(long len, const double* A, long lda, const double* x, long incx,
                                    const double* init, double* out) {
    __m256d acc[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) acc[g] = _mm256_loadu_pd(init + 4 * g);
    long i = DESC ? len - 1 : 0;
    const long pairs = len / 2;
    for (long k = 0; k < pairs; ++k) {
        const long r = DESC ? i - 1 : i;  // rows r and r+1 are loaded together
        const double x0 = x[r * incx], x1 = x[(r + 1) * incx];
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) {
            const double* p = A + long(4 * g) * lda + r;
            const __m256d lo = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)),
                                                    _mm_loadu_pd(p + 2 * lda), 1);
            const __m256d hi = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + lda)),
                                                    _mm_loadu_pd(p + 3 * lda), 1);
            const __m256d row0 = _mm256_unpacklo_pd(lo, hi);  // row r of the 4 columns
            const __m256d row1 = _mm256_unpackhi_pd(lo, hi);  // row r+1
            if (DESC) {
                acc[g] = step<SUB>(acc[g], row1, x1);
                acc[g] = step<SUB>(acc[g], row0, x0);
            } else {
                acc[g] = step<SUB>(acc[g], row0, x0);
                acc[g] = step<SUB>(acc[g], row1, x1);
            }
        }
        i += DESC ? -2 : 2;
    }
    if (len % 2 != 0) {  // the last row in the order of the sums
        const long r = DESC ? 0 : len - 1;
        const double xv = x[r * incx];
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) {
            const double* p = A + long(4 * g) * lda + r;
            const __m256d row = _mm256_setr_pd(p[0], p[lda], p[2 * lda], p[3 * lda]);
            acc[g] = step<SUB>(acc[g], row, xv);
        }
    }
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) _mm256_storeu_pd(out + 4 * g, acc[g]);
}

// The same for any number of consecutive columns: groups of columns in
// vector lanes (16 and 4 at a time), the rest as scalar sums in the same order.
template <bool SUB, bool DESC>
ORVEN_TARGET_AVX2 inline void dot_list(long len, const double* A, long lda, const double* x, long incx,
                                       int ncols, const double* init, double* out) {
    int c = 0;
    for (; c + 16 <= ncols; c += 16) dot_k<SUB, DESC, 4>(len, A + c * lda, lda, x, incx, init + c, out + c);
    for (; c + 4 <= ncols; c += 4) dot_k<SUB, DESC, 1>(len, A + c * lda, lda, x, incx, init + c, out + c);
    for (; c < ncols; ++c) {
        const double* a = A + c * lda;
        double s = init[c];
        for (long k = 0; k < len; ++k) {
            const long r = DESC ? len - 1 - k : k;
            const double p = a[r] * x[r * incx];
            s = SUB ? s - p : s + p;
        }
        out[c] = s;
    }
}

}  // namespace orven::kern::avx2
