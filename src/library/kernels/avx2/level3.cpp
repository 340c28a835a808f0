// SPDX-License-Identifier: BSD-3-Clause
// The AVX2 forms of the Level-3 kernels: the tile shapes of the blocked
// product (generic/gemm.hpp) for real and complex elements, with their
// tile kernels; the complex triangular solve by panels of eight solves
// (generic/ztrsm.hpp); two forms of the real triangular solve built on the
// blocks of blocks.hpp.  Every element receives the operations of the
// plain loops (ref/plain_loops.hpp) in their order: separate
// multiplications and additions, never fused ones.
#include <immintrin.h>

#include "../dispatch.hpp"
#include "../generic/gemm.hpp"
#include "../generic/ztile.hpp"
#include "../generic/ztrsm.hpp"
#include "avx2.hpp"
#include "blocks.hpp"
#include "orven/detail/target.hpp"

namespace orven::kern::avx2 {

namespace {

typedef double v4d __attribute__((vector_size(32)));
typedef long long v4i __attribute__((vector_size(32)));

// ------------------------------------------------------------ products

// Real tile update: C(0:8, 0:4) := C + b(l,c)*a(l,:) for l = 0..kc-1 in
// order, the terms whose mask is set left out when MASKED.
template <bool MASKED>
ORVEN_TARGET_AVX2 void tile_kernel(int kc, const double* ap, const double* bp, const double* mp, double* c,
                                   long ldc) {
    __m256d c00 = _mm256_loadu_pd(c), c10 = _mm256_loadu_pd(c + 4);
    __m256d c01 = _mm256_loadu_pd(c + ldc), c11 = _mm256_loadu_pd(c + ldc + 4);
    __m256d c02 = _mm256_loadu_pd(c + 2 * ldc), c12 = _mm256_loadu_pd(c + 2 * ldc + 4);
    __m256d c03 = _mm256_loadu_pd(c + 3 * ldc), c13 = _mm256_loadu_pd(c + 3 * ldc + 4);
    for (int l = 0; l < kc; ++l) {
        const __m256d a0 = _mm256_load_pd(ap + 8 * l), a1 = _mm256_load_pd(ap + 8 * l + 4);
        const double* b = bp + 4 * l;
#define ORVEN_TILE_COL(j, x0, x1)                                    \
    {                                                                \
        const __m256d bj = _mm256_broadcast_sd(b + j);               \
        const __m256d n0 = _mm256_add_pd(x0, _mm256_mul_pd(bj, a0)); \
        const __m256d n1 = _mm256_add_pd(x1, _mm256_mul_pd(bj, a1)); \
        if (MASKED) {                                                \
            const __m256d m = _mm256_broadcast_sd(mp + 4 * l + j);   \
            x0 = _mm256_blendv_pd(n0, x0, m);                        \
            x1 = _mm256_blendv_pd(n1, x1, m);                        \
        } else {                                                     \
            x0 = n0;                                                 \
            x1 = n1;                                                 \
        }                                                            \
    }
        ORVEN_TILE_COL(0, c00, c10)
        ORVEN_TILE_COL(1, c01, c11)
        ORVEN_TILE_COL(2, c02, c12)
        ORVEN_TILE_COL(3, c03, c13)
#undef ORVEN_TILE_COL
    }
    _mm256_storeu_pd(c, c00);
    _mm256_storeu_pd(c + 4, c10);
    _mm256_storeu_pd(c + ldc, c01);
    _mm256_storeu_pd(c + ldc + 4, c11);
    _mm256_storeu_pd(c + 2 * ldc, c02);
    _mm256_storeu_pd(c + 2 * ldc + 4, c12);
    _mm256_storeu_pd(c + 3 * ldc, c03);
    _mm256_storeu_pd(c + 3 * ldc + 4, c13);
}

// A tile of 8 by 4 real elements; a masked panel masks every step.
struct RealTile {
    using T = double;
    static constexpr int MR = 8, NR = 4, MC = 128, KC = 256, NC = 1024;
    static void tile(int kc, const double* ap, const double* bp, const long long* mp, const unsigned char*,
                     bool masked, double* c, long ldc) {
        const double* m = reinterpret_cast<const double*>(mp);
        if (masked)
            tile_kernel<true>(kc, ap, bp, m, c, ldc);
        else
            tile_kernel<false>(kc, ap, bp, m, c, ldc);
    }
};

ORVEN_TARGET_AVX2 void ztile(int kc, const double* ap, const Complex* bp, const long long* mp,
                             const unsigned char* rz, bool masked, Complex* c, long ldc) {
    if (masked)
        blocked::ztile_body<v4d, v4i, 1, 4, true>(kc, ap, bp, mp, rz, c, ldc);
    else
        blocked::ztile_body<v4d, v4i, 1, 4, false>(kc, ap, bp, mp, rz, c, ldc);
}

// A tile of 4 by 4 complex elements, one vector of rows.
struct ComplexTile {
    using T = Complex;
    static constexpr int MR = 4, NR = 4, MC = 256, KC = 128, NC = 512;
    static constexpr auto tile = ztile;
};

void gemm(char ta, char tb, int M, int N, int K, double ALPHA, const double* A, long lda, const double* B,
          long ldb, double BETA, double* C, long ldc) {
    blocked::gemm_blocked<RealTile>(ta, tb, M, N, K, ALPHA, A, lda, B, ldb, BETA, C, ldc);
}

void zgemm(char ta, char tb, int M, int N, int K, Complex ALPHA, const Complex* A, long lda, const Complex* B,
           long ldb, Complex BETA, Complex* C, long ldc) {
    blocked::gemm_blocked<ComplexTile>(ta, tb, M, N, K, ALPHA, A, lda, B, ldb, BETA, C, ldc);
}

// ------------------------------------------------------------ triangular solves

// Left side, op(A) = A' with A lower: B(i,j) := (ALPHA*B(i,j) - sum over
// k = i+1..m, upwards, of A(k,i)*B(k,j)) / A(i,i), row after row from the
// bottom.  The sums of one row for up to 64 columns of B go side by side
// in vector lanes.
ORVEN_TARGET_AVX2 void trsm_left_lower_trans(bool nounit, int M, int N, double ALPHA, const double* A,
                                             long lda, double* B, long ldb) {
    double init[64], out[64];
    for (int j0 = 0; j0 < N; j0 += 64) {
        const int nc = N - j0 < 64 ? N - j0 : 64;
        double* b = B + j0 * ldb;
        for (long i = M - 1; i >= 0; --i) {
            for (int c = 0; c < nc; ++c) init[c] = ALPHA * b[i + c * ldb];
            dot_list<true, false>(M - 1 - i, b + i + 1, ldb, A + (i + 1) + i * lda, 1, nc, init, out);
            const double d = A[i + i * lda];
            for (int c = 0; c < nc; ++c) b[i + c * ldb] = nounit ? out[c] / d : out[c];
        }
    }
}

// Right side, column by column.  op(A) = A: B(:,j) is scaled by ALPHA,
// then B(:,j) -= A(k,j)*B(:,k) over the k of the triangle (upwards),
// skipping zero A(k,j), then multiplied by 1/A(j,j).  op(A) = A' with
// ALPHA = 1: column j receives -A(j,k)*B(:,k) for k beyond it, in the order
// in which the plain loop applies them (downwards for "U", upwards for
// "L"), then 1/A(j,j); with ALPHA /= 1 the plain loop is used, since it
// applies ALPHA only after the column has served the others.
ORVEN_TARGET_AVX2 void trsm_right(bool upper, bool trans, bool nounit, int M, int N, double ALPHA,
                                  const double* A, long lda, double* B, long ldb) {
    const double* cols[8];
    double t[8];
    for (int s = 0; s < N; ++s) {
        const long j = (upper != trans) ? s : N - 1 - s;
        double* bj = B + j * ldb;
        if (!trans && ALPHA != 1.0)
            for (int i = 0; i < M; ++i) bj[i] = ALPHA * bj[i];
        int cnt = 0;
        auto flush = [&] {
            axpy_list<true>(M, cols, t, cnt, bj);
            cnt = 0;
        };
        // k runs over the other columns of the triangle in the plain order.
        const long klo = trans ? (upper ? j + 1 : 0) : (upper ? 0 : j + 1);
        const long khi = trans ? (upper ? N : j) : (upper ? j : N);
        const bool down = trans && upper;
        for (long q = 0; q < khi - klo; ++q) {
            const long k = down ? khi - 1 - q : klo + q;
            const double akj = trans ? A[j + k * lda] : A[k + j * lda];
            if (akj == 0.0) continue;
            cols[cnt] = B + k * ldb;
            t[cnt] = akj;
            if (++cnt == 8) flush();
        }
        if (cnt > 0) flush();
        if (nounit) {
            const double temp = 1.0 / A[j + j * lda];
            for (int i = 0; i < M; ++i) bj[i] = temp * bj[i];
        }
    }
}

ORVEN_TARGET_AVX2 void ztrsm(bool left, bool upper, char t, bool nounit, int M, int N, Complex alpha,
                             const Complex* A, long lda, Complex* B, long ldb) {
    blocked::ztrsm_panels<v4d, v4i, 2>(left, upper, t, nounit, M, N, alpha, A, lda, B, ldb);
}

}  // namespace

void add_level3(KernelTable& t) {
    t.gemm = gemm;
    t.zgemm = zgemm;
    t.trsm_right = trsm_right;
    t.trsm_left_lower_trans = trsm_left_lower_trans;
    t.ztrsm = ztrsm;
}

}  // namespace orven::kern::avx2
