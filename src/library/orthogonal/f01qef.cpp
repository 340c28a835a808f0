#include <algorithm>

#include "common.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "panels.hpp"

namespace orven {

// F01QEF: overwrites the QR factorization of F01QCF with the first NCOLQ
// columns of Q (M by NCOLQ, NCOLQ <= M); R and the reflectors are lost.
//   WHERET  "S": zeta_k in ZETA(k); "I": zeta_k in A(k, k).
//   A(LDA, max(N, NCOLQ))  in: the factorization.  out: the columns of Q.
//   WORK(NCOLQ - 1)        scratch.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("WHERET",
//           "M" if M < N, "N" if N < 0, "NCOLQ" if NCOLQ < 0 or NCOLQ > M,
//           "LDA" if LDA < M; each reported).
void F01QEF(char WHERET, int M, int N, int NCOLQ, double* A, int LDA, const double* ZETA,
            double* WORK, int& IFAIL) {
    const char wheret = orth::up(WHERET);
    int nerr = 0;
    if (wheret != 'I' && wheret != 'S')
        P01ABW(std::string_view(&WHERET, 1), "WHERET", IFAIL, nerr, "F01QEF");
    if (M < N) P01ABY(M, "M", IFAIL, nerr, "F01QEF");
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, "F01QEF");
    if (NCOLQ < 0 || NCOLQ > M) P01ABY(NCOLQ, "NCOLQ", IFAIL, nerr, "F01QEF");
    if (LDA < M) P01ABY(LDA, "LDA", IFAIL, nerr, "F01QEF");
    if (nerr > 0 || NCOLQ == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01QEF", 46);
        return;
    }
    const bool sep = wheret == 'S';
    const int K = std::min(N, NCOLQ);
    Mat a(A, LDA);
    // The reflectors' zetas are read before the diagonal is overwritten.
    if (!orth::form_q_panels(sep, M, N, NCOLQ, A, LDA, ZETA)) {
        if (K > 1) F06QHF('U', K - 1, K - 1, 0.0, 0.0, a.at(1, 2), LDA);
        if (NCOLQ > N) {
            F06QHF('G', N, NCOLQ - N, 0.0, 0.0, a.at(1, N + 1), LDA);
            F06QHF('G', M - N, NCOLQ - N, 0.0, 1.0, a.at(N + 1, N + 1), LDA);
        }
        for (int k = K; k >= 1; --k) {
            const double zk = sep ? ZETA[k - 1] : a(k, k);
            if (zk > 0.0) {
                a(k, k) = zk;
                if (k < M && NCOLQ - k > 0) {
                    F06PAF('T', M - k + 1, NCOLQ - k, 1.0, a.at(k, k + 1), LDA, a.at(k, k), 1, 0.0,
                           WORK, 1);
                    F06PMF(M - k + 1, NCOLQ - k, -1.0, a.at(k, k), 1, WORK, 1, a.at(k, k + 1), LDA);
                }
                F06EDF(M - k + 1, -zk, a.at(k, k), 1);
                a(k, k) = a(k, k) + 1.0;
            } else {
                a(k, k) = 1.0;
                if (k < M) F06FBF(M - k, 0.0, a.at(k + 1, k), 1);
            }
        }
    }
    IFAIL = 0;
}

}  // namespace orven
