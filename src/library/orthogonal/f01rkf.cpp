// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>

#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"

namespace orven {

// F01RKF: overwrites the RQ factorization of F01RJF with the first NROWP
// rows of P^H (complex NROWP by N, NROWP <= N); R and the reflectors are
// lost.
//   WHERET  "S": theta_k in THETA(k); "I": theta_k in A(k, k).
//   A(LDA, N)                in: the factorization.  out: the rows of P^H.
//   WORK(max(M, NROWP) - 1)  scratch.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("WHERET",
//           "M" if M < 0, "N" if N < M, "NROWP" if NROWP < 0 or NROWP > N,
//           "LDA" if LDA < max(M, NROWP); each reported).
void F01RKF(char WHERET, int M, int N, int NROWP, Complex* A, int LDA, const Complex* THETA, Complex* WORK,
            int& IFAIL) {
    orth::form_p_checked("F01RKF", f01rkf_check, WHERET, M, N, NROWP, A, LDA, THETA, WORK, IFAIL);
}

}  // namespace orven
