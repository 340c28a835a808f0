// SPDX-License-Identifier: BSD-3-Clause
// Solve with the Cholesky factor: F07FEF (DPOTRS).
#include "lu_common.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"

namespace orven {

// F07FEF (DPOTRS): solves A*X = B with the Cholesky factor of F07FDF:
// U'*(U*X) = B for UPLO = "U", L*(L'*X) = B for UPLO = "L".
//   UPLO   "U" or "L" (either case), as given to F07FDF.
//   N      order of A (>= 0).
//   NRHS   number of right-hand sides (>= 0).
//   A      the factor in its UPLO triangle.
//   LDA    leading dimension of A (>= max(1, N)).
//   B      in: the right-hand sides.  out: the solutions.
//   LDB    leading dimension of B (>= max(1, N)).
//   INFO   out: 0; -1, -2, -3, -5, -7 for an illegal UPLO, N, NRHS, LDA, LDB
//          (F06AAZ, hard failure).
void F07FEF(char UPLO, int N, int NRHS, const double* A, int LDA, double* B, int LDB, int& INFO) {
    const char ul = detail::option_letter(UPLO);
    lu::check_solve(ul == 'U' || ul == 'L', N, NRHS, LDA, LDB, 7, INFO, "F07FEF/DPOTRS");
    if (N == 0 || NRHS == 0) return;

    // First the factor that stands on the left of the product, then the other.
    const char first = ul == 'U' ? 'T' : 'N';
    const char second = ul == 'U' ? 'N' : 'T';
    F06YJF('L', ul, first, 'N', N, NRHS, 1.0, A, LDA, B, LDB);
    F06YJF('L', ul, second, 'N', N, NRHS, 1.0, A, LDA, B, LDB);
}

}  // namespace orven
