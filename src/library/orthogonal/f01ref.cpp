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
// NCOLQ = 0 returns success at once, before any check.
void F01REF(char WHERET, int M, int N, int NCOLQ, Complex* A, int LDA, const Complex* THETA,
            Complex* WORK, int& IFAIL) {
    if (NCOLQ == 0) {
        IFAIL = 0;
        return;
    }
    const char wheret = orth::up(WHERET);
    int nerr = 0;
    if (wheret != 'I' && wheret != 'S')
        P01ABW(std::string_view(&WHERET, 1), "WHERET", IFAIL, nerr, "F01REF");
    if (M < N) P01ABY(M, "M", IFAIL, nerr, "F01REF");
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, "F01REF");
    if (NCOLQ < 0 || NCOLQ > M) P01ABY(NCOLQ, "NCOLQ", IFAIL, nerr, "F01REF");
    if (LDA < M) P01ABY(LDA, "LDA", IFAIL, nerr, "F01REF");
    if (nerr > 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01REF", 46);
        return;
    }
    orth::form_q(wheret == 'S', M, N, NCOLQ, A, LDA, THETA, WORK);
    IFAIL = 0;
}

}  // namespace orven
