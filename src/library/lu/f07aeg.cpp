// Solve with the Crout LU factors: F07AEG.
#include "lu_common.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"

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
void F07AEG(char TRANS, int N, int NRHS, const double* A, int LDA, const double* RPIV, double* B,
            int LDB, int& INFO) {
    const char tr = option_letter(TRANS);
    const bool notran = tr == 'N';
    lu::check_solve(notran || tr == 'T' || tr == 'C', N, NRHS, LDA, LDB, 8, INFO, "F07AEG       ");
    if (N == 0 || NRHS == 0) return;
    // A pivot that names no row of B (or is not a number) would make the
    // interchanges reach outside B.
    for (int i = 0; i < N; ++i) {
        if (!lu::pivot_in_range(RPIV[i], N)) {
            INFO = -6;
            F06AAZ("F07AEG       ", 6);
        }
    }

    if (notran) {
        F07ADJ(NRHS, B, LDB, 1, N, RPIV, 1);
        F06YJF('L', 'L', 'N', 'N', N, NRHS, 1.0, A, LDA, B, LDB);
        F06YJF('L', 'U', 'N', 'U', N, NRHS, 1.0, A, LDA, B, LDB);
    } else {
        F06YJF('L', 'U', 'T', 'U', N, NRHS, 1.0, A, LDA, B, LDB);
        F06YJF('L', 'L', 'T', 'N', N, NRHS, 1.0, A, LDA, B, LDB);
        F07ADJ(NRHS, B, LDB, 1, N, RPIV, -1);
    }
}

}  // namespace orven
