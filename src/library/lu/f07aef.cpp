// SPDX-License-Identifier: BSD-3-Clause
// Solve with the standard LU factors: F07AEF (DGETRS).
#include "lu_common.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/detail/kernels.hpp"
#include "orven/detail/lu.hpp"

namespace orven {

// F07AEF (DGETRS): solves A*X = B (TRANS = "N") or A'*X = B (TRANS = "T" or
// "C") for X, with the factors P*A = L*U of F07ADF.
//   TRANS  "N", "T" or "C" (either case).
//   N      order of A (>= 0).
//   NRHS   number of right-hand sides (>= 0).
//   A      the factors L and U from F07ADF.
//   LDA    leading dimension of A (>= max(1, N)).
//   IPIV   the pivot indices from F07ADF, each in 1..N.
//   B      in: the right-hand sides.  out: the solutions.
//   LDB    leading dimension of B (>= max(1, N)).
//   INFO   out: 0; -1, -2, -3, -5, -8 for an illegal TRANS, N, NRHS, LDA,
//          LDB, and -6 when a pivot index lies outside 1..N (reported
//          through F06AAZ, hard failure).  A zero diagonal of U is not
//          tested for.
void F07AEF(char TRANS, int N, int NRHS, const double* A, int LDA, const int* IPIV, double* B, int LDB,
            int& INFO) {
    const char tr = detail::option_letter(TRANS);
    const bool notran = tr == 'N';
    lu::check_solve(notran || tr == 'T' || tr == 'C', N, NRHS, LDA, LDB, 8, INFO, "F07AEF/DGETRS");
    if (N == 0 || NRHS == 0) return;
    // The pivots may come from the caller rather than from F07ADF: one
    // outside the rows of B would make the interchanges reach outside it.
    for (int i = 0; i < N; ++i) {
        if (IPIV[i] < 1 || IPIV[i] > N) {
            INFO = -6;
            F06AAZ("F07AEF/DGETRS", 6);
        }
    }

    if (notran) {
        F07ADY(NRHS, B, LDB, 1, N, IPIV, 1);
        F06YJF('L', 'L', 'N', 'U', N, NRHS, 1.0, A, LDA, B, LDB);
        F06YJF('L', 'U', 'N', 'N', N, NRHS, 1.0, A, LDA, B, LDB);
    } else {
        F06YJF('L', 'U', 'T', 'N', N, NRHS, 1.0, A, LDA, B, LDB);
        F06YJF('L', 'L', 'T', 'U', N, NRHS, 1.0, A, LDA, B, LDB);
        F07ADY(NRHS, B, LDB, 1, N, IPIV, -1);
    }
}

}  // namespace orven
