// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>

#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"

namespace orven {

// F01QKF: overwrites the RQ factorization of F01QJF with the first NROWP
// rows of P' (NROWP by N, NROWP <= N); R and the reflectors are lost.
//   WHERET  "S": zeta_k in ZETA(k); "I": zeta_k in A(k, k).
//   A(LDA, N)          in: the factorization.  out: the rows of P'.
//   WORK(max(M, NROWP) - 1)  scratch.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("WHERET",
//           "M" if M < 0, "N" if N < M, "NROWP" if NROWP < 0 or NROWP > N,
//           "LDA" if LDA < max(M, NROWP); each reported).
void F01QKF(char WHERET, int M, int N, int NROWP, double* A, int LDA, const double* ZETA, double* WORK,
            int& IFAIL) {
    orth::form_p_checked("F01QKF", f01qkf_check, WHERET, M, N, NROWP, A, LDA, ZETA, WORK, IFAIL);
}

}  // namespace orven
