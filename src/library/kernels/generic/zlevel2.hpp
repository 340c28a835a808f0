// SPDX-License-Identifier: BSD-3-Clause
// The vector forms of the complex Level-2 kernels, written once over the
// vector type V (MV: integer lanes of the same width, for sign masks) and
// built by avx2/level2.cpp (four lanes) and avx512/level2.cpp (eight): they
// keep every element's operations of the plain loops and their order.
//
// A vector holds complex numbers as they lie in memory, (re, im) pairs.
// The product t*v of a scalar t and the pairs v is formed as
//   v*t.re + (swapped v)*t.im with the sign of the real lanes' second term
//   flipped, that is (t.re*v.re - t.im*v.im, t.re*v.im + t.im*v.re),
// the product of complex.hpp (a product or a sum of two terms has the same
// value in either order, and x + (-y) is x - y exactly).  Separate
// multiplications and additions, never fused ones.
//  - y := y + t*A(:,j) over several columns in the order of j (F06SAF "N",
//    F06SJF "N" outside the diagonal block, F06SMF/F06SNF one column at a
//    time with t*x): lanes along the column.
//  - sums of op(A(i,j))*x(i) over i for several columns j at once (F06SAF
//    "T"/"C", F06SJF "T"/"C" outside the diagonal block): each column's sum
//    in its own pair of lanes, the rows one after another.
#pragma once

#include <cstring>

#include "orven/complex.hpp"
#include "orven/detail/scalar.hpp"
#include "orven/detail/target.hpp"

namespace orven::kern::zlevel2 {

typedef double v2d __attribute__((vector_size(16)));
typedef double v4d __attribute__((vector_size(32)));
typedef long long v4i __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));
typedef long long v8i __attribute__((vector_size(64)));

template <class V>
constexpr int kLanes = sizeof(V) / sizeof(double);

// The pairs of v with their two parts exchanged.
ORVEN_INLINE v4d swap_parts(v4d v) { return __builtin_shufflevector(v, v, 1, 0, 3, 2); }
ORVEN_INLINE v8d swap_parts(v8d v) { return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6); }

// The sign bit in the real (even) or imaginary (odd) lanes.
template <class MV>
ORVEN_INLINE MV sign_lanes(bool odd) {
    MV m;
    for (int e = 0; e < int(sizeof(MV) / sizeof(long long)); ++e)
        m[e] = (e % 2 == int(odd)) ? (long long)(1ULL << 63) : 0LL;
    return m;
}

// Element (0, c) of the columns c = 0, 1, ... at a + c*lda, one pair of
// lanes each, loaded whole and joined in registers.
template <class V>
V row_pairs(const Complex* a, long lda);
template <>
ORVEN_INLINE v4d row_pairs<v4d>(const Complex* a, long lda) {
    v2d p0, p1;
    std::memcpy(&p0, a, sizeof p0);
    std::memcpy(&p1, a + lda, sizeof p1);
    return __builtin_shufflevector(p0, p1, 0, 1, 2, 3);
}
template <>
ORVEN_INLINE v8d row_pairs<v8d>(const Complex* a, long lda) {
    const v4d lo = row_pairs<v4d>(a, lda), hi = row_pairs<v4d>(a + 2 * lda, lda);
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}

// t*v for the pairs v (see the head of the file); neg_re: sign_lanes(false).
template <class V, class MV>
ORVEN_INLINE V times(V v, Complex t, MV neg_re) {
    const V p1 = v * t.re;
    const V p2 = swap_parts(v) * t.im;
    return p1 + (V)((MV)p2 ^ neg_re);
}

// y(i) := y(i) + t[c]*a[c](i) (- for SUB) for c = 0..K-1 in order, over
// i in [0, len).
template <class V, class MV, bool SUB, int K>
ORVEN_INLINE void zaxpy_k(long len, const Complex* const* a, const Complex* t, Complex* y) {
    constexpr int P = kLanes<V> / 2;  // complex numbers per vector
    const MV neg_re = sign_lanes<MV>(false);
    const Complex* p[K];
    Complex tc[K];
#pragma GCC unroll 8
    for (int c = 0; c < K; ++c) {
        p[c] = a[c];
        tc[c] = t[c];
    }
    long i = 0;
    for (; i + 2 * P <= len; i += 2 * P) {
        V y0, y1;
        std::memcpy(&y0, y + i, sizeof(V));
        std::memcpy(&y1, y + i + P, sizeof(V));
#pragma GCC unroll 8
        for (int c = 0; c < K; ++c) {
            V v0, v1;
            std::memcpy(&v0, p[c] + i, sizeof(V));
            std::memcpy(&v1, p[c] + i + P, sizeof(V));
            const V q0 = times(v0, tc[c], neg_re), q1 = times(v1, tc[c], neg_re);
            y0 = SUB ? y0 - q0 : y0 + q0;
            y1 = SUB ? y1 - q1 : y1 + q1;
        }
        std::memcpy(y + i, &y0, sizeof(V));
        std::memcpy(y + i + P, &y1, sizeof(V));
    }
    for (; i < len; ++i) {
        Complex v = y[i];
#pragma GCC unroll 8
        for (int c = 0; c < K; ++c) v = SUB ? v - tc[c] * p[c][i] : v + tc[c] * p[c][i];
        y[i] = v;
    }
}

template <class V, class MV, bool SUB>
ORVEN_INLINE void zaxpy_list(long len, const Complex* const* a, const Complex* t, int count, Complex* y) {
    while (count > 0) {
        const int k = count < 4 ? count : 4;
        switch (k) {
            case 1:
                zaxpy_k<V, MV, SUB, 1>(len, a, t, y);
                break;
            case 2:
                zaxpy_k<V, MV, SUB, 2>(len, a, t, y);
                break;
            case 3:
                zaxpy_k<V, MV, SUB, 3>(len, a, t, y);
                break;
            default:
                zaxpy_k<V, MV, SUB, 4>(len, a, t, y);
                break;
        }
        a += k;
        t += k;
        count -= k;
    }
}

// The real and the imaginary parts of element (0, c) of W columns c at
// a + c*lda, W = lanes of V, in the lane order of the processor's unpack
// instructions: lane l holds column l/2 + (l%2)*W/2.
ORVEN_INLINE void row_split(const Complex* a, long lda, v4d& re, v4d& im) {
    const v4d lo = row_pairs<v4d>(a, lda), hi = row_pairs<v4d>(a + 2 * lda, lda);
    re = __builtin_shufflevector(lo, hi, 0, 4, 2, 6);
    im = __builtin_shufflevector(lo, hi, 1, 5, 3, 7);
}
ORVEN_INLINE void row_split(const Complex* a, long lda, v8d& re, v8d& im) {
    const v8d lo = row_pairs<v8d>(a, lda), hi = row_pairs<v8d>(a + 4 * lda, lda);
    re = __builtin_shufflevector(lo, hi, 0, 8, 2, 10, 4, 12, 6, 14);
    im = __builtin_shufflevector(lo, hi, 1, 9, 3, 11, 5, 13, 7, 15);
}

template <int W>
constexpr int lane_column(int l) {
    return l / 2 + (l % 2) * (W / 2);
}

// out[c] := init[c] + sum over rows r of op(A(r,c))*x(r) (each term
// subtracted for SUB), rows 0..len-1 ascending (descending for DESC), op
// conjugating for CONJ, for the G*W columns c at A + c*lda: each column's
// sum in one lane of a vector of real parts and one of imaginary parts,
// the rows one after another.  The term op(a)*x is
// (a.re*x.re - a.im*x.im, a.re*x.im + a.im*x.re).
template <class V, class MV, bool SUB, bool DESC, bool CONJ, int G>
ORVEN_INLINE void zdot_group(long len, const Complex* A, long lda, const Complex* x, long incx,
                             const Complex* init, Complex* out) {
    constexpr int W = kLanes<V>;
    V sr[G], si[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        double re[W], im[W];
#pragma GCC unroll 16
        for (int l = 0; l < W; ++l) {
            re[l] = init[g * W + lane_column<W>(l)].re;
            im[l] = init[g * W + lane_column<W>(l)].im;
        }
        std::memcpy(&sr[g], re, sizeof(V));
        std::memcpy(&si[g], im, sizeof(V));
    }
    for (long k = 0; k < len; ++k) {
        const long r = DESC ? len - 1 - k : k;
        const Complex xr = x[r * incx];
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) {
            V ar, ai;
            row_split(A + g * W * lda + r, lda, ar, ai);
            if (CONJ) ai = -ai;
            const V tr = ar * xr.re - ai * xr.im;
            const V ti = ar * xr.im + ai * xr.re;
            sr[g] = SUB ? sr[g] - tr : sr[g] + tr;
            si[g] = SUB ? si[g] - ti : si[g] + ti;
        }
    }
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g)
#pragma GCC unroll 16
        for (int l = 0; l < W; ++l) out[g * W + lane_column<W>(l)] = Complex{sr[g][l], si[g][l]};
}

template <class V, class MV, bool SUB, bool DESC, bool CONJ>
ORVEN_INLINE void zdot_list(long len, const Complex* A, long lda, const Complex* x, long incx, int ncols,
                            const Complex* init, Complex* out) {
    constexpr int W = kLanes<V>;
    int c = 0;
    for (; c + 2 * W <= ncols; c += 2 * W)
        zdot_group<V, MV, SUB, DESC, CONJ, 2>(len, A + c * lda, lda, x, incx, init + c, out + c);
    for (; c + W <= ncols; c += W)
        zdot_group<V, MV, SUB, DESC, CONJ, 1>(len, A + c * lda, lda, x, incx, init + c, out + c);
    for (; c < ncols; ++c) {
        const Complex* a = A + c * lda;
        Complex s = init[c];
        for (long k = 0; k < len; ++k) {
            const long r = DESC ? len - 1 - k : k;
            const Complex p = (CONJ ? conj(a[r]) : a[r]) * x[r * incx];
            s = SUB ? s - p : s + p;
        }
        out[c] = s;
    }
}

// ------------------------------------------------------------ the kernels

template <class V, class MV>
ORVEN_INLINE void gemv_n_lanes(int M, int N, Complex ALPHA, const Complex* A, long lda, const Complex* x,
                               long incx, Complex* y) {
    const Complex* cols[4];
    Complex t[4];
    int cnt = 0;
    for (int j = 0; j < N; ++j) {
        const Complex xj = x[j * incx];
        if (is_zero(xj)) continue;
        cols[cnt] = A + j * lda;
        t[cnt] = ALPHA * xj;
        if (++cnt == 4) {
            zaxpy_list<V, MV, false>(M, cols, t, cnt, y);
            cnt = 0;
        }
    }
    if (cnt > 0) zaxpy_list<V, MV, false>(M, cols, t, cnt, y);
}

template <class V, class MV, bool CONJ>
ORVEN_INLINE void gemv_t_lanes(int M, int N, Complex ALPHA, const Complex* A, long lda, const Complex* x,
                               long incx, Complex* y, long incy) {
    Complex zero[64] = {}, sums[64];
    for (int j0 = 0; j0 < N; j0 += 64) {
        const int nc = N - j0 < 64 ? N - j0 : 64;
        zdot_list<V, MV, false, false, CONJ>(M, A + j0 * lda, lda, x, incx, nc, zero, sums);
        for (int c = 0; c < nc; ++c) {
            Complex& yj = y[long(j0 + c) * incy];
            yj = yj + ALPHA * sums[c];
        }
    }
}

// A(:,j) := A(:,j) + x*(ALPHA*op(y(j))) for y(j) /= 0; x*t has the value
// of t*x.
template <class V, class MV>
ORVEN_INLINE void ger_lanes(bool conjy, int M, int N, Complex ALPHA, const Complex* x, const Complex* y,
                            long incy, Complex* A, long lda) {
    for (int j = 0; j < N; ++j) {
        const Complex yj = y[j * incy];
        if (is_zero(yj)) continue;
        const Complex t = ALPHA * (conjy ? conj(yj) : yj);
        zaxpy_k<V, MV, false, 1>(M, &x, &t, A + j * lda);
    }
}

// Triangular solve in blocks of 16 columns, unit increment: the diagonal
// block by the plain steps, the rest of the vector by the block's columns
// (column substitution) or the part of the block's sums over the solved
// rows outside it (dot-product substitution), as trsv_avx2 does for real
// data.
template <class V, class MV, bool CONJ>
ORVEN_INLINE void trsv_lanes(bool upper, bool notrans, bool nounit, int N, const Complex* A, long lda,
                             Complex* x) {
    constexpr int NB = 16;
    auto a = [&](long i, long j) ORVEN_LAMBDA { return A[i + j * lda]; };
    auto opa = [&](long i, long j) ORVEN_LAMBDA { return CONJ ? conj(a(i, j)) : a(i, j); };
    const Complex* cols[NB];
    Complex t[NB], part[NB];
    if (notrans) {
        for (int b = 0; b < N; b += NB) {
            const int nb = N - b < NB ? N - b : NB;
            const long j0 = upper ? N - b - nb : b, j1 = j0 + nb;
            int cnt = 0;
            for (int s = 0; s < nb; ++s) {
                const long j = upper ? j1 - 1 - s : j0 + s;
                if (is_zero(x[j])) continue;
                if (nounit) x[j] = x[j] / a(j, j);
                const Complex temp = x[j];
                if (upper) {
                    for (long i = j - 1; i >= j0; --i) x[i] = x[i] - temp * a(i, j);
                } else {
                    for (long i = j + 1; i < j1; ++i) x[i] = x[i] - temp * a(i, j);
                }
                t[cnt] = temp;
                cols[cnt++] = upper ? A + j * lda : A + j1 + j * lda;
            }
            if (upper)
                zaxpy_list<V, MV, true>(j0, cols, t, cnt, x);
            else
                zaxpy_list<V, MV, true>(N - j1, cols, t, cnt, x + j1);
        }
        return;
    }
    for (int b = 0; b < N; b += NB) {
        const int nb = N - b < NB ? N - b : NB;
        const long j0 = upper ? b : N - b - nb, j1 = j0 + nb;
        if (upper) {
            zdot_list<V, MV, true, false, CONJ>(j0, A + j0 * lda, lda, x, 1, nb, x + j0, part);
            for (int c = 0; c < nb; ++c) {
                const long j = j0 + c;
                Complex temp = part[c];
                for (long i = j0; i < j; ++i) temp = temp - opa(i, j) * x[i];
                if (nounit) temp = temp / opa(j, j);
                x[j] = temp;
            }
        } else {
            zdot_list<V, MV, true, true, CONJ>(N - j1, A + j1 + j0 * lda, lda, x + j1, 1, nb, x + j0, part);
            for (int c = nb - 1; c >= 0; --c) {
                const long j = j0 + c;
                Complex temp = part[c];
                for (long i = j1 - 1; i > j; --i) temp = temp - opa(i, j) * x[i];
                if (nounit) temp = temp / opa(j, j);
                x[j] = temp;
            }
        }
    }
}

}  // namespace orven::kern::zlevel2
