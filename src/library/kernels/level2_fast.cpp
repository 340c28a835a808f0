// Working loops of the real Level-2 kernels: the plain column-oriented
// loops (baseline x86-64; those shared with the complex kernels are in
// level2_plain.hpp), and AVX2 and AVX-512 versions that keep every sum in
// the same order while handling several columns or elements per pass.
#include "level2_fast.hpp"

#include "avx2_blocks.hpp"
#include "isa.hpp"
#include "level2_plain.hpp"
#include "orven/matrix.hpp"
#include "target.hpp"

namespace orven::kern {

namespace {

void plain_symv(bool upper, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
          double* y, int incy) {
    CMat a(A, LDA);
    CVec xv(x, incx);
    Vec yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        const double t1 = ALPHA * xv(j);
        double t2 = 0.0;
        if (upper) {
            for (int i = 1; i < j; ++i) {
                yv(i) += t1 * a(i, j);
                t2 += a(i, j) * xv(i);
            }
            yv(j) = yv(j) + t1 * a(j, j) + ALPHA * t2;
        } else {
            yv(j) += t1 * a(j, j);
            for (int i = j + 1; i <= N; ++i) {
                yv(i) += t1 * a(i, j);
                t2 += a(i, j) * xv(i);
            }
            yv(j) += ALPHA * t2;
        }
    }
}

void plain_syr2(bool upper, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
          double* A, int LDA) {
    Mat a(A, LDA);
    CVec xv(x, incx), yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        if (xv(j) == 0.0 && yv(j) == 0.0) continue;
        const double t1 = ALPHA * yv(j), t2 = ALPHA * xv(j);
        const int lo = upper ? 1 : j, hi = upper ? j : N;
        for (int i = lo; i <= hi; ++i) a(i, j) = a(i, j) + xv(i) * t1 + yv(i) * t2;
    }
}

// The pending rank-2 update and the product, column after column: column j
// receives its update (all its rows) before the product reads it.  Each
// element of A is updated once, independently of the others, and y and the
// mirrored dot products receive their terms in the order of plain_symv.
void plain_syr2_symv(int N, double ALPHA2, const double* u, const double* q, double* A, int LDA,
                     double ALPHA, const double* x, double* y) {
    Mat a(A, LDA);
    CVec uv(u), qv(q), xv(x);
    Vec yv(y);
    for (int j = 1; j <= N; ++j) {
        if (!(uv(j) == 0.0 && qv(j) == 0.0)) {
            const double w1 = ALPHA2 * qv(j), w2 = ALPHA2 * uv(j);
            for (int i = j; i <= N; ++i) a(i, j) = a(i, j) + uv(i) * w1 + qv(i) * w2;
        }
        const double t1 = ALPHA * xv(j);
        double t2 = 0.0;
        yv(j) += t1 * a(j, j);
        for (int i = j + 1; i <= N; ++i) {
            yv(i) += t1 * a(i, j);
            t2 += a(i, j) * xv(i);
        }
        yv(j) += ALPHA * t2;
    }
}

}  // namespace

// ---------------------------------------------------------------- AVX2

namespace {

using namespace avx2;

// Columns per block of the symmetric product and the triangular solves.
constexpr int kNB = 16;
constexpr int kSymNB = 16;

// The columns j of A with v(j) /= 0 (v with increment inc), in order of
// j, handed to flush(cols, t, count) up to K at a time with
// t[c] = ALPHA*v(j).
template <int K, class P, class Flush>
ORVEN_TARGET_AVX2 inline void nonzero_columns(int N, double ALPHA, P* A, long lda, const double* v, long inc,
                                       Flush flush) {
    P* cols[K];
    double t[K];
    int cnt = 0;
    for (int j = 0; j < N; ++j) {
        const double vj = v[j * inc];
        if (vj == 0.0) continue;
        cols[cnt] = A + j * lda;
        t[cnt] = ALPHA * vj;
        if (++cnt == K) {
            flush(cols, t, cnt);
            cnt = 0;
        }
    }
    if (cnt > 0) flush(cols, t, cnt);
}

ORVEN_TARGET_AVX2 void gemv_n_avx2(int M, int N, double ALPHA, const double* A, long lda, const double* x,
                            int incx, double* y) {
    nonzero_columns<8>(N, ALPHA, A, lda, x, incx, [&](const double* const* cols, const double* t, int cnt) {
        axpy_list<false>(M, cols, t, cnt, y);
    });
}

ORVEN_TARGET_AVX2 void gemv_t_avx2(int M, int N, double ALPHA, const double* A, long lda, const double* x,
                            int incx, double* y, int incy) {
    double zero[64] = {}, sums[64];
    for (int j0 = 0; j0 < N; j0 += 64) {
        const int nc = N - j0 < 64 ? N - j0 : 64;
        dot_list<false, false>(M, A + j0 * lda, lda, x, incx, nc, zero, sums);
        for (int c = 0; c < nc; ++c) {
            double& yj = y[long(j0 + c) * incy];
            yj += ALPHA * sums[c];
        }
    }
}

// Rank-1 update, the columns with y(j) /= 0 four at a time so that each
// piece of x is loaded once for them: A(i,j) := A(i,j) + x(i)*(ALPHA*y(j)).
ORVEN_TARGET_AVX2 void ger_cols(long M, double* const* a, const double* t, int cnt, const double* x) {
    __m256d tv[4];
    for (int c = 0; c < cnt; ++c) tv[c] = _mm256_set1_pd(t[c]);
    long i = 0;
    if (cnt == 4) {
        double *a0 = a[0], *a1 = a[1], *a2 = a[2], *a3 = a[3];
        for (; i + 4 <= M; i += 4) {
            const __m256d xv = _mm256_loadu_pd(x + i);
            _mm256_storeu_pd(a0 + i, _mm256_add_pd(_mm256_loadu_pd(a0 + i), _mm256_mul_pd(xv, tv[0])));
            _mm256_storeu_pd(a1 + i, _mm256_add_pd(_mm256_loadu_pd(a1 + i), _mm256_mul_pd(xv, tv[1])));
            _mm256_storeu_pd(a2 + i, _mm256_add_pd(_mm256_loadu_pd(a2 + i), _mm256_mul_pd(xv, tv[2])));
            _mm256_storeu_pd(a3 + i, _mm256_add_pd(_mm256_loadu_pd(a3 + i), _mm256_mul_pd(xv, tv[3])));
        }
    } else {
        for (int c = 0; c < cnt; ++c)
            for (long k = 0; k + 4 <= M; k += 4)
                _mm256_storeu_pd(a[c] + k, _mm256_add_pd(_mm256_loadu_pd(a[c] + k),
                                                         _mm256_mul_pd(_mm256_loadu_pd(x + k), tv[c])));
        i = M - M % 4;
    }
    for (int c = 0; c < cnt; ++c)
        for (long k = i; k < M; ++k) a[c][k] += x[k] * t[c];
}

ORVEN_TARGET_AVX2 void ger_avx2(int M, int N, double ALPHA, const double* x, const double* y, int incy,
                         double* A, long lda) {
    nonzero_columns<4>(N, ALPHA, A, lda, y, incy,
                       [&](double* const* cols, const double* t, int cnt) { ger_cols(M, cols, t, cnt, x); });
}

// a(i) := a(i) + x(i)*t1 + y(i)*t2 for i in [lo, hi), four elements at a time.
ORVEN_TARGET_AVX2 inline void rank2_column(double* a, long lo, long hi, const double* x, double t1, const double* y,
                                    double t2) {
    const __m256d v1 = _mm256_set1_pd(t1), v2 = _mm256_set1_pd(t2);
    long i = lo;
    for (; i + 4 <= hi; i += 4) {
        __m256d v = _mm256_loadu_pd(a + i);
        v = _mm256_add_pd(v, _mm256_mul_pd(_mm256_loadu_pd(x + i), v1));
        v = _mm256_add_pd(v, _mm256_mul_pd(_mm256_loadu_pd(y + i), v2));
        _mm256_storeu_pd(a + i, v);
    }
    for (; i < hi; ++i) a[i] = a[i] + x[i] * t1 + y[i] * t2;
}

ORVEN_TARGET_AVX2 void syr2_avx2(bool upper, int N, double ALPHA, const double* x, const double* y,
                          double* A, long lda) {
    for (int j = 0; j < N; ++j) {
        if (x[j] == 0.0 && y[j] == 0.0) continue;
        const long lo = upper ? 0 : j, hi = upper ? j + 1 : N;
        rank2_column(A + j * lda, lo, hi, x, ALPHA * y[j], y, ALPHA * x[j]);
    }
}

// Rows [r0, r1) of the nb columns from j0 of the symmetric product, in
// chunks that stay in the first-level cache: the mirrored dot products
// t2(c) += A(i,j0+c)*x(i) continue row after row, then the chunk of y
// receives t1(c)*A(i,j0+c) for the columns in order.
ORVEN_TARGET_AVX2 void mirrored_rows(long r0, long r1, long j0, int nb, const double* A, long lda,
                              const double* x, int incx, const double* t1, double* t2,
                              const double** cols, double* y) {
    constexpr long kChunk = 128;
    for (long i0 = r0; i0 < r1; i0 += kChunk) {
        const long len = r1 - i0 < kChunk ? r1 - i0 : kChunk;
        dot_list<false, false>(len, A + i0 + j0 * lda, lda, x + i0 * incx, incx, nb, t2, t2);
        for (int c = 0; c < nb; ++c) cols[c] = A + i0 + (j0 + c) * lda;
        axpy_list<false>(len, cols, t1, nb, y + i0);
    }
}

// The lower diagonal part of the nb columns from j0 of the symmetric
// product, in the plain order: y(j) += t1(c)*A(j,j), then for the rows below
// it in the block y(i) += t1(c)*A(i,j) and t2(c) := sum A(i,j)*x(i).
ORVEN_TARGET_AVX2 inline void lower_diag_part(long j0, int nb, const double* A, long lda, const double* x,
                                       long incx, const double* t1, double* t2, double* y) {
    const long end = j0 + nb;
    for (int c = 0; c < nb; ++c) {
        const long j = j0 + c;
        const double* a = A + j * lda;
        y[j] += t1[c] * a[j];
        double s = 0.0;
        for (long i = j + 1; i < end; ++i) {
            y[i] += t1[c] * a[i];
            s += a[i] * x[i * incx];
        }
        t2[c] = s;
    }
}

// One block of kNB (or fewer, nb) columns from j0 of the symmetric product.
// Rows outside the block's diagonal part: the nb mirrored dot products
// together, then the nb column updates of y in column order; the diagonal
// part in the plain order.  Every y(i) and every t2 receive their terms in
// the plain order, provided the blocks are taken in increasing j0.
ORVEN_TARGET_AVX2 void symv_block_avx2(bool upper, int N, double ALPHA, const double* A, long lda,
                                const double* x, int incx, double* y, int j0, int nb) {
    auto a = [&](long i, long j) { return A[i + j * lda]; };
    auto xv = [&](long i) { return x[i * incx]; };
    double t1[kNB] = {}, t2[kNB] = {};  // (the first nb are used)
    const double* cols[kNB];
    for (int c = 0; c < nb; ++c) t1[c] = ALPHA * xv(j0 + c);
    if (upper) {
        for (int c = 0; c < nb; ++c) t2[c] = 0.0;
        mirrored_rows(0, j0, j0, nb, A, lda, x, incx, t1, t2, cols, y);
        for (int c = 0; c < nb; ++c) {
            const long j = j0 + c;
            double s = t2[c];
            for (long i = j0; i < j; ++i) {
                y[i] += t1[c] * a(i, j);
                s += a(i, j) * xv(i);
            }
            y[j] = y[j] + t1[c] * a(j, j) + ALPHA * s;
        }
    } else {
        const long end = j0 + nb;
        lower_diag_part(j0, nb, A, lda, x, incx, t1, t2, y);
        mirrored_rows(end, N, j0, nb, A, lda, x, incx, t1, t2, cols, y);
        for (int c = 0; c < nb; ++c) y[j0 + c] += ALPHA * t2[c];
    }
}

// Symmetric product in blocks of kNB columns, left to right.
ORVEN_TARGET_AVX2 void symv_avx2(bool upper, int N, double ALPHA, const double* A, long lda,
                          const double* x, int incx, double* y) {
    for (int j0 = 0; j0 < N; j0 += kNB)
        symv_block_avx2(upper, N, ALPHA, A, lda, x, incx, y, j0, N - j0 < kNB ? N - j0 : kNB);
}

// ------------------------------------- fused rank-2 update and product, AVX2

// Rows [r0, r1) of the nb columns from j0: A(i,j) := A(i,j) + u(i)*w1(c) +
// q(i)*w2(c) for the live columns (u(j), q(j) not both zero).
ORVEN_TARGET_AVX2 void update_rows(long r0, long r1, long j0, int nb, double* A, long lda,
                            const double* u, const double* q, const double* w1, const double* w2,
                            const bool* live) {
    for (int c = 0; c < nb; ++c)
        if (live[c]) rank2_column(A + (j0 + c) * lda, r0, r1, u, w1[c], q, w2[c]);
}

// One block of nb (<= kNB) columns from j0, lower triangle: the diagonal
// block is updated and then multiplied as in symv_block_avx2; the rows below
// it follow in chunks that stay in the first-level cache, each chunk updated
// and then used at once for the mirrored dot products and y.
ORVEN_TARGET_AVX2 void syr2_symv_block_avx2(int N, double ALPHA2, const double* u, const double* q,
                                     double* A, long lda, double ALPHA, const double* x, double* y,
                                     int j0, int nb) {
    auto a = [&](long i, long j) -> double& { return A[i + j * lda]; };
    double t1[kNB] = {}, t2[kNB] = {}, w1[kNB] = {}, w2[kNB] = {};
    bool live[kNB] = {};
    const double* cols[kNB];
    for (int c = 0; c < nb; ++c) {
        const long j = j0 + c;
        t1[c] = ALPHA * x[j];
        live[c] = !(u[j] == 0.0 && q[j] == 0.0);
        w1[c] = ALPHA2 * q[j];
        w2[c] = ALPHA2 * u[j];
    }
    const long end = j0 + nb;
    for (int c = 0; c < nb; ++c) {
        if (!live[c]) continue;
        const long j = j0 + c;
        for (long i = j; i < end; ++i) a(i, j) = a(i, j) + u[i] * w1[c] + q[i] * w2[c];
    }
    lower_diag_part(j0, nb, A, lda, x, 1, t1, t2, y);
    constexpr long kChunk = 128;
    for (long i0 = end; i0 < N; i0 += kChunk) {
        const long i1 = N - i0 < kChunk ? N : i0 + kChunk;
        update_rows(i0, i1, j0, nb, A, lda, u, q, w1, w2, live);
        mirrored_rows(i0, i1, j0, nb, A, lda, x, 1, t1, t2, cols, y);
    }
    for (int c = 0; c < nb; ++c) y[j0 + c] += ALPHA * t2[c];
}

ORVEN_TARGET_AVX2 void syr2_symv_avx2(int N, double ALPHA2, const double* u, const double* q, double* A,
                               long lda, double ALPHA, const double* x, double* y) {
    for (int j0 = 0; j0 < N; j0 += kNB)
        syr2_symv_block_avx2(N, ALPHA2, u, q, A, lda, ALPHA, x, y, j0,
                             N - j0 < kNB ? N - j0 : kNB);
}

// ------------------------------------------------- AVX-512 symmetric product

// The symmetric product with eight lanes: blocks of 16 columns, each row of
// A loaded once.  A tile of 8 rows by 8 columns is loaded as 8 column
// vectors, which update 8 elements of y (one column after another), and is
// transposed in registers into 8 row vectors, which add their products with
// x(i) to the 8 columns' mirrored dot products (one row after another).
// Lanes hold different elements of y or different columns' t2, never two
// terms of one sum, so every sum keeps the order of the plain loop.

constexpr int kWide = 16;  // columns per block of the AVX-512 product
// Above this order the panels prefetch their columns: the matrix no longer
// stays in a second-level cache of about 1 MB between blocks (measured: a
// gain at n = 1000 and 2000, a loss at n = 256).
constexpr int kPrefetchN = 300;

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
        u[0 + h] = _mm512_maskz_shuffle_f64x2(kAll, t[0 + h], t[2 + h], kEven);  // rows 0/1 and 4/5 of columns 0-3
        u[2 + h] = _mm512_maskz_shuffle_f64x2(kAll, t[0 + h], t[2 + h], kOdd);   // rows 2/3 and 6/7 of columns 0-3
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
ORVEN_TARGET_AVX512 void panel(int N, long r0, long r1, const double* P, long lda, const double* x,
                        long incx, const double* t1, __m512d* t2, double* y) {
    if (N > kPrefetchN)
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
ORVEN_TARGET_AVX512 ORVEN_INLINE void lower_diag_block(const __m512d* tl, const __m512d* off, const __m512d* br,
                                          const double* t1, const double* xd, long incx, double* y,
                                          int j0, __m512d* t2) {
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

// One full block of 16 columns from j0, in the order of symv_block_avx2.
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
// the AVX2 product (kNB = kWide, so the blocks are the same).
ORVEN_TARGET_AVX512 void symv_avx512(bool upper, int N, double ALPHA, const double* A, long lda,
                              const double* x, int incx, double* y) {
    static_assert(kWide == kNB);
    for (int j0 = 0; j0 < N; j0 += kWide) {
        if (N - j0 >= kWide)
            symv_block_avx512(upper, N, ALPHA, A, lda, x, incx, y, j0);
        else
            symv_block_avx2(upper, N, ALPHA, A, lda, x, incx, y, j0, N - j0);
    }
}

// -------------------------------- fused rank-2 update and product, AVX-512

// v := v + uv*w1 + qv*w2 in the lanes of m (a live column's stored rows).
ORVEN_TARGET_AVX512 ORVEN_INLINE __m512d update_lanes(__m512d v, __mmask8 m, __m512d uv, __m512d qv, double w1,
                                         double w2) {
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
                                         double* A, long lda, double ALPHA, const double* x,
                                         double* y, int j0) {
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
    if (N > kPrefetchN)
        fused_panel16<true>(j0 + kWide, N, P, lda, u, q, w1, w2, live, x, t1, t2, y);
    else
        fused_panel16<false>(j0 + kWide, N, P, lda, u, q, w1, w2, live, x, t1, t2, y);
    add_mirrored(ALPHA, t2, y, j0);
}

ORVEN_TARGET_AVX512 void syr2_symv_avx512(int N, double ALPHA2, const double* u, const double* q,
                                   double* A, long lda, double ALPHA, const double* x, double* y) {
    for (int j0 = 0; j0 < N; j0 += kWide) {
        if (N - j0 >= kWide)
            syr2_symv_block_avx512(N, ALPHA2, u, q, A, lda, ALPHA, x, y, j0);
        else
            syr2_symv_block_avx2(N, ALPHA2, u, q, A, lda, ALPHA, x, y, j0, N - j0);
    }
}

// Triangular solve in blocks of kNB columns with a unit increment.
ORVEN_TARGET_AVX2 void trsv_avx2(bool upper, bool notrans, bool nounit, int N, const double* A, long lda,
                          double* x) {
    auto a = [&](long i, long j) { return A[i + j * lda]; };
    const double* cols[kNB];
    double t[kNB], part[kNB];
    if (notrans) {
        // Column substitution: solve the diagonal block, then subtract its
        // non-zero columns from the rest in the order they were solved.
        for (int b = 0; b < N; b += kNB) {
            const int nb = N - b < kNB ? N - b : kNB;
            const long j0 = upper ? N - b - nb : b, j1 = j0 + nb;  // block [j0, j1)
            int cnt = 0;
            for (int s = 0; s < nb; ++s) {
                const long j = upper ? j1 - 1 - s : j0 + s;
                if (x[j] == 0.0) continue;
                if (nounit) x[j] /= a(j, j);
                const double temp = x[j];
                if (upper) {
                    for (long i = j - 1; i >= j0; --i) x[i] -= temp * a(i, j);
                } else {
                    for (long i = j + 1; i < j1; ++i) x[i] -= temp * a(i, j);
                }
                t[cnt] = temp;
                cols[cnt++] = upper ? A + j * lda : A + j1 + j * lda;
            }
            if (upper)
                axpy_list<true>(j0, cols, t, cnt, x);
            else
                axpy_list<true>(N - j1, cols, t, cnt, x + j1);
        }
        return;
    }
    // Dot-product substitution: the part of each sum over the solved rows
    // outside the block for all its columns at once, then the block itself.
    for (int b = 0; b < N; b += kNB) {
        const int nb = N - b < kNB ? N - b : kNB;
        const long j0 = upper ? b : N - b - nb, j1 = j0 + nb;
        if (upper) {
            dot_list<true, false>(j0, A + j0 * lda, lda, x, 1, nb, x + j0, part);
            for (int c = 0; c < nb; ++c) {
                const long j = j0 + c;
                double temp = part[c];
                for (long i = j0; i < j; ++i) temp -= a(i, j) * x[i];
                if (nounit) temp /= a(j, j);
                x[j] = temp;
            }
        } else {
            dot_list<true, true>(N - j1, A + j1 + j0 * lda, lda, x + j1, 1, nb, x + j0, part);
            for (int c = nb - 1; c >= 0; --c) {
                const long j = j0 + c;
                double temp = part[c];
                for (long i = j1 - 1; i > j; --i) temp -= a(i, j) * x[i];
                if (nounit) temp /= a(j, j);
                x[j] = temp;
            }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- dispatch

// x and y point at element 1; a vector with a negative increment is handed
// to the AVX2 loops only where they read it by stride.

void gemv_n(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy) {
    if (incy == 1 && isa() >= Isa::Avx2)
        gemv_n_avx2(M, N, ALPHA, A, LDA, x, incx, y);
    else
        plain_gemv_n(M, N, ALPHA, CMat(A, LDA), CVec(x, incx), Vec(y, incy));
}

void gemv_t(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy) {
    if (isa() >= Isa::Avx2)
        gemv_t_avx2(M, N, ALPHA, A, LDA, x, incx, y, incy);
    else
        plain_gemv_t<false>(M, N, ALPHA, CMat(A, LDA), CVec(x, incx), Vec(y, incy));
}

void symv(bool upper, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
          double* y, int incy) {
    if (incy == 1 && isa() == Isa::Avx512)
        symv_avx512(upper, N, ALPHA, A, LDA, x, incx, y);
    else if (incy == 1 && isa() >= Isa::Avx2)
        symv_avx2(upper, N, ALPHA, A, LDA, x, incx, y);
    else
        plain_symv(upper, N, ALPHA, A, LDA, x, incx, y, incy);
}

void trsv(bool upper, bool notrans, bool nounit, int N, const double* A, int LDA, double* x,
          int incx) {
    if (incx == 1 && isa() >= Isa::Avx2)
        trsv_avx2(upper, notrans, nounit, N, A, LDA, x);
    else
        plain_trsv<false>(upper, notrans, nounit, N, CMat(A, LDA), Vec(x, incx));
}

void ger(int M, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
         double* A, int LDA) {
    if (incx == 1 && isa() >= Isa::Avx2)
        ger_avx2(M, N, ALPHA, x, y, incy, A, LDA);
    else
        plain_ger<false>(M, N, ALPHA, CVec(x, incx), CVec(y, incy), Mat(A, LDA));
}

void syr2(bool upper, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
          double* A, int LDA) {
    if (incx == 1 && incy == 1 && isa() >= Isa::Avx2)
        syr2_avx2(upper, N, ALPHA, x, y, A, LDA);
    else
        plain_syr2(upper, N, ALPHA, x, incx, y, incy, A, LDA);
}

void syr2_symv(int N, double ALPHA2, const double* u, const double* q, double* A, int LDA,
               double ALPHA, const double* x, double* y) {
    for (int i = 0; i < N; ++i) y[i] = 0.0;
    if (isa() == Isa::Avx512)
        syr2_symv_avx512(N, ALPHA2, u, q, A, LDA, ALPHA, x, y);
    else if (isa() >= Isa::Avx2)
        syr2_symv_avx2(N, ALPHA2, u, q, A, LDA, ALPHA, x, y);
    else
        plain_syr2_symv(N, ALPHA2, u, q, A, LDA, ALPHA, x, y);
}

}  // namespace orven::kern
