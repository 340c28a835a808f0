#include <algorithm>

#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"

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
    // Q' B = H_N ... H_1 B: the reflectors in increasing order.
    orth::apply_q(trans != 'N', wheret == 'S', M, N, A, LDA, ZETA, NCOLB, B, LDB, WORK);
    IFAIL = 0;
}

}  // namespace orven
