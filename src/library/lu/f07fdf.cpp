// SPDX-License-Identifier: BSD-3-Clause
// Cholesky factorization: F07FDF (blocked driver, DPOTRF) and F07FDZ
// (unblocked step, DPOTF2).
#include <cmath>

#include "lu_common.hpp"
#include "orven/blocksize.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/blocksize.hpp"
#include "orven/detail/kernels.hpp"
#include "orven/detail/lu.hpp"

namespace orven {

namespace {

using lu::imin;

// ---------------------------------------------------------------- A = U'*U

// Row j of U, columns c0..c0+W-1: the inner products with the columns above
// row j subtracted, then the scaling by 1 / U(j, j).
void upper_row_part(Mat A, int LDA, int j, int c0, int W) {
    if (W <= 0) return;
    F06PAF('T', j - 1, W, -1.0, A.col(c0), LDA, A.col(j), 1, 1.0, A.at(j, c0), LDA);
    F06EDF(W, 1.0 / A(j, j), A.at(j, c0), LDA);
}

// Column-by-column factorization, literally: for j = 1..N,
// d = A(j, j) - (column j above the diagonal)'*(itself); a d that is not
// positive is left in A(j, j) with INFO := j; else U(j, j) = sqrt(d) and row
// j right of the diagonal is formed from inner products and scaled.
void upper_steps(int N, double* a, int LDA, int& INFO) {
    Mat A(a, LDA);
    for (int j = 1; j <= N; ++j) {
        double d = A(j, j) - F06EAF(j - 1, A.col(j), 1, A.col(j), 1);
        if (!(d > 0.0)) {
            A(j, j) = d;
            INFO = j;
            return;
        }
        A(j, j) = std::sqrt(d);
        upper_row_part(A, LDA, j, j + 1, N - j);
    }
}

// upper_steps with the same result to the last bit, a block of rows at a
// time: the rows of the block are first formed within the block's own
// columns, then, for a chunk of columns at a time, row after row of the block
// across the chunk, so that the columns above stay in cache while the rows
// of the block use them.  Every element is still one inner product taken in
// the same order.  On failure the rows before the failing one are completed
// first, as upper_steps would have left them.
void upper_by_row_blocks(int N, double* a, int LDA, int& INFO) {
    Mat A(a, LDA);
    auto rest_of_rows = [&](int r0, int r1, int c_first) {
        for (int c0 = c_first; c0 <= N; c0 += lu::CHUNK) {
            const int w = imin(lu::CHUNK, N - c0 + 1);
            for (int j = r0; j <= r1; ++j) upper_row_part(A, LDA, j, c0, w);
        }
    };
    for (int J = 1; J <= N; J += lu::PANEL) {
        const int jl = imin(N, J + lu::PANEL - 1);
        for (int j = J; j <= jl; ++j) {
            double d = A(j, j) - F06EAF(j - 1, A.col(j), 1, A.col(j), 1);
            if (!(d > 0.0)) {
                rest_of_rows(J, j - 1, jl + 1);
                A(j, j) = d;
                INFO = j;
                return;
            }
            A(j, j) = std::sqrt(d);
            upper_row_part(A, LDA, j, j + 1, jl - j);
        }
        rest_of_rows(J, jl, jl + 1);
    }
}

// ---------------------------------------------------------------- A = L*L'

// Column-by-column factorization, literally: for j = 1..N,
// d = A(j, j) - (row j left of the diagonal)*(itself)'; a d that is not
// positive is left in A(j, j) with INFO := j; else L(j, j) = sqrt(d) and
// column j below the diagonal receives -L(j, l)*L(i, l) for l = 1..j-1 in
// turn (matrix-vector product) and is scaled by 1 / L(j, j).
void lower_steps(int N, double* a, int LDA, int& INFO) {
    Mat A(a, LDA);
    for (int j = 1; j <= N; ++j) {
        double d = A(j, j) - F06EAF(j - 1, A.at(j, 1), LDA, A.at(j, 1), LDA);
        if (!(d > 0.0)) {
            A(j, j) = d;
            INFO = j;
            return;
        }
        d = std::sqrt(d);
        A(j, j) = d;
        if (j < N) {
            F06PAF('N', N - j, j - 1, -1.0, A.at(j + 1, 1), LDA, A.at(j, 1), LDA, 1.0, A.at(j + 1, j), 1);
            F06EDF(N - j, 1.0 / d, A.at(j + 1, j), 1);
        }
    }
}

// lower_steps with the same result to the last bit, a block of columns at a
// time.  The diagonal block's columns are formed first; below it, element
// (i, j) receives the products of columns 1..J-1 through one matrix product,
// then those of columns J..j-1 and its scaling, column after column, so each
// element gets its terms one by one in the order of lower_steps.  On failure
// the columns before the failing one are completed first.
void lower_by_column_blocks(int N, double* a, int LDA, int& INFO) {
    Mat A(a, LDA);
    // Rows below the block (from row jl+1) of columns J..c1.
    auto below_block = [&](int J, int c1, int jl) {
        const int nr = N - jl;
        const int nc = c1 - J + 1;
        if (nr <= 0 || nc <= 0) return;
        F06YAF('N', 'T', nr, nc, J - 1, -1.0, A.at(jl + 1, 1), LDA, A.at(J, 1), LDA, 1.0, A.at(jl + 1, J),
               LDA);
        for (int j = J; j <= c1; ++j) {
            F06PAF('N', nr, j - J, -1.0, A.at(jl + 1, J), LDA, A.at(j, J), LDA, 1.0, A.at(jl + 1, j), 1);
            F06EDF(nr, 1.0 / A(j, j), A.at(jl + 1, j), 1);
        }
    };
    for (int J = 1; J <= N; J += lu::PANEL) {
        const int jl = imin(N, J + lu::PANEL - 1);
        for (int j = J; j <= jl; ++j) {
            double d = A(j, j) - F06EAF(j - 1, A.at(j, 1), LDA, A.at(j, 1), LDA);
            if (!(d > 0.0)) {
                below_block(J, j - 1, jl);
                A(j, j) = d;
                INFO = j;
                return;
            }
            d = std::sqrt(d);
            A(j, j) = d;
            if (j < jl) {
                F06PAF('N', jl - j, j - 1, -1.0, A.at(j + 1, 1), LDA, A.at(j, 1), LDA, 1.0, A.at(j + 1, j),
                       1);
                F06EDF(jl - j, 1.0 / d, A.at(j + 1, j), 1);
            }
        }
        below_block(J, jl, jl);
    }
}

// Checks shared by F07FDF and F07FDZ; reports under SRNAME.
void check_args(char UPLO, int N, int LDA, int& INFO, const char* SRNAME) {
    const char ul = detail::option_letter(UPLO);
    INFO = 0;
    if (ul != 'U' && ul != 'L') {
        INFO = -1;
    } else if (N < 0) {
        INFO = -2;
    } else if (LDA < lu::imax(1, N)) {
        INFO = -4;
    }
    if (INFO != 0) F06AAZ(SRNAME, -INFO);
}

}  // namespace

// F07FDZ (DPOTF2): Cholesky factorization A = U'*U (UPLO = "U") or A = L*L'
// (UPLO = "L") of the symmetric positive-definite matrix A, one column at a
// time.
//   UPLO   "U" or "L" (either case): the triangle of A that holds the matrix
//          and receives the factor; the other triangle is not touched.
//   N      order of A (>= 0).
//   A      in: the matrix.  out: the factor, with a positive diagonal.
//   LDA    leading dimension of A (>= max(1, N)).
//   INFO   out: 0; k > 0 when the leading minor of order k is not positive
//          definite: A(k, k) holds the reduced diagonal value that failed,
//          columns 1..k-1 of the factor are complete and nothing after
//          column k is touched; -1, -2, -4 for an illegal UPLO, N, LDA
//          (F06AAZ, hard failure).
// A large matrix is processed in blocks with the same result to the last bit.
void F07FDZ(char UPLO, int N, double* A, int LDA, int& INFO) {
    check_args(UPLO, N, LDA, INFO, "F07FDZ/DPOTF2");
    if (N == 0) return;
    const bool upper = detail::option_letter(UPLO) == 'U';
    if (N > lu::PANEL) {
        if (upper)
            upper_by_row_blocks(N, A, LDA, INFO);
        else
            lower_by_column_blocks(N, A, LDA, INFO);
    } else {
        if (upper)
            upper_steps(N, A, LDA, INFO);
        else
            lower_steps(N, A, LDA, INFO);
    }
}

// F07FDF (DPOTRF): Cholesky factorization A = U'*U or A = L*L'; blocked in
// blocks of NB columns when the block size NB stored under "F07FDF" (F07ZAZ)
// exceeds 1, otherwise F07FDZ.
//   Arguments as F07FDZ; illegal ones are reported under "F07FDF/DPOTRF".
//   INFO   out: as F07FDZ; in the blocked path A(k, k) holds the value that
//          failed within its diagonal block.
void F07FDF(char UPLO, int N, double* a, int LDA, int& INFO) {
    check_args(UPLO, N, LDA, INFO, "F07FDF/DPOTRF");
    if (N == 0) return;
    const bool upper = detail::option_letter(UPLO) == 'U';
    int NB = 0;
    F07ZAZ(1, "F07FDF", NB, 0);
    if (NB <= 1) {
        F07FDZ(UPLO, N, a, LDA, INFO);
        return;
    }
    Mat A(a, LDA);
    for (long J = 1; J <= N; J += NB) {
        const int j = int(J);
        const int jb = int(N - J + 1 < NB ? N - J + 1 : NB);
        const int nr = N - j - jb + 1;  // columns (rows) after the block
        int iinfo = 0;
        if (upper) {
            F06YPF('U', 'T', jb, j - 1, -1.0, A.col(j), LDA, 1.0, A.at(j, j), LDA);
            F07FDZ('U', jb, A.at(j, j), LDA, iinfo);
            if (iinfo > 0) {
                INFO = iinfo + j - 1;
                return;
            }
            if (nr > 0) {
                F06YAF('T', 'N', jb, nr, j - 1, -1.0, A.col(j), LDA, A.col(j + jb), LDA, 1.0, A.at(j, j + jb),
                       LDA);
                F06YJF('L', 'U', 'T', 'N', jb, nr, 1.0, A.at(j, j), LDA, A.at(j, j + jb), LDA);
            }
        } else {
            F06YPF('L', 'N', jb, j - 1, -1.0, A.at(j, 1), LDA, 1.0, A.at(j, j), LDA);
            F07FDZ('L', jb, A.at(j, j), LDA, iinfo);
            if (iinfo > 0) {
                INFO = iinfo + j - 1;
                return;
            }
            if (nr > 0) {
                F06YAF('N', 'T', nr, jb, j - 1, -1.0, A.at(j + jb, 1), LDA, A.at(j, 1), LDA, 1.0,
                       A.at(j + jb, j), LDA);
                F06YJF('R', 'L', 'T', 'N', nr, jb, 1.0, A.at(j, j), LDA, A.at(j + jb, j), LDA);
            }
        }
    }
}

}  // namespace orven
