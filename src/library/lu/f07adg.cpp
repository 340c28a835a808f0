// SPDX-License-Identifier: BSD-3-Clause
// Crout LU factorization with scaled pivoting of a real matrix: F07ADG
// (driver with the row scaling, blocked when asked), F07ADH (unblocked step)
// and F07ADJ (row interchanges from pivots held as reals).  The logic is
// that of the complex twins F07ARG, F07ARH, F07ARJ (crout.hpp).
#include "crout.hpp"
#include "orven/lu.hpp"
#include "orven/detail/lu.hpp"

namespace orven {

// F07ADH: Crout LU factorization P*A = L*U of the M by N matrix A with
// scaled pivoting, one column at a time; L carries the diagonal, U has a
// unit diagonal.
//   M, N   order of A (>= 0).
//   A      in: the matrix.  out: L on and below the diagonal, U above it.
//   LDA    leading dimension of A (>= max(1, M)).
//   RPIV   in: RPIV(i) = 1 / (2-norm of row i of the original matrix),
//          i = 1..M.  out: RPIV(j) = pivot row of step j (as a real) for the
//          steps done; the later entries hold the unused scale factors.
//   INFO   out: 0; j > 0 when at step j every candidate is smaller than
//          8*eps times the norm of its row (the elimination stops there);
//          -1, -2, -4 for an illegal M, N, LDA (F06AAZ, hard failure).
// A large matrix is eliminated in panels of columns with the same result to
// the last bit (see lu::crout_by_panels).
void F07ADH(int M, int N, double* A, int LDA, double* RPIV, int& INFO) {
    lu::crout_step(M, N, A, LDA, RPIV, INFO);
}

// F07ADG: Crout LU factorization P*A = L*U of the M by N matrix A with
// pivoting scaled by the 2-norms of the rows (used by the general solvers).
// Blocked in panels of NB columns when the block size NB stored under
// "F07ADG" (the row of "F07ADF") is 2 or more, otherwise F07ADH.
//   M, N, A, LDA as F07ADH.
//   RPIV   out: the pivot rows of the steps as reals (M entries).
//   INFO   out: 0; i > 0 when row i of A is zero (A unchanged) or, as in
//          F07ADH, when step i finds no acceptable pivot (A then partly
//          processed; the blocked path leaves the panel that failed as it
//          stands); -1, -2, -4 for an illegal M, N, LDA (F06AAZ).
void F07ADG(int M, int N, double* A, int LDA, double* RPIV, int& INFO) {
    lu::crout_factor(M, N, A, LDA, RPIV, INFO);
}

// F07ADJ: as F07ADY, with the pivots held as reals in RPIV and read as their
// nearest integers.  Nothing is checked: the pivots must be rows of A.
void F07ADJ(int N, double* A, int LDA, int K1, int K2, const double* RPIV, int INCX) {
    lu::crout_interchange(N, A, LDA, K1, K2, RPIV, INCX);
}

}  // namespace orven
