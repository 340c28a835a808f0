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
void F01RKF(char WHERET, int M, int N, int NROWP, Complex* A, int LDA, const Complex* THETA,
            Complex* WORK, int& IFAIL) {
    const char wheret = orth::up(WHERET);
    int nerr = 0;
    if (wheret != 'I' && wheret != 'S')
        P01ABW(std::string_view(&WHERET, 1), "WHERET", IFAIL, nerr, "F01RKF");
    if (M < 0) P01ABY(M, "M", IFAIL, nerr, "F01RKF");
    if (N < M) P01ABY(N, "N", IFAIL, nerr, "F01RKF");
    if (NROWP < 0 || NROWP > N) P01ABY(NROWP, "NROWP", IFAIL, nerr, "F01RKF");
    if (LDA < std::max(M, NROWP)) P01ABY(LDA, "LDA", IFAIL, nerr, "F01RKF");
    if (nerr > 0 || NROWP == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01RKF", 46);
        return;
    }
    orth::form_p(wheret == 'S', M, N, NROWP, A, LDA, THETA, WORK);
    IFAIL = 0;
}

}  // namespace orven
