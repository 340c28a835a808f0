// SPDX-License-Identifier: BSD-3-Clause
// Crout LU factorization with scaled pivoting of a complex matrix: F07ARG
// (driver with the row scaling, blocked when asked), F07ARH (unblocked step)
// and F07ARJ (row interchanges from pivots held as reals).  The logic is
// that of the real twins F07ADG, F07ADH, F07ADJ (crout.hpp); a complex step
// measures its candidates by their moduli and has no relative threshold.
#include "crout.hpp"
#include "orven/lu.hpp"
#include "orven/detail/lu.hpp"

namespace orven {

// F07ARH: Crout LU factorization P*A = L*U of the complex M by N matrix A
// with scaled pivoting, one column at a time; L carries the diagonal, U has
// a unit diagonal.
//   M, N   order of A (>= 0).
//   A      in: the matrix.  out: L on and below the diagonal, U above it.
//   LDA    leading dimension of A (>= max(1, M)).
//   RPIV   in: RPIV(i) = 1 / (2-norm of row i of the original matrix),
//          i = 1..M.  out: RPIV(j) = pivot row of step j (as a real) for the
//          steps done; the later entries hold the unused scale factors.
//   INFO   out: 0; j > 0 when at step j every candidate is exactly zero
//          (the elimination stops there); -1, -2, -4 for an illegal M, N,
//          LDA (F06AAZ, hard failure).
// Step j takes the first row whose modulus times its scale factor is
// largest, the modulus formed as max(|re|, |im|)*sqrt(1 + (min/max)^2) so
// that no square overflows.  A large matrix is eliminated in panels of
// columns with the same result to the last bit (see lu::crout_by_panels).
void F07ARH(int M, int N, Complex* A, int LDA, double* RPIV, int& INFO) {
    lu::crout_step(M, N, A, LDA, RPIV, INFO);
}

// F07ARG: Crout LU factorization P*A = L*U of the complex M by N matrix A
// with pivoting scaled by the 2-norms of the rows (used by F04ADF).
// Blocked in panels of NB columns when the block size NB stored under
// "F07ARG" is 2 or more, otherwise F07ARH.
//   M, N, A, LDA as F07ARH.
//   RPIV   out: the pivot rows of the steps as reals (M entries).
//   INFO   out: 0; i > 0 when row i of A is zero (A unchanged) or, as in
//          F07ARH, when every candidate of step i is zero (A then partly
//          processed; the blocked path leaves the panel that failed as it
//          stands); -1, -2, -4 for an illegal M, N, LDA (F06AAZ).
void F07ARG(int M, int N, Complex* A, int LDA, double* RPIV, int& INFO) {
    lu::crout_factor(M, N, A, LDA, RPIV, INFO);
}

// F07ARJ: as F07ADJ on complex rows: the interchanges RPIV(K1..K2) (reals
// read as their nearest integers) applied to the N columns of A, undone for
// INCX < 0.  Nothing is checked: the pivots must be rows of A.
void F07ARJ(int N, Complex* A, int LDA, int K1, int K2, const double* RPIV, int INCX) {
    lu::crout_interchange(N, A, LDA, K1, K2, RPIV, INCX);
}

}  // namespace orven
