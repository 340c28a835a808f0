// SPDX-License-Identifier: BSD-3-Clause
// Solve with the complex Crout LU factors: F07ASG (the logic of F07AEG,
// crout.hpp).
#include "crout.hpp"
#include "orven/lu.hpp"
#include "orven/detail/lu.hpp"

namespace orven {

// F07ASG: solves A*X = B (TRANS = "N"), A'*X = B ("T") or A^H*X = B ("C")
// for X, with the complex Crout factors P*A = L*U of F07ARG (L carries the
// diagonal, U has a unit diagonal).
//   TRANS  "N", "T" or "C" (either case); the letter is passed on to the
//          triangular solves.
//   N      order of A (>= 0).
//   NRHS   number of right-hand sides (>= 0).
//   A      the factors from F07ARG.
//   LDA    leading dimension of A (>= max(1, N)).
//   RPIV   the pivot rows from F07ARG as reals, each rounding to 1..N.
//   B      in: the right-hand sides.  out: the solutions.
//   LDB    leading dimension of B (>= max(1, N)).
//   INFO   out: 0; -1, -2, -3, -5, -8 for an illegal TRANS, N, NRHS, LDA,
//          LDB, and -6 when a pivot does not round to a row in 1..N
//          (reported through F06AAZ, hard failure).
void F07ASG(char TRANS, int N, int NRHS, const Complex* A, int LDA, const double* RPIV, Complex* B, int LDB,
            int& INFO) {
    lu::crout_solve(TRANS, N, NRHS, A, LDA, RPIV, B, LDB, INFO);
}

}  // namespace orven
