// SPDX-License-Identifier: BSD-3-Clause
// The working loops of the Level-2 and Level-3 kernels (level2_fast.hpp,
// level3_loops.hpp): each runs the form of the kernel table of the
// instruction set in use where the table has one and its conditions hold,
// and the plain loops of ref/plain_loops.hpp otherwise.  The tables are
// built once; isa() picks one at each call.
#include "dispatch.hpp"

#include <cmath>

#include "avx2/avx2.hpp"
#include "avx512/avx512.hpp"
#include "orven/detail/isa.hpp"
#include "orven/detail/level2_fast.hpp"
#include "level3_loops.hpp"
#include "orven/matrix.hpp"
#include "ref/plain_loops.hpp"
#include "partition.hpp"
#include "thresholds.hpp"

namespace orven::kern {

// ---------------------------------------------------------------- tables

const KernelTable& avx2_kernels() {
    static const KernelTable table = [] {
        KernelTable t{};
        avx2::add_level2(t);
        avx2::add_level3(t);
        return t;
    }();
    return table;
}

const KernelTable& avx512_kernels() {
    static const KernelTable table = [] {
        KernelTable t = avx2_kernels();
        avx512::add_level2(t);
        avx512::add_level3(t);
        return t;
    }();
    return table;
}

const KernelTable& kernels() {
    static const KernelTable baseline{};
    static const KernelTable* const by_level[] = {&baseline, &avx2_kernels(), &avx512_kernels()};
    return *by_level[static_cast<int>(detail::isa())];
}

// ---------------------------------------------------------------- Level 2

// x and y point at element 1 (the far end of the array for a negative
// increment); a vector form takes a vector that it runs along only with a
// unit increment.

namespace {

// The working loops on the calling thread.

void gemv_n_one(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx, double* y,
                int incy) {
    if (const auto f = kernels().gemv_n; f && incy == 1)
        f(M, N, ALPHA, A, LDA, x, incx, y);
    else
        plain_gemv_n(M, N, ALPHA, CMat(A, LDA), CVec(x, incx), Vec(y, incy));
}

void gemv_t_one(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx, double* y,
                int incy) {
    if (const auto f = kernels().gemv_t)
        f(M, N, ALPHA, A, LDA, x, incx, y, incy);
    else
        plain_gemv_t<false>(M, N, ALPHA, CMat(A, LDA), CVec(x, incx), Vec(y, incy));
}

void ger_one(int M, int N, double ALPHA, const double* x, int incx, const double* y, int incy, double* A,
             int LDA) {
    if (const auto f = kernels().ger; f && incx == 1)
        f(M, N, ALPHA, x, y, incy, A, LDA);
    else
        plain_ger<false>(M, N, ALPHA, CVec(x, incx), CVec(y, incy), Mat(A, LDA));
}

void gemv_n_one(int M, int N, Complex ALPHA, const Complex* A, int LDA, const Complex* x, int incx,
                Complex* y, int incy) {
    if (const auto f = kernels().zgemv_n; f && incy == 1)
        f(M, N, ALPHA, A, LDA, x, incx, y);
    else
        plain_gemv_n(M, N, ALPHA, CZMat(A, LDA), CZVec(x, incx), ZVec(y, incy));
}

void gemv_t_one(bool conja, int M, int N, Complex ALPHA, const Complex* A, int LDA, const Complex* x,
                int incx, Complex* y, int incy) {
    if (const auto f = kernels().zgemv_t)
        f(conja, M, N, ALPHA, A, LDA, x, incx, y, incy);
    else if (conja)
        plain_gemv_t<true>(M, N, ALPHA, CZMat(A, LDA), CZVec(x, incx), ZVec(y, incy));
    else
        plain_gemv_t<false>(M, N, ALPHA, CZMat(A, LDA), CZVec(x, incx), ZVec(y, incy));
}

void ger_one(bool conjy, int M, int N, Complex ALPHA, const Complex* x, int incx, const Complex* y, int incy,
             Complex* A, int LDA) {
    if (const auto f = kernels().zger; f && incx == 1)
        f(conjy, M, N, ALPHA, x, y, incy, A, LDA);
    else if (conjy)
        plain_ger<true>(M, N, ALPHA, CZVec(x, incx), CZVec(y, incy), ZMat(A, LDA));
    else
        plain_ger<false>(M, N, ALPHA, CZVec(x, incx), CZVec(y, incy), ZMat(A, LDA));
}

}  // namespace

// The products and the rank-1 update on threads where the matrix is large:
// y := y + ALPHA*A*x by rows (each y(i) keeps its terms), the transposed
// product and the rank-1 update by columns.  Not the symmetric product,
// whose sums run across the columns.

void gemv_n(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx, double* y,
            int incy) {
    const int parts = parts_of(double(M) * N, kGemvPartWork, M, kGemvRowGrain);
    for_each_part(parts, M, kGemvRowGrain, [&](long f, long l) {
        gemv_n_one(int(l - f), N, ALPHA, A + f, LDA, x, incx, y + f * incy, incy);
    });
}

void gemv_t(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx, double* y,
            int incy) {
    const int parts = parts_of(double(M) * N, kGemvPartWork, N, kGemvColumnGrain);
    for_each_part(parts, N, kGemvColumnGrain, [&](long f, long l) {
        gemv_t_one(M, int(l - f), ALPHA, A + f * LDA, LDA, x, incx, y + f * incy, incy);
    });
}

void symv(bool upper, int N, double ALPHA, const double* A, int LDA, const double* x, int incx, double* y,
          int incy) {
    if (const auto f = kernels().symv; f && incy == 1)
        f(upper, N, ALPHA, A, LDA, x, incx, y);
    else
        plain_symv(upper, N, ALPHA, A, LDA, x, incx, y, incy);
}

void trsv(bool upper, bool notrans, bool nounit, int N, const double* A, int LDA, double* x, int incx) {
    if (const auto f = kernels().trsv; f && incx == 1)
        f(upper, notrans, nounit, N, A, LDA, x);
    else
        plain_trsv<false>(upper, notrans, nounit, N, CMat(A, LDA), Vec(x, incx));
}

void ger(int M, int N, double ALPHA, const double* x, int incx, const double* y, int incy, double* A,
         int LDA) {
    const int parts = parts_of(double(M) * N, kGemvPartWork, N, kGemvColumnGrain);
    for_each_part(parts, N, kGemvColumnGrain, [&](long f, long l) {
        ger_one(M, int(l - f), ALPHA, x, incx, y + f * incy, incy, A + f * LDA, LDA);
    });
}

void syr2(bool upper, int N, double ALPHA, const double* x, int incx, const double* y, int incy, double* A,
          int LDA) {
    if (const auto f = kernels().syr2; f && incx == 1 && incy == 1)
        f(upper, N, ALPHA, x, y, A, LDA);
    else
        plain_syr2(upper, N, ALPHA, x, incx, y, incy, A, LDA);
}

void syr2_symv(int N, double ALPHA2, const double* u, const double* q, double* A, int LDA, double ALPHA,
               const double* x, double* y) {
    for (int i = 0; i < N; ++i) y[i] = 0.0;
    if (const auto f = kernels().syr2_symv)
        f(N, ALPHA2, u, q, A, LDA, ALPHA, x, y);
    else
        plain_syr2_symv(N, ALPHA2, u, q, A, LDA, ALPHA, x, y);
}

void gemv_n(int M, int N, Complex ALPHA, const Complex* A, int LDA, const Complex* x, int incx, Complex* y,
            int incy) {
    const int parts = parts_of(4.0 * M * N, kGemvPartWork, M, kGemvRowGrain);
    for_each_part(parts, M, kGemvRowGrain, [&](long f, long l) {
        gemv_n_one(int(l - f), N, ALPHA, A + f, LDA, x, incx, y + f * incy, incy);
    });
}

void gemv_t(bool conja, int M, int N, Complex ALPHA, const Complex* A, int LDA, const Complex* x, int incx,
            Complex* y, int incy) {
    const int parts = parts_of(4.0 * M * N, kGemvPartWork, N, kGemvColumnGrain);
    for_each_part(parts, N, kGemvColumnGrain, [&](long f, long l) {
        gemv_t_one(conja, M, int(l - f), ALPHA, A + f * LDA, LDA, x, incx, y + f * incy, incy);
    });
}

void ger(bool conjy, int M, int N, Complex ALPHA, const Complex* x, int incx, const Complex* y, int incy,
         Complex* A, int LDA) {
    const int parts = parts_of(4.0 * M * N, kGemvPartWork, N, kGemvColumnGrain);
    for_each_part(parts, N, kGemvColumnGrain, [&](long f, long l) {
        ger_one(conjy, M, int(l - f), ALPHA, x, incx, y + f * incy, incy, A + f * LDA, LDA);
    });
}

void trsv(bool upper, char t, bool nounit, int N, const Complex* A, int LDA, Complex* x, int incx) {
    if (const auto f = kernels().ztrsv; f && incx == 1)
        f(upper, t, nounit, N, A, LDA, x);
    else if (t == 'C')
        plain_trsv<true>(upper, false, nounit, N, CZMat(A, LDA), ZVec(x, incx));
    else
        plain_trsv<false>(upper, t == 'N', nounit, N, CZMat(A, LDA), ZVec(x, incx));
}

// ---------------------------------------------------------------- Level 3
//
// Each Level-3 kernel cuts its result between threads where the work is
// large enough (partition.hpp): the product by columns of C (by rows when
// C has fewer columns than rows), the triangular solve by columns of B
// (left side) or rows of B (right side), the rank-k update by columns of
// the triangle.  Each part runs the single-threaded loop below on its
// share as on a smaller matrix: every element keeps its operations.

namespace {

void gemm_one(char a, char b, int M, int N, int K, double ALPHA, const double* A, int LDA, const double* B,
              int LDB, double BETA, double* C, int LDC) {
    if (const auto f = kernels().gemm; f && long(M) * N * K >= kGemmMinWork)
        f(a, b, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
    else
        plain_gemm<double>(a, b, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
}

void gemm_one(char ta, char tb, int M, int N, int K, Complex ALPHA, const Complex* A, int LDA,
              const Complex* B, int LDB, Complex BETA, Complex* C, int LDC) {
    if (const auto f = kernels().zgemm; f && long(M) * N * K >= kZgemmMinWork)
        f(ta, tb, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
    else
        plain_gemm<Complex>(ta, tb, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
}

// The product on threads: columns [f, l) of C take columns f.. of op(B),
// rows [f, l) take rows f.. of op(A).
template <class T>
void gemm_parts(char ta, char tb, int M, int N, int K, T ALPHA, const T* A, int LDA, const T* B, int LDB,
                T BETA, T* C, int LDC, double min_part_work) {
    const bool by_columns = N >= M;
    const long lines = by_columns ? N : M;
    const long grain = by_columns ? kGemmColumnGrain : kGemmRowGrain;
    const int parts = parts_of(double(M) * N * K, min_part_work, lines, grain);
    if (parts == 1) {
        gemm_one(ta, tb, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
        return;
    }
    for_each_part(parts, lines, grain, [&](long f, long l) {
        const int n = static_cast<int>(l - f);
        if (by_columns)
            gemm_one(ta, tb, M, n, K, ALPHA, A, LDA, tb != 'N' ? B + f : B + f * LDB, LDB, BETA, C + f * LDC,
                     LDC);
        else
            gemm_one(ta, tb, n, N, K, ALPHA, ta != 'N' ? A + f * LDA : A + f, LDA, B, LDB, BETA, C + f, LDC);
    });
}

// Where the level has the vector forms: the right side column by column
// (op(A) = A' only with ALPHA = 1: the plain loop applies ALPHA after the
// column has served the others), the left side with op(A) = A', A lower,
// row by row, and the other left forms column by column through the
// blocked triangular solve of one vector, after B(:,j) := ALPHA*B(:,j),
// the value the plain loop starts from.
void trsm_one(bool left, bool upper, char t, bool nounit, int M, int N, double ALPHA, const double* A,
              int LDA, double* B, int LDB) {
    const KernelTable& k = kernels();
    const bool trans = t != 'N';
    if (!k.trsm_right || (!left && trans && ALPHA != 1.0)) {
        plain_trsm<double>(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    if (!left) {
        k.trsm_right(upper, trans, nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    if (trans && !upper) {
        k.trsm_left_lower_trans(nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    for (int j = 0; j < N; ++j) {
        double* b = B + long(j) * LDB;
        if (trans || ALPHA != 1.0)
            for (int i = 0; i < M; ++i) b[i] = ALPHA * b[i];
        trsv(upper, !trans, nounit, M, A, LDA, b, 1);
    }
}

void trsm_one(bool left, bool upper, char t, bool nounit, int M, int N, Complex ALPHA, const Complex* A,
              int LDA, Complex* B, int LDB) {
    const auto f = kernels().ztrsm;
    if (!f) {
        plain_trsm<Complex>(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    if (left && N < kZtrsmMinColumns && (t == 'N' || upper)) {
        // Too few columns to fill the lanes: each column by the blocked
        // solve of one vector, from the values the plain loop starts from
        // (ALPHA*B(:,j), formed always for op = A', only for ALPHA /= 1
        // for op = A).  Not for A' lower, whose sums run the other way in
        // the solve of one vector.
        for (int j = 0; j < N; ++j) {
            Complex* b = B + long(j) * LDB;
            if (t != 'N' || !is_one(ALPHA))
                for (int i = 0; i < M; ++i) b[i] = ALPHA * b[i];
            trsv(upper, t, nounit, M, A, LDA, b, 1);
        }
        return;
    }
    f(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB);
}

// The solve on threads: from the left each column of B is solved on its
// own, from the right each row.
template <class T>
void trsm_parts(bool left, bool upper, char t, bool nounit, int M, int N, T ALPHA, const T* A, int LDA, T* B,
                int LDB, double min_part_work) {
    const long lines = left ? N : M;
    const double order = left ? M : N;
    const int parts = parts_of(0.5 * order * order * lines, min_part_work, lines, kTrsmGrain);
    if (parts == 1) {
        trsm_one(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    for_each_part(parts, lines, kTrsmGrain, [&](long f, long l) {
        const int n = static_cast<int>(l - f);
        if (left)
            trsm_one(left, upper, t, nounit, M, n, ALPHA, A, LDA, B + f * LDB, LDB);
        else
            trsm_one(left, upper, t, nounit, n, N, ALPHA, A, LDA, B + f, LDB);
    });
}

// Columns [c0, c1) of the rank-k update in blocks of kSyrkBlock columns:
// the diagonal block by the plain loops, the rectangle beside it by the
// blocked product (by the plain product when the level has none).
void syrk_columns(bool upper, bool notrans, int N, int K, double ALPHA, const double* A, int LDA, double BETA,
                  double* C, int LDC, int c0, int c1) {
    const auto product = kernels().gemm;
    for (int j0 = c0; j0 < c1; j0 += kSyrkBlock) {
        const int j1 = c1 - j0 < kSyrkBlock ? c1 : j0 + kSyrkBlock;
        plain_syrk(upper, notrans, N, K, ALPHA, A, LDA, BETA, C, LDC, j0, j1);
        // The rectangle: rows [0, j0) ("U") or [j1, N) ("L") of columns [j0, j1).
        const int r0 = upper ? 0 : j1, r1 = upper ? j0 : N;
        if (r1 <= r0) continue;
        const double* ar = notrans ? A + r0 : A + long(r0) * LDA;  // rows r0.. of op(A)
        const double* bc = notrans ? A + j0 : A + long(j0) * LDA;  // columns j0.. of op(A)'
        double* c = C + r0 + long(j0) * LDC;
        const char ta = notrans ? 'N' : 'T', tb = notrans ? 'T' : 'N';
        if (product)
            product(ta, tb, r1 - r0, j1 - j0, K, ALPHA, ar, LDA, bc, LDA, BETA, c, LDC);
        else
            plain_gemm<double>(ta, tb, r1 - r0, j1 - j0, K, ALPHA, ar, LDA, bc, LDA, BETA, c, LDC);
    }
}

// The first column of part P of PARTS when the columns of an N by N
// triangle are shared so that each part gets about the same number of
// elements: column j holds j+1 elements of the upper triangle, N-j of the
// lower.  Cut at multiples of kSyrkBlock.
int syrk_cut(bool upper, int N, int parts, int p) {
    if (p == 0) return 0;
    if (p == parts) return N;
    const double share = double(p) / parts;
    const double at = upper ? N * std::sqrt(share) : N * (1.0 - std::sqrt(1.0 - share));
    const int cut = static_cast<int>(at / kSyrkBlock + 0.5) * kSyrkBlock;
    return cut < N ? cut : N;
}

}  // namespace

void gemm(bool ta, bool tb, int M, int N, int K, double ALPHA, const double* A, int LDA, const double* B,
          int LDB, double BETA, double* C, int LDC) {
    gemm_parts<double>(ta ? 'T' : 'N', tb ? 'T' : 'N', M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC,
                       kGemmPartWork);
}

void gemm(char ta, char tb, int M, int N, int K, Complex ALPHA, const Complex* A, int LDA, const Complex* B,
          int LDB, Complex BETA, Complex* C, int LDC) {
    gemm_parts<Complex>(ta, tb, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC, kZgemmPartWork);
}

void trsm(bool left, bool upper, char t, bool nounit, int M, int N, double ALPHA, const double* A, int LDA,
          double* B, int LDB) {
    trsm_parts<double>(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB, kTrsmPartWork);
}

void trsm(bool left, bool upper, char t, bool nounit, int M, int N, Complex ALPHA, const Complex* A, int LDA,
          Complex* B, int LDB) {
    trsm_parts<Complex>(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB, kZtrsmPartWork);
}

// Every element of the triangle is that of the product A*A' (or A'*A)
// with the same order of terms as F06YAF("N", "T") (or ("T", "N")) with
// B = A: blocks of kSyrkBlock columns, the diagonal block by the plain
// loops, the rectangle beside it by the blocked product.  On threads, each
// part takes a range of columns holding about the same share of the
// triangle.
void syrk(bool upper, bool notrans, int N, int K, double ALPHA, const double* A, int LDA, double BETA,
          double* C, int LDC) {
    const int parts = parts_of(0.5 * N * double(N) * K, kSyrkPartWork, N, kSyrkBlock);
    if (parts == 1 && (!kernels().gemm || K == 0)) {
        plain_syrk(upper, notrans, N, K, ALPHA, A, LDA, BETA, C, LDC, 0, N);
        return;
    }
    detail::parallel_parts(parts, [&](int p) {
        const int c0 = syrk_cut(upper, N, parts, p), c1 = syrk_cut(upper, N, parts, p + 1);
        if (c0 < c1) syrk_columns(upper, notrans, N, K, ALPHA, A, LDA, BETA, C, LDC, c0, c1);
    });
}

}  // namespace orven::kern
