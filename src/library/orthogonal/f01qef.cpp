// SPDX-License-Identifier: BSD-3-Clause
#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"

namespace orven {

// F01QEF: overwrites the QR factorization of F01QCF with the first NCOLQ
// columns of Q (M by NCOLQ, NCOLQ <= M); R and the reflectors are lost.
//   WHERET  "S": zeta_k in ZETA(k); "I": zeta_k in A(k, k).
//   A(LDA, max(N, NCOLQ))  in: the factorization.  out: the columns of Q.
//   WORK(NCOLQ - 1)        scratch.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("WHERET",
//           "M" if M < N, "N" if N < 0, "NCOLQ" if NCOLQ < 0 or NCOLQ > M,
//           "LDA" if LDA < M; each reported).
void F01QEF(char WHERET, int M, int N, int NCOLQ, double* A, int LDA, const double* ZETA, double* WORK,
            int& IFAIL) {
    const int nerr = orth::report(
        f01qef_check({.WHERET = WHERET, .M = M, .N = N, .NCOLQ = NCOLQ, .LDA = LDA}), IFAIL, "F01QEF");
    // Nothing to do (NCOLQ = 0) returns once the arguments are checked.
    if (nerr > 0 || NCOLQ == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01QEF", 46);
        return;
    }
    orth::form_q(detail::option_letter(WHERET) == 'S', M, N, NCOLQ, A, LDA, ZETA, WORK);
    IFAIL = 0;
}

}  // namespace orven
