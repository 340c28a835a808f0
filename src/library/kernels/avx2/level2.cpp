// SPDX-License-Identifier: BSD-3-Clause
// The AVX2 forms of the real Level-2 kernels, and the complex ones built
// from generic/zlevel2.hpp with four lanes.  Each keeps every sum of the
// plain loops (ref/plain_loops.hpp) in its order while it handles several
// columns or elements per pass: the lanes of a vector hold different
// elements, never two terms of one sum.
#include "avx2.hpp"

#include <immintrin.h>

#include "../dispatch.hpp"
#include "../generic/zlevel2.hpp"
#include "blocks.hpp"
#include "orven/detail/target.hpp"

namespace orven::kern::avx2 {

namespace {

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
ORVEN_TARGET_AVX2 inline void rank2_column(double* a, long lo, long hi, const double* x, double t1,
                                           const double* y, double t2) {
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

ORVEN_TARGET_AVX2 void syr2_avx2(bool upper, int N, double ALPHA, const double* x, const double* y, double* A,
                                 long lda) {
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

}  // namespace

// One block of kNB (or fewer, nb) columns from j0 of the symmetric product.
// Rows outside the block's diagonal part: the nb mirrored dot products
// together, then the nb column updates of y in column order; the diagonal
// part in the plain order.  Every y(i) and every t2 receive their terms in
// the plain order, provided the blocks are taken in increasing j0.
ORVEN_TARGET_AVX2 void symv_block(bool upper, int N, double ALPHA, const double* A, long lda, const double* x,
                                  int incx, double* y, int j0, int nb) {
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

namespace {

// Symmetric product in blocks of kNB columns, left to right.
ORVEN_TARGET_AVX2 void symv_avx2(bool upper, int N, double ALPHA, const double* A, long lda, const double* x,
                                 int incx, double* y) {
    for (int j0 = 0; j0 < N; j0 += kNB)
        symv_block(upper, N, ALPHA, A, lda, x, incx, y, j0, N - j0 < kNB ? N - j0 : kNB);
}

// ------------------------------------- fused rank-2 update and product, AVX2

// Rows [r0, r1) of the nb columns from j0: A(i,j) := A(i,j) + u(i)*w1(c) +
// q(i)*w2(c) for the live columns (u(j), q(j) not both zero).
ORVEN_TARGET_AVX2 void update_rows(long r0, long r1, long j0, int nb, double* A, long lda, const double* u,
                                   const double* q, const double* w1, const double* w2, const bool* live) {
    for (int c = 0; c < nb; ++c)
        if (live[c]) rank2_column(A + (j0 + c) * lda, r0, r1, u, w1[c], q, w2[c]);
}

}  // namespace

// One block of nb (<= kNB) columns from j0, lower triangle: the diagonal
// block is updated and then multiplied as in symv_block; the rows below
// it follow in chunks that stay in the first-level cache, each chunk updated
// and then used at once for the mirrored dot products and y.
ORVEN_TARGET_AVX2 void syr2_symv_block(int N, double ALPHA2, const double* u, const double* q, double* A,
                                       long lda, double ALPHA, const double* x, double* y, int j0, int nb) {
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

namespace {

ORVEN_TARGET_AVX2 void syr2_symv_avx2(int N, double ALPHA2, const double* u, const double* q, double* A,
                                      long lda, double ALPHA, const double* x, double* y) {
    for (int j0 = 0; j0 < N; j0 += kNB)
        syr2_symv_block(N, ALPHA2, u, q, A, lda, ALPHA, x, y, j0, N - j0 < kNB ? N - j0 : kNB);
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

// ------------------------------------------------------------ complex

using zlevel2::v4d;
using zlevel2::v4i;

ORVEN_TARGET_AVX2 void zgemv_n(int M, int N, Complex ALPHA, const Complex* A, long lda, const Complex* x,
                               long incx, Complex* y) {
    zlevel2::gemv_n_lanes<v4d, v4i>(M, N, ALPHA, A, lda, x, incx, y);
}

ORVEN_TARGET_AVX2 void zgemv_t(bool conja, int M, int N, Complex ALPHA, const Complex* A, long lda,
                               const Complex* x, long incx, Complex* y, long incy) {
    if (conja)
        zlevel2::gemv_t_lanes<v4d, v4i, true>(M, N, ALPHA, A, lda, x, incx, y, incy);
    else
        zlevel2::gemv_t_lanes<v4d, v4i, false>(M, N, ALPHA, A, lda, x, incx, y, incy);
}

ORVEN_TARGET_AVX2 void zger(bool conjy, int M, int N, Complex ALPHA, const Complex* x, const Complex* y,
                            long incy, Complex* A, long lda) {
    zlevel2::ger_lanes<v4d, v4i>(conjy, M, N, ALPHA, x, y, incy, A, lda);
}

ORVEN_TARGET_AVX2 void ztrsv(bool upper, char t, bool nounit, int N, const Complex* A, long lda, Complex* x) {
    if (t == 'C')
        zlevel2::trsv_lanes<v4d, v4i, true>(upper, false, nounit, N, A, lda, x);
    else
        zlevel2::trsv_lanes<v4d, v4i, false>(upper, t == 'N', nounit, N, A, lda, x);
}

}  // namespace

void add_level2(KernelTable& t) {
    t.gemv_n = gemv_n_avx2;
    t.gemv_t = gemv_t_avx2;
    t.symv = symv_avx2;
    t.trsv = trsv_avx2;
    t.ger = ger_avx2;
    t.syr2 = syr2_avx2;
    t.syr2_symv = syr2_symv_avx2;
    t.zgemv_n = zgemv_n;
    t.zgemv_t = zgemv_t;
    t.zger = zger;
    t.ztrsv = ztrsv;
}

}  // namespace orven::kern::avx2
