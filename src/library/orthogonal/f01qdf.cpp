#include <algorithm>

#include "common.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "panels.hpp"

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
void F01QDF(char TRANS, char WHERET, int M, int N, double* A, int LDA, const double* ZETA,
            int NCOLB, double* B, int LDB, double* WORK, int& IFAIL) {
    const char trans = orth::up(TRANS), wheret = orth::up(WHERET);
    int nerr = 0;
    if (trans != 'N' && trans != 'T' && trans != 'C')
        P01ABW(std::string_view(&TRANS, 1), "TRANS", IFAIL, nerr, "F01QDF");
    if (wheret != 'I' && wheret != 'S')
        P01ABW(std::string_view(&WHERET, 1), "WHERET", IFAIL, nerr, "F01QDF");
    if (M < N) P01ABY(M, "M", IFAIL, nerr, "F01QDF");
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, "F01QDF");
    if (LDA < M) P01ABY(LDA, "LDA", IFAIL, nerr, "F01QDF");
    if (NCOLB < 0) P01ABY(NCOLB, "NCOLB", IFAIL, nerr, "F01QDF");
    if (LDB < M) P01ABY(LDB, "LDB", IFAIL, nerr, "F01QDF");
    if (nerr > 0 || std::min(NCOLB, N) == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01QDF", 46);
        return;
    }
    const bool sep = wheret == 'S';
    const bool forward = trans != 'N';  // Q' B = H_N ... H_1 B
    if (!orth::apply_q_panels(forward, sep, M, N, A, LDA, ZETA, NCOLB, B, LDB)) {
        // The diagonal of A is lent to zeta_k during each kernel pair and
        // restored at once; the caller's A is otherwise read only.
        Mat a(A, LDA);
        for (int step = 1; step <= N; ++step) {
            const int k = forward ? step : N + 1 - step;
            const double zk = sep ? ZETA[k - 1] : a(k, k);
            if (!(zk > 0.0)) continue;
            const double kept = a(k, k);
            a(k, k) = zk;
            F06PAF('T', M - k + 1, NCOLB, 1.0, B + (k - 1), LDB, a.at(k, k), 1, 0.0, WORK, 1);
            F06PMF(M - k + 1, NCOLB, -1.0, a.at(k, k), 1, WORK, 1, B + (k - 1), LDB);
            a(k, k) = kept;
        }
    }
    IFAIL = 0;
}

}  // namespace orven
