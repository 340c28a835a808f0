// SPDX-License-Identifier: BSD-3-Clause
// Dense linear equations (chapter F04): A*x = b for a general real matrix
// by Crout factorization, with and without iterative refinement, for a
// symmetric positive-definite matrix by Cholesky factorization with
// iterative refinement, and A*X = B for a general complex matrix by Crout
// factorization.  The refinement forms every residual b - A*x in
// double length (X03AAF) and rounds it once, which is what lets it correct
// the solution up to full working precision.
//
//  - F04ARF: Crout factorization with scaled pivoting (F07ADG), one solve.
//  - F04ATF: the same on a copy of A, then refinement (F04AHF, corrections
//    by F04AJF).
//  - F04ASF: Cholesky (F07FDF) in the lower triangle under the matrix held in
//    the upper one, then refinement (F04AFF, corrections by F04AGF).
//  - F04ADF: complex Crout factorization with scaled pivoting (F07ARG), one
//    solve for several right-hand sides.
//
// The user-callable routines follow the IFAIL convention and write their
// own message record (80 characters) before the summary line.
#pragma once

#include "orven/complex.hpp"

namespace orven {

// ---------------------------------------------------------------- general

// F04ARF: solves A*x = b by Crout factorization with scaled pivoting.
//   A      in: the N by N matrix.  out: its Crout factors (F07ADG).
//   IA     leading dimension of A.
//   B      the right-hand side (N values), unchanged.
//   N      order (N = 0: nothing is done).
//   C      out: the solution (a copy of B after code 1).
//   WK     out: the pivot rows as reals (N values).
//   IFAIL  failure mode in; out 0 or
//     1  A is approximately singular (a zero row, or no pivot of at least
//        8*eps relative to its row norm);
//     2  N < 0, or IA < max(1, N).
void F04ARF(double* A, int IA, const double* B, int N, double* C, double* WK, int& IFAIL);

// F04ATF: solves A*x = b by Crout factorization of a copy of A and
// iterative refinement with double-length residuals.
//   A      the N by N matrix, unchanged.          IA   its leading dimension.
//   B      the right-hand side, unchanged.        N    order.
//   C      out: the solution (unchanged after code 1; the last iterate after
//          code 2).
//   AA     out: the Crout factors of A.           IAA  its leading dimension.
//   WK1    out: the pivot rows as reals (N values).
//   WK2    workspace, N values.
//   IFAIL  failure mode in; out 0 or
//     1  A is approximately singular;
//     2  A is too ill-conditioned: the refinement stopped halving its
//        correction before the correction fell to 2*eps relative size;
//     3  N < 0, IA < max(1, N) or IAA < max(1, N).
void F04ATF(const double* A, int IA, const double* B, int N, double* C, double* AA, int IAA, double* WK1,
            double* WK2, int& IFAIL);

// F04AHF: iterative refinement of the solutions of A*X = B for NRHS
// right-hand sides, from X = 0.  Each step solves for the correction with
// the Crout factors (AA, RPIV from F07ADG), adds it, and forms the new
// residuals in double length.  The solutions are accepted when every
// column's last correction is at most 2*EPS times its largest element; a
// step whose largest relative correction is not at most half the previous
// one ends the refinement with code 1.  Nothing is checked.
//   A, IA      the matrix.          AA, IAA, RPIV  its Crout factors.
//   B, IB      the right-hand sides (N by NRHS), unchanged.
//   EPS        the relative precision sought.
//   X, IX      out: the solutions (the last iterates after code 1).
//   R, IR      workspace, N by NRHS (the last corrections on return).
//   ITER       out: the number of corrections computed.
//   IFAIL      failure mode in; out 0, or 1 through P01ABF under "F04AHF"
//              (no records).
// A correction or solution that is not finite counts as one that failed
// to halve: such a run ends with code 1, never with an accepted solution.
void F04AHF(int N, int NRHS, const double* A, int IA, const double* AA, int IAA, const double* RPIV,
            const double* B, int IB, double EPS, double* X, int IX, double* R, int IR, int& ITER, int& IFAIL);

// F04AJF: overwrites the N by NRHS matrix B with the solutions of A*X = B,
// with the Crout factors (AA, RPIV) of F07ADG: the interchanges, then L
// (with its diagonal) and U (unit diagonal) column by column.  Nothing is
// checked.
void F04AJF(int N, int NRHS, const double* AA, int IAA, const double* RPIV, double* B, int IB);

// ---------------------------------------------------------------- symmetric

// F04ASF: solves A*x = b for a symmetric positive-definite A by Cholesky
// factorization and iterative refinement with double-length residuals.
//   A      in: the matrix in the upper triangle and diagonal (the strictly
//          lower triangle is not read).  out: the upper triangle and the
//          diagonal unchanged, L below the diagonal.
//   IA     leading dimension of A.
//   B      the right-hand side, unchanged.        N    order.
//   C      out: the solution (unchanged after code 1; the last iterate after
//          code 2).
//   WK1    out: 1/L(i, i), i = 1..N, after a successful factorization.
//   WK2    workspace, N values.
//   IFAIL  failure mode in; out 0 or
//     1  A is not positive definite;
//     2  A is too ill-conditioned: iterative refinement fails to improve
//        the solution;
//     3  N < 0, or IA < max(1, N).
void F04ASF(double* A, int IA, const double* B, int N, double* C, double* WK1, double* WK2, int& IFAIL);

// F04AFF: iterative refinement as F04AHF for a symmetric positive-definite
// matrix whose upper triangle and diagonal hold the matrix, the strictly
// lower triangle holds L and WK1 holds 1/L(i, i) (as F04ASF leaves them);
// corrections by F04AGF, residuals from the upper triangle.  Error code 1
// under "F04AFF".
void F04AFF(int N, int NRHS, double* A, int IA, double* WK1, const double* B, int IB, double EPS, double* X,
            int IX, double* R, int IR, int& ITER, int& IFAIL);

// F04AGF: X := the solutions of L*L'*X = B (N by NRHS; X may be B itself),
// with A and WK1 as F04AFF takes them: L's diagonal is swapped into A for
// the solves and back out afterwards.  Nothing is checked.
void F04AGF(int N, int NRHS, double* A, int IA, double* WK1, const double* B, int IB, double* X, int IX);

// ---------------------------------------------------------------- complex

// F04ADF: solves A*X = B for a complex N by N matrix A and M right-hand
// sides by Crout factorization with scaled pivoting (F07ARG) and one solve
// (F07ASG); no refinement.
//   A      in: the matrix.  out: its Crout factors (partly factorized after
//          code 1).
//   IA     leading dimension of A.
//   B      the right-hand sides, N by M, unchanged.    IB  its leading dimension.
//   N      order (N = 0: nothing is read).
//   M      number of right-hand sides (M = 0: A is still factorized).
//   C      out: the solutions, N by M (a copy of B after code 1).
//   IC     leading dimension of C.
//   WK     out: the pivot rows as reals (N values).
//   IFAIL  failure mode in; out 0 or
//     1  A is approximately singular: a zero row, or a step whose
//        candidate pivots are all exactly zero;
//     2  N < 0, M < 0, IA < max(1, N), IB < max(1, N) or IC < max(1, N)
//        (the first that holds is reported).
void F04ADF(Complex* A, int IA, const Complex* B, int IB, int N, int M, Complex* C, int IC, double* WK,
            int& IFAIL);

}  // namespace orven
