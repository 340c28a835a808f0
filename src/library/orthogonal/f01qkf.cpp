#include <algorithm>

#include "common.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"

namespace orven {

// F01QKF: overwrites the RQ factorization of F01QJF with the first NROWP
// rows of P' (NROWP by N, NROWP <= N); R and the reflectors are lost.
//   WHERET  "S": zeta_k in ZETA(k); "I": zeta_k in A(k, k).
//   A(LDA, N)          in: the factorization.  out: the rows of P'.
//   WORK(max(M, NROWP) - 1)  scratch.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("WHERET",
//           "M" if M < 0, "N" if N < M, "NROWP" if NROWP < 0 or NROWP > N,
//           "LDA" if LDA < max(M, NROWP); each reported).
void F01QKF(char WHERET, int M, int N, int NROWP, double* A, int LDA, const double* ZETA,
            double* WORK, int& IFAIL) {
    const char wheret = orth::up(WHERET);
    int nerr = 0;
    if (wheret != 'I' && wheret != 'S')
        P01ABW(std::string_view(&WHERET, 1), "WHERET", IFAIL, nerr, "F01QKF");
    if (M < 0) P01ABY(M, "M", IFAIL, nerr, "F01QKF");
    if (N < M) P01ABY(N, "N", IFAIL, nerr, "F01QKF");
    if (NROWP < 0 || NROWP > N) P01ABY(NROWP, "NROWP", IFAIL, nerr, "F01QKF");
    if (LDA < std::max(M, NROWP)) P01ABY(LDA, "LDA", IFAIL, nerr, "F01QKF");
    if (nerr > 0 || NROWP == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01QKF", 46);
        return;
    }
    const bool sep = wheret == 'S';
    Mat a(A, LDA);
    const int t = M < N ? M + 1 : M;
    const int nt = N - M;
    const int nx = NROWP - M;  // extra rows of (0 I), when positive
    if (M > 1) F06QHF('U', M - 1, M - 1, 0.0, 0.0, a.at(1, 2), LDA);
    if (nx > 0) {
        F06QHF('G', nx, M, 0.0, 0.0, a.at(M + 1, 1), LDA);
        F06QHF('G', nx, nt, 0.0, 1.0, a.at(M + 1, t), LDA);
    }
    for (int k = 1; k <= M; ++k) {
        const double zk = sep ? ZETA[k - 1] : a(k, k);
        if (zk > 0.0) {
            a(k, k) = zk;
            if (k > 1) {
                F06PAF('N', k - 1, k - 1, 1.0, A, LDA, a.at(k, 1), LDA, 0.0, WORK, 1);
                F06PAF('N', k - 1, nt, 1.0, a.at(1, t), LDA, a.at(k, t), LDA, 1.0, WORK, 1);
                F06PMF(k - 1, k, -1.0, WORK, 1, a.at(k, 1), LDA, A, LDA);
                F06PMF(k - 1, nt, -1.0, WORK, 1, a.at(k, t), LDA, a.at(1, t), LDA);
            }
            if (nx > 0) {
                double* w = WORK + (k - 1);
                F06PAF('N', nx, nt, 1.0, a.at(M + 1, t), LDA, a.at(k, t), LDA, 0.0, w, 1);
                F06PAF('N', nx, k - 1, 1.0, a.at(M + 1, 1), LDA, a.at(k, 1), LDA, 1.0, w, 1);
                F06PMF(nx, k, -1.0, w, 1, a.at(k, 1), LDA, a.at(M + 1, 1), LDA);
                F06PMF(nx, nt, -1.0, w, 1, a.at(k, t), LDA, a.at(M + 1, t), LDA);
            }
            F06EDF(k, -zk, a.at(k, 1), LDA);
            F06EDF(nt, -zk, a.at(k, t), LDA);
            a(k, k) = a(k, k) + 1.0;
        } else {
            a(k, k) = 1.0;
            F06FBF(k - 1, 0.0, a.at(k, 1), LDA);
            F06FBF(nt, 0.0, a.at(k, t), LDA);
        }
    }
    IFAIL = 0;
}

}  // namespace orven
