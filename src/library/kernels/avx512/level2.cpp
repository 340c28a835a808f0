// SPDX-License-Identifier: BSD-3-Clause
// The AVX-512 forms of the Level-2 kernels: the symmetric product and the
// fused rank-2 update and product with eight lanes, and the complex kernels
// built from generic/zlevel2.hpp with eight lanes.  The other real forms
// are those of AVX2.  Every sum keeps the order of the plain loops.
#include "avx512.hpp"

#include <immintrin.h>

#include "../avx2/avx2.hpp"
#include "../dispatch.hpp"
#include "../generic/zlevel2.hpp"
#include "../thresholds.hpp"
#include "orven/detail/target.hpp"

namespace orven::kern::avx512 {

namespace {

// The symmetric product with eight lanes: blocks of 16 columns, each row of
// A loaded once.  A tile of 8 rows by 8 columns is loaded as 8 column
// vectors, which update 8 elements of y (one column after another), and is
// transposed in registers into 8 row vectors, which add their products with
// x(i) to the 8 columns' mirrored dot products (one row after another).
// Lanes hold different elements of y or different columns' t2, never two
// terms of one sum, so every sum keeps the order of the plain loop.

constexpr int kWide = 16;  // columns per block of the AVX-512 product

// Rows of an 8 by 8 tile held as 8 columns: r[k] lane c := col[c] lane k.
// (The zero-masked forms with a full mask are the plain instructions; the
// unmasked intrinsics of GCC 12 draw a false uninitialized warning.)
ORVEN_TARGET_AVX512 ORVEN_INLINE void transpose8(const __m512d* col, __m512d* r) {
    constexpr __mmask8 kAll = 0xFF;
    __m512d t[8], u[8];
#pragma GCC unroll 16
    for (int k = 0; k < 4; ++k) {
        t[2 * k] = _mm512_maskz_unpacklo_pd(kAll, col[2 * k], col[2 * k + 1]);      // rows 0,2,4,6
        t[2 * k + 1] = _mm512_maskz_unpackhi_pd(kAll, col[2 * k], col[2 * k + 1]);  // rows 1,3,5,7
    }
    constexpr int kEven = _MM_SHUFFLE(2, 0, 2, 0), kOdd = _MM_SHUFFLE(3, 1, 3, 1);
#pragma GCC unroll 16
    for (int h = 0; h < 2; ++h) {  // h = 0: rows 0,2,4,6; h = 1: rows 1,3,5,7
        u[0 + h] = _mm512_maskz_shuffle_f64x2(kAll, t[0 + h], t[2 + h],
                                              kEven);  // rows 0/1 and 4/5 of columns 0-3
        u[2 + h] = _mm512_maskz_shuffle_f64x2(kAll, t[0 + h], t[2 + h],
                                              kOdd);  // rows 2/3 and 6/7 of columns 0-3
        u[4 + h] = _mm512_maskz_shuffle_f64x2(kAll, t[4 + h], t[6 + h], kEven);  // the same, columns 4-7
        u[6 + h] = _mm512_maskz_shuffle_f64x2(kAll, t[4 + h], t[6 + h], kOdd);
    }
#pragma GCC unroll 16
    for (int h = 0; h < 2; ++h) {
        r[0 + h] = _mm512_maskz_shuffle_f64x2(kAll, u[0 + h], u[4 + h], kEven);
        r[4 + h] = _mm512_maskz_shuffle_f64x2(kAll, u[0 + h], u[4 + h], kOdd);
        r[2 + h] = _mm512_maskz_shuffle_f64x2(kAll, u[2 + h], u[6 + h], kEven);
        r[6 + h] = _mm512_maskz_shuffle_f64x2(kAll, u[2 + h], u[6 + h], kOdd);
    }
}

// acc(c) := acc(c) + row[k](c)*x(k) for k = k0..k1-1 in order, only in
// the lanes of mask(k).
template <class Mask>
ORVEN_TARGET_AVX512 ORVEN_INLINE __m512d add_rows(__m512d acc, const __m512d* row, int k0, int k1,
                                                  const double* x, long incx, Mask mask) {
#pragma GCC unroll 16
    for (int k = k0; k < k1; ++k)
        acc = _mm512_mask_add_pd(acc, mask(k), acc, _mm512_mul_pd(row[k], _mm512_set1_pd(x[k * incx])));
    return acc;
}

// Rows [r0, r1) of the 16 columns at P (column c at P + c*lda, row i at
// P[i]): y(i) += t1(c)*P(i,c) for c = 0..15 in order, and t2 (two vectors
// of 8 columns) += P(i,c)*x(i) for i ascending.  With PREFETCH each
// column's data a few rows ahead is fetched early: worth it for a matrix
// that does not stay in the second-level cache.
template <bool PREFETCH>
ORVEN_TARGET_AVX512 void panel16(long r0, long r1, const double* P, long lda, const double* x, long incx,
                                 const double* t1, __m512d* t2, double* y) {
    constexpr long kAhead = 32;  // rows ahead for the software prefetch
    __m512d acc0 = t2[0], acc1 = t2[1];
    __m512d col[8], row[8];
    const auto all = [](int) { return __mmask8(0xFF); };
    long i = r0;
    for (; i + 8 <= r1; i += 8) {
        __m512d yv = _mm512_loadu_pd(y + i);
        const double* xi = x + i * incx;
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            if (PREFETCH) {
                _mm_prefetch(reinterpret_cast<const char*>(P + i + kAhead + c * lda), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(P + i + kAhead + (8 + c) * lda), _MM_HINT_T0);
            }
            col[c] = _mm512_loadu_pd(P + i + c * lda);
            yv = _mm512_add_pd(yv, _mm512_mul_pd(_mm512_set1_pd(t1[c]), col[c]));
        }
        transpose8(col, row);
        acc0 = add_rows(acc0, row, 0, 8, xi, incx, all);
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            col[c] = _mm512_loadu_pd(P + i + (8 + c) * lda);
            yv = _mm512_add_pd(yv, _mm512_mul_pd(_mm512_set1_pd(t1[8 + c]), col[c]));
        }
        _mm512_storeu_pd(y + i, yv);
        transpose8(col, row);
        acc1 = add_rows(acc1, row, 0, 8, xi, incx, all);
    }
    if (i < r1) {  // the last rows, fewer than 8: only they are read and written
        const int rows = int(r1 - i);
        const __mmask8 m = __mmask8((1u << rows) - 1);
        __m512d yv = _mm512_maskz_loadu_pd(m, y + i);
        const double* xi = x + i * incx;
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            col[c] = _mm512_maskz_loadu_pd(m, P + i + c * lda);
            yv = _mm512_add_pd(yv, _mm512_mul_pd(_mm512_set1_pd(t1[c]), col[c]));
        }
        transpose8(col, row);
        acc0 = add_rows(acc0, row, 0, rows, xi, incx, all);
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            col[c] = _mm512_maskz_loadu_pd(m, P + i + (8 + c) * lda);
            yv = _mm512_add_pd(yv, _mm512_mul_pd(_mm512_set1_pd(t1[8 + c]), col[c]));
        }
        _mm512_mask_storeu_pd(y + i, m, yv);
        transpose8(col, row);
        acc1 = add_rows(acc1, row, 0, rows, xi, incx, all);
    }
    t2[0] = acc0;
    t2[1] = acc1;
}

// The panel of a block, rows [r0, r1), in the variant that suits the order.
ORVEN_TARGET_AVX512 void panel(int N, long r0, long r1, const double* P, long lda, const double* x, long incx,
                               const double* t1, __m512d* t2, double* y) {
    if (N > kSymvPrefetchOrder)
        panel16<true>(r0, r1, P, lda, x, incx, t1, t2, y);
    else
        panel16<false>(r0, r1, P, lda, x, incx, t1, t2, y);
}

// Loads of the stored part of an 8 by 8 diagonal tile (column c at
// D + c*lda): rows 0..c for "U", rows c..7 for "L"; the other triangle is
// not read.
ORVEN_TARGET_AVX512 ORVEN_INLINE __mmask8 stored_lanes(bool upper, int c) {
    return upper ? __mmask8((2u << c) - 1) : __mmask8(0xFFu << c);
}
ORVEN_TARGET_AVX512 ORVEN_INLINE void load_diag_tile(bool upper, const double* D, long lda, __m512d* col) {
#pragma GCC unroll 16
    for (int c = 0; c < 8; ++c) col[c] = _mm512_maskz_loadu_pd(stored_lanes(upper, c), D + c * lda);
}
ORVEN_TARGET_AVX512 ORVEN_INLINE void load_tile(const double* D, long lda, __m512d* col) {
#pragma GCC unroll 16
    for (int c = 0; c < 8; ++c) col[c] = _mm512_loadu_pd(D + c * lda);
}

// The lower diagonal block of the 16 columns from j0, held as its stored
// tiles (top-left, bottom-left, bottom-right): y(j0..j0+15) += t1(c)*A(i,c)
// column after column, then the block's own rows' terms of the mirrored
// dot products t2, row after row (xd = x(j0), incx its increment).
ORVEN_TARGET_AVX512 ORVEN_INLINE void lower_diag_block(const __m512d* tl, const __m512d* off,
                                                       const __m512d* br, const double* t1, const double* xd,
                                                       long incx, double* y, int j0, __m512d* t2) {
    __m512d ytop = _mm512_loadu_pd(y + j0), ybot = _mm512_loadu_pd(y + j0 + 8);
    __m512d row[8];
#pragma GCC unroll 16
    for (int c = 0; c < 8; ++c) {
        const __m512d t = _mm512_set1_pd(t1[c]);
        ytop = _mm512_mask_add_pd(ytop, stored_lanes(false, c), ytop, _mm512_mul_pd(t, tl[c]));
        ybot = _mm512_add_pd(ybot, _mm512_mul_pd(t, off[c]));
    }
#pragma GCC unroll 16
    for (int c = 0; c < 8; ++c)
        ybot = _mm512_mask_add_pd(ybot, stored_lanes(false, c), ybot,
                                  _mm512_mul_pd(_mm512_set1_pd(t1[8 + c]), br[c]));
    _mm512_storeu_pd(y + j0, ytop);
    _mm512_storeu_pd(y + j0 + 8, ybot);
    const auto above = [](int k) { return __mmask8((1u << k) - 1); };  // columns c < k
    const auto all = [](int) { return __mmask8(0xFF); };
    transpose8(tl, row);
    t2[0] = add_rows(t2[0], row, 1, 8, xd, incx, above);
    transpose8(off, row);
    t2[0] = add_rows(t2[0], row, 0, 8, xd + 8 * incx, incx, all);
    transpose8(br, row);
    t2[1] = add_rows(t2[1], row, 1, 8, xd + 8 * incx, incx, above);
}

// y(j0..j0+15) += ALPHA*t2, the mirrored dot products of a lower block.
ORVEN_TARGET_AVX512 ORVEN_INLINE void add_mirrored(double ALPHA, const __m512d* t2, double* y, int j0) {
    const __m512d al = _mm512_set1_pd(ALPHA);
    _mm512_storeu_pd(y + j0, _mm512_add_pd(_mm512_loadu_pd(y + j0), _mm512_mul_pd(al, t2[0])));
    _mm512_storeu_pd(y + j0 + 8, _mm512_add_pd(_mm512_loadu_pd(y + j0 + 8), _mm512_mul_pd(al, t2[1])));
}

// One full block of 16 columns from j0, in the order of avx2::symv_block.
ORVEN_TARGET_AVX512 void symv_block_avx512(bool upper, int N, double ALPHA, const double* A, long lda,
                                           const double* x, int incx, double* y, int j0) {
    double t1[kWide];
#pragma GCC unroll 16
    for (int c = 0; c < kWide; ++c) t1[c] = ALPHA * x[long(j0 + c) * incx];
    const double* D = A + j0 + j0 * lda;  // the diagonal block, rows and columns j0..j0+15
    const double* xd = x + long(j0) * incx;
    const long ix8 = 8L * incx;
    __m512d t2[2] = {_mm512_setzero_pd(), _mm512_setzero_pd()};
    __m512d tl[8], off[8], br[8], row[8];  // top-left, off-diagonal and bottom-right tiles
    __m512d ytop = _mm512_loadu_pd(y + j0), ybot = _mm512_loadu_pd(y + j0 + 8);
    const auto all = [](int) { return __mmask8(0xFF); };
    if (upper) {
        // Rows above the block, then the block's own rows: top-left (rows
        // before each column), top-right (all rows), bottom-right.
        panel(N, 0, j0, A + j0 * lda, lda, x, incx, t1, t2, y);
        load_diag_tile(true, D, lda, tl);
        load_tile(D + 8 * lda, lda, off);
        load_diag_tile(true, D + 8 + 8 * lda, lda, br);
        const auto below = [](int k) { return __mmask8(0xFFu << (k + 1)); };  // columns c > k
        transpose8(tl, row);
        t2[0] = add_rows(t2[0], row, 0, 7, xd, incx, below);
        transpose8(off, row);
        t2[1] = add_rows(t2[1], row, 0, 8, xd, incx, all);
        transpose8(br, row);
        t2[1] = add_rows(t2[1], row, 0, 7, xd + ix8, incx, below);
        const __m512d at0 = _mm512_mul_pd(_mm512_set1_pd(ALPHA), t2[0]);
        const __m512d at1 = _mm512_mul_pd(_mm512_set1_pd(ALPHA), t2[1]);
// y(j) := y(j) + t1(j)*A(j,j) + ALPHA*t2(j) in column j's turn.
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            const __m512d p = _mm512_mul_pd(_mm512_set1_pd(t1[c]), tl[c]);
            ytop = _mm512_mask_add_pd(ytop, stored_lanes(true, c), ytop, p);
            ytop = _mm512_mask_add_pd(ytop, __mmask8(1u << c), ytop, at0);
        }
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            const __m512d t = _mm512_set1_pd(t1[8 + c]);
            ytop = _mm512_add_pd(ytop, _mm512_mul_pd(t, off[c]));
            ybot = _mm512_mask_add_pd(ybot, stored_lanes(true, c), ybot, _mm512_mul_pd(t, br[c]));
            ybot = _mm512_mask_add_pd(ybot, __mmask8(1u << c), ybot, at1);
        }
        _mm512_storeu_pd(y + j0, ytop);
        _mm512_storeu_pd(y + j0 + 8, ybot);
        return;
    }
    // "L": the block's rows (top-left, bottom-left, bottom-right), then the
    // rows below it, then ALPHA*t2.
    load_diag_tile(false, D, lda, tl);
    load_tile(D + 8, lda, off);
    load_diag_tile(false, D + 8 + 8 * lda, lda, br);
    lower_diag_block(tl, off, br, t1, xd, incx, y, j0, t2);
    panel(N, j0 + kWide, N, A + j0 * lda, lda, x, incx, t1, t2, y);
    add_mirrored(ALPHA, t2, y, j0);
}

// Full blocks of 16 columns with eight lanes, a last narrower block as in
// the AVX2 product (avx2::kNB = kWide, so the blocks are the same).
ORVEN_TARGET_AVX512 void symv_avx512(bool upper, int N, double ALPHA, const double* A, long lda,
                                     const double* x, int incx, double* y) {
    static_assert(kWide == avx2::kNB);
    for (int j0 = 0; j0 < N; j0 += kWide) {
        if (N - j0 >= kWide)
            symv_block_avx512(upper, N, ALPHA, A, lda, x, incx, y, j0);
        else
            avx2::symv_block(upper, N, ALPHA, A, lda, x, incx, y, j0, N - j0);
    }
}

// -------------------------------- fused rank-2 update and product, AVX-512

// v := v + uv*w1 + qv*w2 in the lanes of m (a live column's stored rows).
ORVEN_TARGET_AVX512 ORVEN_INLINE __m512d update_lanes(__m512d v, __mmask8 m, __m512d uv, __m512d qv,
                                                      double w1, double w2) {
    v = _mm512_mask_add_pd(v, m, v, _mm512_mul_pd(uv, _mm512_set1_pd(w1)));
    return _mm512_mask_add_pd(v, m, v, _mm512_mul_pd(qv, _mm512_set1_pd(w2)));
}

// Rows [r0, r1) of the 16 columns at P as in panel16, each 8 by 8 tile first
// receiving the pending update of its live columns (bit c of live) and
// stored back; only those columns' elements are written.
template <bool PREFETCH>
ORVEN_TARGET_AVX512 void fused_panel16(long r0, long r1, double* P, long lda, const double* u,
                                       const double* q, const double* w1, const double* w2, unsigned live,
                                       const double* x, const double* t1, __m512d* t2, double* y) {
    constexpr long kAhead = 32;
    __m512d acc0 = t2[0], acc1 = t2[1];
    __m512d col[8], row[8];
    const auto all = [](int) { return __mmask8(0xFF); };
    const auto lanes = [live](int c, __mmask8 m) { return (live >> c) & 1u ? m : __mmask8(0); };
    long i = r0;
    for (; i + 8 <= r1; i += 8) {
        __m512d yv = _mm512_loadu_pd(y + i);
        const __m512d uv = _mm512_loadu_pd(u + i), qv = _mm512_loadu_pd(q + i);
        const double* xi = x + i;
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            if (PREFETCH) {
                _mm_prefetch(reinterpret_cast<const char*>(P + i + kAhead + c * lda), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(P + i + kAhead + (8 + c) * lda), _MM_HINT_T0);
            }
            const __mmask8 m = lanes(c, 0xFF);
            col[c] = update_lanes(_mm512_loadu_pd(P + i + c * lda), m, uv, qv, w1[c], w2[c]);
            _mm512_mask_storeu_pd(P + i + c * lda, m, col[c]);
            yv = _mm512_add_pd(yv, _mm512_mul_pd(_mm512_set1_pd(t1[c]), col[c]));
        }
        transpose8(col, row);
        acc0 = add_rows(acc0, row, 0, 8, xi, 1, all);
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            const __mmask8 m = lanes(8 + c, 0xFF);
            col[c] = update_lanes(_mm512_loadu_pd(P + i + (8 + c) * lda), m, uv, qv, w1[8 + c], w2[8 + c]);
            _mm512_mask_storeu_pd(P + i + (8 + c) * lda, m, col[c]);
            yv = _mm512_add_pd(yv, _mm512_mul_pd(_mm512_set1_pd(t1[8 + c]), col[c]));
        }
        _mm512_storeu_pd(y + i, yv);
        transpose8(col, row);
        acc1 = add_rows(acc1, row, 0, 8, xi, 1, all);
    }
    if (i < r1) {  // the last rows, fewer than 8: only they are read and written
        const int rows = int(r1 - i);
        const __mmask8 rm = __mmask8((1u << rows) - 1);
        __m512d yv = _mm512_maskz_loadu_pd(rm, y + i);
        const __m512d uv = _mm512_maskz_loadu_pd(rm, u + i), qv = _mm512_maskz_loadu_pd(rm, q + i);
        const double* xi = x + i;
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            const __mmask8 m = lanes(c, rm);
            col[c] = update_lanes(_mm512_maskz_loadu_pd(rm, P + i + c * lda), m, uv, qv, w1[c], w2[c]);
            _mm512_mask_storeu_pd(P + i + c * lda, m, col[c]);
            yv = _mm512_add_pd(yv, _mm512_mul_pd(_mm512_set1_pd(t1[c]), col[c]));
        }
        transpose8(col, row);
        acc0 = add_rows(acc0, row, 0, rows, xi, 1, all);
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            const __mmask8 m = lanes(8 + c, rm);
            col[c] = update_lanes(_mm512_maskz_loadu_pd(rm, P + i + (8 + c) * lda), m, uv, qv, w1[8 + c],
                                  w2[8 + c]);
            _mm512_mask_storeu_pd(P + i + (8 + c) * lda, m, col[c]);
            yv = _mm512_add_pd(yv, _mm512_mul_pd(_mm512_set1_pd(t1[8 + c]), col[c]));
        }
        _mm512_mask_storeu_pd(y + i, rm, yv);
        transpose8(col, row);
        acc1 = add_rows(acc1, row, 0, rows, xi, 1, all);
    }
    t2[0] = acc0;
    t2[1] = acc1;
}

// One full block of 16 columns from j0: the diagonal block's three stored
// tiles are updated and written back (masked, so the strictly upper triangle
// is neither read nor written), multiplied as in symv_block_avx512, then the
// rows below follow in fused_panel16.
ORVEN_TARGET_AVX512 void syr2_symv_block_avx512(int N, double ALPHA2, const double* u, const double* q,
                                                double* A, long lda, double ALPHA, const double* x, double* y,
                                                int j0) {
    double t1[kWide], w1[kWide], w2[kWide];
    unsigned live = 0;
#pragma GCC unroll 16
    for (int c = 0; c < kWide; ++c) {
        const long j = j0 + c;
        t1[c] = ALPHA * x[j];
        w1[c] = ALPHA2 * q[j];
        w2[c] = ALPHA2 * u[j];
        if (!(u[j] == 0.0 && q[j] == 0.0)) live |= 1u << c;
    }
    const auto lanes = [live](int c, __mmask8 m) { return (live >> c) & 1u ? m : __mmask8(0); };
    double* D = A + j0 + j0 * lda;
    const double* xd = x + j0;
    __m512d t2[2] = {_mm512_setzero_pd(), _mm512_setzero_pd()};
    __m512d tl[8], off[8], br[8];
    load_diag_tile(false, D, lda, tl);
    load_tile(D + 8, lda, off);
    load_diag_tile(false, D + 8 + 8 * lda, lda, br);
    {
        const __m512d u0 = _mm512_loadu_pd(u + j0), q0 = _mm512_loadu_pd(q + j0);
        const __m512d u1 = _mm512_loadu_pd(u + j0 + 8), q1 = _mm512_loadu_pd(q + j0 + 8);
#pragma GCC unroll 16
        for (int c = 0; c < 8; ++c) {
            const __mmask8 mt = lanes(c, stored_lanes(false, c)), mo = lanes(c, 0xFF);
            const __mmask8 mb = lanes(8 + c, stored_lanes(false, c));
            tl[c] = update_lanes(tl[c], mt, u0, q0, w1[c], w2[c]);
            off[c] = update_lanes(off[c], mo, u1, q1, w1[c], w2[c]);
            br[c] = update_lanes(br[c], mb, u1, q1, w1[8 + c], w2[8 + c]);
            _mm512_mask_storeu_pd(D + c * lda, mt, tl[c]);
            _mm512_mask_storeu_pd(D + 8 + c * lda, mo, off[c]);
            _mm512_mask_storeu_pd(D + 8 + (8 + c) * lda, mb, br[c]);
        }
    }
    lower_diag_block(tl, off, br, t1, xd, 1, y, j0, t2);
    double* P = A + j0 * lda;
    if (N > kSymvPrefetchOrder)
        fused_panel16<true>(j0 + kWide, N, P, lda, u, q, w1, w2, live, x, t1, t2, y);
    else
        fused_panel16<false>(j0 + kWide, N, P, lda, u, q, w1, w2, live, x, t1, t2, y);
    add_mirrored(ALPHA, t2, y, j0);
}

ORVEN_TARGET_AVX512 void syr2_symv_avx512(int N, double ALPHA2, const double* u, const double* q, double* A,
                                          long lda, double ALPHA, const double* x, double* y) {
    for (int j0 = 0; j0 < N; j0 += kWide) {
        if (N - j0 >= kWide)
            syr2_symv_block_avx512(N, ALPHA2, u, q, A, lda, ALPHA, x, y, j0);
        else
            avx2::syr2_symv_block(N, ALPHA2, u, q, A, lda, ALPHA, x, y, j0, N - j0);
    }
}

// ------------------------------------------------------------ complex

using zlevel2::v8d;
using zlevel2::v8i;

ORVEN_TARGET_AVX512 void zgemv_n(int M, int N, Complex ALPHA, const Complex* A, long lda, const Complex* x,
                                 long incx, Complex* y) {
    zlevel2::gemv_n_lanes<v8d, v8i>(M, N, ALPHA, A, lda, x, incx, y);
}

ORVEN_TARGET_AVX512 void zgemv_t(bool conja, int M, int N, Complex ALPHA, const Complex* A, long lda,
                                 const Complex* x, long incx, Complex* y, long incy) {
    if (conja)
        zlevel2::gemv_t_lanes<v8d, v8i, true>(M, N, ALPHA, A, lda, x, incx, y, incy);
    else
        zlevel2::gemv_t_lanes<v8d, v8i, false>(M, N, ALPHA, A, lda, x, incx, y, incy);
}

ORVEN_TARGET_AVX512 void zger(bool conjy, int M, int N, Complex ALPHA, const Complex* x, const Complex* y,
                              long incy, Complex* A, long lda) {
    zlevel2::ger_lanes<v8d, v8i>(conjy, M, N, ALPHA, x, y, incy, A, lda);
}

ORVEN_TARGET_AVX512 void ztrsv(bool upper, char t, bool nounit, int N, const Complex* A, long lda,
                               Complex* x) {
    if (t == 'C')
        zlevel2::trsv_lanes<v8d, v8i, true>(upper, false, nounit, N, A, lda, x);
    else
        zlevel2::trsv_lanes<v8d, v8i, false>(upper, t == 'N', nounit, N, A, lda, x);
}

}  // namespace

void add_level2(KernelTable& t) {
    t.symv = symv_avx512;
    t.syr2_symv = syr2_symv_avx512;
    t.zgemv_n = zgemv_n;
    t.zgemv_t = zgemv_t;
    t.zger = zger;
    t.ztrsv = ztrsv;
}

}  // namespace orven::kern::avx512
