// SPDX-License-Identifier: BSD-3-Clause
// Solve with the real Crout LU factors: F07AEG (the logic of F07ASG,
// crout.hpp).
#include "crout.hpp"
#include "orven/lu.hpp"
#include "orven/detail/lu.hpp"

namespace orven {

// F07AEG: solves A*X = B (TRANS = "N") or A'*X = B (TRANS = "T" or "C") for
// X, with the Crout factors P*A = L*U of F07ADG (L carries the diagonal, U
// has a unit diagonal).
//   TRANS  "N", "T" or "C" (either case).
//   N      order of A (>= 0).
//   NRHS   number of right-hand sides (>= 0).
//   A      the factors from F07ADG.
//   LDA    leading dimension of A (>= max(1, N)).
//   RPIV   the pivot rows from F07ADG as reals, each rounding to 1..N.
//   B      in: the right-hand sides.  out: the solutions.
//   LDB    leading dimension of B (>= max(1, N)).
//   INFO   out: 0; -1, -2, -3, -5, -8 for an illegal TRANS, N, NRHS, LDA,
//          LDB, and -6 when a pivot does not round to a row in 1..N
//          (reported through F06AAZ, hard failure).
void F07AEG(char TRANS, int N, int NRHS, const double* A, int LDA, const double* RPIV, double* B, int LDB,
            int& INFO) {
    lu::crout_solve(TRANS, N, NRHS, A, LDA, RPIV, B, LDB, INFO);
}

}  // namespace orven
