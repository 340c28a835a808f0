// Working loops of the real Level-2 kernels: the plain column-oriented
// loops (baseline x86-64), and AVX2 versions that keep every sum in the
// same order while handling several columns or elements per pass.
#include "level2_fast.hpp"

#include "avx2_blocks.hpp"
#include "orven/matrix.hpp"
#include "simd.hpp"

namespace orven::kern {

namespace {

void plain_gemv_n(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy) {
    CMat a(A, LDA);
    CVec xv(x, incx);
    Vec yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        if (xv(j) == 0.0) continue;
        const double temp = ALPHA * xv(j);
        for (int i = 1; i <= M; ++i) yv(i) += temp * a(i, j);
    }
}

void plain_gemv_t(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy) {
    CMat a(A, LDA);
    CVec xv(x, incx);
    Vec yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        double temp = 0.0;
        for (int i = 1; i <= M; ++i) temp += a(i, j) * xv(i);
        yv(j) += ALPHA * temp;
    }
}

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

void plain_trsv(bool upper, bool notrans, bool nounit, int N, const double* A, int LDA, double* x,
          int incx) {
    CMat a(A, LDA);
    Vec xv(x, incx);
    if (notrans) {
        if (upper) {
            for (int j = N; j >= 1; --j) {
                if (xv(j) == 0.0) continue;
                if (nounit) xv(j) /= a(j, j);
                const double temp = xv(j);
                for (int i = j - 1; i >= 1; --i) xv(i) -= temp * a(i, j);
            }
        } else {
            for (int j = 1; j <= N; ++j) {
                if (xv(j) == 0.0) continue;
                if (nounit) xv(j) /= a(j, j);
                const double temp = xv(j);
                for (int i = j + 1; i <= N; ++i) xv(i) -= temp * a(i, j);
            }
        }
    } else {
        if (upper) {
            for (int j = 1; j <= N; ++j) {
                double temp = xv(j);
                for (int i = 1; i < j; ++i) temp -= a(i, j) * xv(i);
                if (nounit) temp /= a(j, j);
                xv(j) = temp;
            }
        } else {
            for (int j = N; j >= 1; --j) {
                double temp = xv(j);
                for (int i = N; i > j; --i) temp -= a(i, j) * xv(i);
                if (nounit) temp /= a(j, j);
                xv(j) = temp;
            }
        }
    }
}

void plain_ger(int M, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
         double* A, int LDA) {
    Mat a(A, LDA);
    CVec xv(x, incx), yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        if (yv(j) == 0.0) continue;
        const double temp = ALPHA * yv(j);
        for (int i = 1; i <= M; ++i) a(i, j) += xv(i) * temp;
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

}  // namespace

// ---------------------------------------------------------------- AVX2

namespace {

using namespace avx2;

// Columns per block of the symmetric product and the triangular solves.
constexpr int kNB = 16;
constexpr int kSymNB = 16;

ORVEN_AVX2 void gemv_n_avx2(int M, int N, double ALPHA, const double* A, long lda, const double* x,
                            int incx, double* y) {
    // Columns with x(j) /= 0, gathered eight at a time, in order of j.
    const double* cols[8];
    double t[8];
    int cnt = 0;
    for (int j = 0; j < N; ++j) {
        const double xj = x[long(j) * incx];
        if (xj == 0.0) continue;
        cols[cnt] = A + j * lda;
        t[cnt] = ALPHA * xj;
        if (++cnt == 8) {
            axpy_list<false>(M, cols, t, cnt, y);
            cnt = 0;
        }
    }
    if (cnt > 0) axpy_list<false>(M, cols, t, cnt, y);
}

ORVEN_AVX2 void gemv_t_avx2(int M, int N, double ALPHA, const double* A, long lda, const double* x,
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
ORVEN_AVX2 void ger_cols(long M, double* const* a, const double* t, int cnt, const double* x) {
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

ORVEN_AVX2 void ger_avx2(int M, int N, double ALPHA, const double* x, const double* y, int incy,
                         double* A, long lda) {
    double* cols[4];
    double t[4];
    int cnt = 0;
    for (int j = 0; j < N; ++j) {
        const double yj = y[long(j) * incy];
        if (yj == 0.0) continue;
        cols[cnt] = A + j * lda;
        t[cnt] = ALPHA * yj;
        if (++cnt == 4) {
            ger_cols(M, cols, t, cnt, x);
            cnt = 0;
        }
    }
    if (cnt > 0) ger_cols(M, cols, t, cnt, x);
}

ORVEN_AVX2 void syr2_avx2(bool upper, int N, double ALPHA, const double* x, const double* y,
                          double* A, long lda) {
    for (int j = 0; j < N; ++j) {
        if (x[j] == 0.0 && y[j] == 0.0) continue;
        const double t1 = ALPHA * y[j], t2 = ALPHA * x[j];
        const long lo = upper ? 0 : j, hi = upper ? j + 1 : N;
        double* a = A + j * lda;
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
}

// Rows [r0, r1) of the nb columns from j0 of the symmetric product, in
// chunks that stay in the first-level cache: the mirrored dot products
// t2(c) += A(i,j0+c)*x(i) continue row after row, then the chunk of y
// receives t1(c)*A(i,j0+c) for the columns in order.
ORVEN_AVX2 void mirrored_rows(long r0, long r1, long j0, int nb, const double* A, long lda,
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

// Symmetric product in blocks of kNB columns.  Rows outside the block's
// diagonal part: the kNB mirrored dot products together, then the kNB
// column updates of y in column order; the diagonal part in the plain
// order.  Every y(i) and every t2 receive their terms in the plain order.
ORVEN_AVX2 void symv_avx2(bool upper, int N, double ALPHA, const double* A, long lda,
                          const double* x, int incx, double* y) {
    auto a = [&](long i, long j) { return A[i + j * lda]; };
    auto xv = [&](long i) { return x[i * incx]; };
    double t1[kNB], t2[kNB];
    const double* cols[kNB];
    for (int j0 = 0; j0 < N; j0 += kNB) {
        const int nb = N - j0 < kNB ? N - j0 : kNB;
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
            for (int c = 0; c < nb; ++c) {
                const long j = j0 + c;
                y[j] += t1[c] * a(j, j);
                double s = 0.0;
                for (long i = j + 1; i < end; ++i) {
                    y[i] += t1[c] * a(i, j);
                    s += a(i, j) * xv(i);
                }
                t2[c] = s;
            }
            mirrored_rows(end, N, j0, nb, A, lda, x, incx, t1, t2, cols, y);
            for (int c = 0; c < nb; ++c) y[j0 + c] += ALPHA * t2[c];
        }
    }
}

// Triangular solve in blocks of kNB columns with a unit increment.
ORVEN_AVX2 void trsv_avx2(bool upper, bool notrans, bool nounit, int N, const double* A, long lda,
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
    if (incy == 1 && use_avx2())
        gemv_n_avx2(M, N, ALPHA, A, LDA, x, incx, y);
    else
        plain_gemv_n(M, N, ALPHA, A, LDA, x, incx, y, incy);
}

void gemv_t(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy) {
    if (use_avx2())
        gemv_t_avx2(M, N, ALPHA, A, LDA, x, incx, y, incy);
    else
        plain_gemv_t(M, N, ALPHA, A, LDA, x, incx, y, incy);
}

void symv(bool upper, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
          double* y, int incy) {
    if (incy == 1 && use_avx2())
        symv_avx2(upper, N, ALPHA, A, LDA, x, incx, y);
    else
        plain_symv(upper, N, ALPHA, A, LDA, x, incx, y, incy);
}

void trsv(bool upper, bool notrans, bool nounit, int N, const double* A, int LDA, double* x,
          int incx) {
    if (incx == 1 && use_avx2())
        trsv_avx2(upper, notrans, nounit, N, A, LDA, x);
    else
        plain_trsv(upper, notrans, nounit, N, A, LDA, x, incx);
}

void ger(int M, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
         double* A, int LDA) {
    if (incx == 1 && use_avx2())
        ger_avx2(M, N, ALPHA, x, y, incy, A, LDA);
    else
        plain_ger(M, N, ALPHA, x, incx, y, incy, A, LDA);
}

void syr2(bool upper, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
          double* A, int LDA) {
    if (incx == 1 && incy == 1 && use_avx2())
        syr2_avx2(upper, N, ALPHA, x, y, A, LDA);
    else
        plain_syr2(upper, N, ALPHA, x, incx, y, incy, A, LDA);
}

}  // namespace orven::kern
