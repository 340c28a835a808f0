// SPDX-License-Identifier: BSD-3-Clause
// Level-3 matrix-matrix kernels: general products, triangular solves with
// several right-hand sides, symmetric rank-k update.
//
// Checks first, in a fixed order, reported through F06AAZ; then the quick
// returns; then the working loops of dispatch.cpp: the column-oriented
// loops of ref/plain_loops.hpp or their blocked equivalents, which
// accumulate every element in the same order.
#include <algorithm>

#include "level3_loops.hpp"
#include "orven/detail/option.hpp"
#include "orven/kernels.hpp"
#include "orven/detail/kernels.hpp"
#include "ref/plain_loops.hpp"

namespace orven {

using std::max;

namespace {

// Checks shared by F06YAF and F06ZAF; 0 when all arguments are legal.
int gemm_check(char TRANSA, char TRANSB, int M, int N, int K, int LDA, int LDB, int LDC) {
    if (!detail::option_in(TRANSA, "NTC")) return 1;
    if (!detail::option_in(TRANSB, "NTC")) return 2;
    if (M < 0) return 3;
    if (N < 0) return 4;
    if (K < 0) return 5;
    const int rowsa = detail::option_letter(TRANSA) == 'N' ? M : K;
    const int rowsb = detail::option_letter(TRANSB) == 'N' ? K : N;
    if (LDA < max(1, rowsa)) return 8;
    if (LDB < max(1, rowsb)) return 10;
    if (LDC < max(1, M)) return 13;
    return 0;
}

// Checks shared by F06YJF and F06ZJF.
int trsm_check(char SIDE, char UPLO, char TRANSA, char DIAG, int M, int N, int LDA, int LDB) {
    if (!detail::option_in(SIDE, "LR")) return 1;
    if (!detail::option_in(UPLO, "UL")) return 2;
    if (!detail::option_in(TRANSA, "NTC")) return 3;
    if (!detail::option_in(DIAG, "UN")) return 4;
    if (M < 0) return 5;
    if (N < 0) return 6;
    if (LDA < max(1, detail::option_letter(SIDE) == 'L' ? M : N)) return 9;
    if (LDB < max(1, M)) return 11;
    return 0;
}

}  // namespace

// C := ALPHA*op(A)*op(B) + BETA*C, C m by n; op(X) = X ("N") or X' ("T",
// "C").  Quick return for M = 0, N = 0, or (ALPHA = 0 or K = 0) and
// BETA = 1; ALPHA = 0 only scales C (exact zeros for BETA = 0).  With
// op(A) = A each column of C is zeroed or scaled, then (ALPHA*op(B)(l,j))*
// A(:,l) is added for l = 1..k, skipping zero multipliers; with op(A) = A'
// C(i,j) := ALPHA*(sum over l = 1..k of A(l,i)*op(B)(l,j)) + BETA*C(i,j),
// the old C(i,j) not read when BETA = 0.  Illegal arguments: 1 TRANSA,
// 2 TRANSB, 3 M, 4 N, 5 K, 8 LDA, 10 LDB, 13 LDC.
void F06YAF(char TRANSA, char TRANSB, int M, int N, int K, double ALPHA, const double* A, int LDA,
            const double* B, int LDB, double BETA, double* C, int LDC) {
    if (int info = gemm_check(TRANSA, TRANSB, M, N, K, LDA, LDB, LDC)) F06AAZ("F06YAF/DGEMM ", info);
    if (M == 0 || N == 0 || ((ALPHA == 0.0 || K == 0) && BETA == 1.0)) return;
    if (ALPHA == 0.0) {
        kern::scale_matrix(M, N, BETA, Mat(C, LDC));
        return;
    }
    kern::gemm(detail::option_letter(TRANSA) != 'N', detail::option_letter(TRANSB) != 'N', M, N, K, ALPHA, A,
               LDA, B, LDB, BETA, C, LDC);
}

// Complex C := ALPHA*op(A)*op(B) + BETA*C with op(X) = X, X' ("T") or X^H
// ("C"); the same loops as F06YAF.  Illegal arguments as F06YAF.
void F06ZAF(char TRANSA, char TRANSB, int M, int N, int K, Complex ALPHA, const Complex* A, int LDA,
            const Complex* B, int LDB, Complex BETA, Complex* C, int LDC) {
    if (int info = gemm_check(TRANSA, TRANSB, M, N, K, LDA, LDB, LDC)) F06AAZ("F06ZAF/ZGEMM ", info);
    if (M == 0 || N == 0 || ((is_zero(ALPHA) || K == 0) && is_one(BETA))) return;
    if (is_zero(ALPHA)) {
        kern::scale_matrix(M, N, BETA, ZMat(C, LDC));
        return;
    }
    kern::gemm(detail::option_letter(TRANSA), detail::option_letter(TRANSB), M, N, K, ALPHA, A, LDA, B, LDB,
               BETA, C, LDC);
}

// B := ALPHA*op(A)^-1*B (SIDE = "L", A m by m) or ALPHA*B*op(A)^-1
// (SIDE = "R", A n by n), A triangular in its UPLO triangle, unit diagonal
// (not read) for DIAG = "U".  Quick return for N = 0; ALPHA = 0 gives exact
// zeros without reading A.  Left, op = A: each column of B is scaled by
// ALPHA (when ALPHA /= 1) and solved by column substitution, a step skipped
// when the current B(k,j) is exactly zero and B(k,j) divided by A(k,k)
// first; left, op = A': B(i,j) := (ALPHA*B(i,j) - sum A(k,i)*B(k,j)) /
// A(i,i) with k ascending.  Right: column operations B(:,j) -= A(k,j)*B(:,k)
// skipping zero A(k,j), the diagonal applied as a multiplication by
// 1/A(j,j).  A zero diagonal is not tested for.  Illegal arguments: 1 SIDE,
// 2 UPLO, 3 TRANSA, 4 DIAG, 5 M, 6 N, 9 LDA, 11 LDB.
void F06YJF(char SIDE, char UPLO, char TRANSA, char DIAG, int M, int N, double ALPHA, const double* A,
            int LDA, double* B, int LDB) {
    if (int info = trsm_check(SIDE, UPLO, TRANSA, DIAG, M, N, LDA, LDB)) F06AAZ("F06YJF/DTRSM ", info);
    if (N == 0 || M == 0) return;
    if (ALPHA == 0.0) {
        kern::scale_matrix(M, N, 0.0, Mat(B, LDB));
        return;
    }
    const char t = detail::option_letter(TRANSA) == 'N' ? 'N' : 'T';
    kern::trsm(detail::option_letter(SIDE) == 'L', detail::option_letter(UPLO) == 'U', t,
               detail::option_letter(DIAG) == 'N', M, N, ALPHA, A, LDA, B, LDB);
}

// Complex triangular solve with several right-hand sides; op(A) = A, A'
// ("T") or A^H ("C"); the loops of F06YJF, divisions by Smith's method.
// Illegal arguments as F06YJF.
void F06ZJF(char SIDE, char UPLO, char TRANSA, char DIAG, int M, int N, Complex ALPHA, const Complex* A,
            int LDA, Complex* B, int LDB) {
    if (int info = trsm_check(SIDE, UPLO, TRANSA, DIAG, M, N, LDA, LDB)) F06AAZ("F06ZJF/ZTRSM ", info);
    if (N == 0 || M == 0) return;
    if (is_zero(ALPHA)) {
        kern::scale_matrix(M, N, ALPHA, ZMat(B, LDB));
        return;
    }
    kern::trsm(detail::option_letter(SIDE) == 'L', detail::option_letter(UPLO) == 'U',
               detail::option_letter(TRANSA), detail::option_letter(DIAG) == 'N', M, N, ALPHA, A, LDA, B,
               LDB);
}

// C := ALPHA*A*A' + BETA*C (TRANS = "N", A n by k) or ALPHA*A'*A + BETA*C
// ("T", "C", A k by n) on the UPLO triangle of C; the other triangle is
// never touched.  Quick return for N = 0, or (ALPHA = 0 or K = 0) and
// BETA = 1; ALPHA = 0 only zeroes or scales the triangle.  "N": each column
// of the triangle zeroed or scaled, then (ALPHA*A(j,l))*A(i,l) added for
// l = 1..k with A(j,l) /= 0; "T": C(i,j) := ALPHA*(sum over l of
// A(l,i)*A(l,j)) + BETA*C(i,j), the old value not read when BETA = 0.
// Illegal arguments: 1 UPLO, 2 TRANS, 3 N, 4 K, 7 LDA, 10 LDC.
void F06YPF(char UPLO, char TRANS, int N, int K, double ALPHA, const double* A, int LDA, double BETA,
            double* C, int LDC) {
    int info = 0;
    const bool notrans = detail::option_letter(TRANS) == 'N';
    if (!detail::option_in(UPLO, "UL"))
        info = 1;
    else if (!detail::option_in(TRANS, "NTC"))
        info = 2;
    else if (N < 0)
        info = 3;
    else if (K < 0)
        info = 4;
    else if (LDA < max(1, notrans ? N : K))
        info = 7;
    else if (LDC < max(1, N))
        info = 10;
    if (info != 0) F06AAZ("F06YPF/DSYRK ", info);

    if (N == 0 || ((ALPHA == 0.0 || K == 0) && BETA == 1.0)) return;
    const bool upper = detail::option_letter(UPLO) == 'U';
    if (ALPHA == 0.0) {
        const Mat c(C, LDC);
        for (int j = 1; j <= N; ++j) {
            const int lo = upper ? 1 : j, hi = upper ? j : N;
            for (int i = lo; i <= hi; ++i) c(i, j) = BETA == 0.0 ? 0.0 : BETA * c(i, j);
        }
        return;
    }
    kern::syrk(upper, notrans, N, K, ALPHA, A, LDA, BETA, C, LDC);
}

}  // namespace orven
