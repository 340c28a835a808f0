// SPDX-License-Identifier: BSD-3-Clause
// The AVX-512 forms of the Level-3 kernels: the complex tile shape of the
// blocked product (generic/gemm.hpp), two vectors of eight rows by four
// columns, and the complex triangular solve by panels of sixteen solves
// (generic/ztrsm.hpp).  The real forms are those of AVX2.  Every element
// receives the operations of the plain loops in their order.
#include "../dispatch.hpp"
#include "../generic/gemm.hpp"
#include "../generic/ztile.hpp"
#include "../generic/ztrsm.hpp"
#include "avx512.hpp"
#include "orven/detail/target.hpp"

namespace orven::kern::avx512 {

namespace {

typedef double v8d __attribute__((vector_size(64)));
typedef long long v8i __attribute__((vector_size(64)));

ORVEN_TARGET_AVX512 void ztile(int kc, const double* ap, const Complex* bp, const long long* mp,
                               const unsigned char* rz, bool masked, Complex* c, long ldc) {
    if (masked)
        blocked::ztile_body<v8d, v8i, 2, 4, true>(kc, ap, bp, mp, rz, c, ldc);
    else
        blocked::ztile_body<v8d, v8i, 2, 4, false>(kc, ap, bp, mp, rz, c, ldc);
}

// A tile of 16 by 4 complex elements, two vectors of rows.
struct ComplexTile {
    using T = Complex;
    static constexpr int MR = 16, NR = 4, MC = 256, KC = 128, NC = 512;
    static constexpr auto tile = ztile;
};

void zgemm(char ta, char tb, int M, int N, int K, Complex ALPHA, const Complex* A, long lda, const Complex* B,
           long ldb, Complex BETA, Complex* C, long ldc) {
    blocked::gemm_blocked<ComplexTile>(ta, tb, M, N, K, ALPHA, A, lda, B, ldb, BETA, C, ldc);
}

ORVEN_TARGET_AVX512 void ztrsm(bool left, bool upper, char t, bool nounit, int M, int N, Complex alpha,
                               const Complex* A, long lda, Complex* B, long ldb) {
    blocked::ztrsm_panels<v8d, v8i, 2>(left, upper, t, nounit, M, N, alpha, A, lda, B, ldb);
}

}  // namespace

void add_level3(KernelTable& t) {
    t.zgemm = zgemm;
    t.ztrsm = ztrsm;
}

}  // namespace orven::kern::avx512
