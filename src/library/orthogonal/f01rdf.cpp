// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>

#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"

namespace orven {

// F01RDF: B := Q*B (TRANS "N") or Q^H*B ("C") for the Q of a QR
// factorization left by F01RCF, B being complex M by NCOLB.
//   WHERET  "S": theta_k in THETA(k); "I": theta_k in A(k, k).
//   A(LDA, N), THETA  the factorization; A(k, k) holds Re theta_k for a
//                     moment during step k and is then restored.
//   B(LDB, NCOLB)     in: B.  out: the product.
//   WORK(NCOLB)       scratch.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("TRANS",
//           "WHERET", "M" if M < N, "N" if N < 0, "LDA" if LDA < M,
//           "NCOLB" if NCOLB < 0, "LDB" if LDB < M; each reported).
// min(N, NCOLB) = 0 returns success at once, before any check (F01QDF
// checks first: see checks.cpp).  A phase theta_k multiplies row k of B by
// theta_k ("C") or its conjugate ("N").
void F01RDF(char TRANS, char WHERET, int M, int N, Complex* A, int LDA, const Complex* THETA, int NCOLB,
            Complex* B, int LDB, Complex* WORK, int& IFAIL) {
    if (std::min(N, NCOLB) == 0) {
        IFAIL = 0;
        return;
    }
    const char trans = detail::option_letter(TRANS), wheret = detail::option_letter(WHERET);
    const int nerr = orth::report(
        f01rdf_check(
            {.TRANS = TRANS, .WHERET = WHERET, .M = M, .N = N, .LDA = LDA, .NCOLB = NCOLB, .LDB = LDB}),
        IFAIL, "F01RDF");
    if (nerr > 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01RDF", 46);
        return;
    }
    // Q^H B: the reflectors in increasing order, each with its weight.
    orth::apply_q(trans == 'C', wheret == 'S', M, N, A, LDA, THETA, NCOLB, B, LDB, WORK);
    IFAIL = 0;
}

}  // namespace orven
