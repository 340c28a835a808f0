// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>

#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"

namespace orven {

// F01QDF: B := Q*B (TRANS "N") or Q'*B ("T" or "C") for the Q of a QR
// factorization left by F01QCF, B being M by NCOLB.
//   WHERET  "S": zeta_k in ZETA(k); "I": zeta_k in A(k, k).
//   A(LDA, N), ZETA   the factorization; A(k, k) holds zeta_k for a moment
//                     during step k and is then restored.
//   B(LDB, NCOLB)     in: B.  out: the product.
//   WORK(NCOLB)       scratch.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("TRANS",
//           "WHERET", "M" if M < N, "N" if N < 0, "LDA" if LDA < M,
//           "NCOLB" if NCOLB < 0, "LDB" if LDB < M; each reported).
// A reflector with zeta_k <= 0 is skipped.
void F01QDF(char TRANS, char WHERET, int M, int N, double* A, int LDA, const double* ZETA, int NCOLB,
            double* B, int LDB, double* WORK, int& IFAIL) {
    const char trans = detail::option_letter(TRANS), wheret = detail::option_letter(WHERET);
    const int nerr = orth::report(
        f01qdf_check(
            {.TRANS = TRANS, .WHERET = WHERET, .M = M, .N = N, .LDA = LDA, .NCOLB = NCOLB, .LDB = LDB}),
        IFAIL, "F01QDF");
    // Nothing to do (min(N, NCOLB) = 0) returns once the arguments are checked.
    if (nerr > 0 || std::min(NCOLB, N) == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01QDF", 46);
        return;
    }
    // Q' B = H_N ... H_1 B: the reflectors in increasing order.
    orth::apply_q(trans != 'N', wheret == 'S', M, N, A, LDA, ZETA, NCOLB, B, LDB, WORK);
    IFAIL = 0;
}

}  // namespace orven
