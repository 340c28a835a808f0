// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>

#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"

namespace orven {

// F01REF: overwrites the QR factorization of F01RCF with the first NCOLQ
// columns of Q (complex M by NCOLQ, NCOLQ <= M); R and the reflectors are
// lost.
//   WHERET  "S": theta_k in THETA(k); "I": theta_k in A(k, k).
//   A(LDA, max(N, NCOLQ))  in: the factorization.  out: the columns of Q.
//   WORK(NCOLQ - 1)        scratch.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("WHERET",
//           "M" if M < N, "N" if N < 0, "NCOLQ" if NCOLQ < 0 or NCOLQ > M,
//           "LDA" if LDA < M; each reported).
// NCOLQ = 0 returns success at once, before any check (F01QEF checks
// first: see checks.cpp).
void F01REF(char WHERET, int M, int N, int NCOLQ, Complex* A, int LDA, const Complex* THETA, Complex* WORK,
            int& IFAIL) {
    if (NCOLQ == 0) {
        IFAIL = 0;
        return;
    }
    const int nerr = orth::report(
        f01ref_check({.WHERET = WHERET, .M = M, .N = N, .NCOLQ = NCOLQ, .LDA = LDA}), IFAIL, "F01REF");
    if (nerr > 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01REF", 46);
        return;
    }
    orth::form_q(detail::option_letter(WHERET) == 'S', M, N, NCOLQ, A, LDA, THETA, WORK);
    IFAIL = 0;
}

}  // namespace orven
