#include <algorithm>

#include "common.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "panels.hpp"

namespace orven {

// F01QCF: QR factorization A = Q (R; 0) of the real M by N matrix A,
// M >= N, by Householder reflectors H_k = I - u_k*u_k', Q = H_1 ... H_N.
//   A(LDA, N)  in: the matrix.  out: R in the upper triangle; below the
//              diagonal of column k the vector z_k of u_k = (zeta_k; z_k),
//              which acts on rows k..M.
//   ZETA(N)    out: zeta_k (0 for no reflector; 1 <= zeta_k <= sqrt(2)
//              otherwise); ZETA(N) = 0 when M = N.  ZETA(k+1..N) is scratch
//              while column k is processed.
//   IFAIL      failure mode in; out 0, or -1 for invalid arguments ("M" if
//              M < N, "N" if N < 0, "LDA" if LDA < M; each reported).
void F01QCF(int M, int N, double* A, int LDA, double* ZETA, int& IFAIL) {
    int nerr = 0;
    if (M < N) P01ABY(M, "M", IFAIL, nerr, "F01QCF");
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, "F01QCF");
    if (LDA < M) P01ABY(LDA, "LDA", IFAIL, nerr, "F01QCF");
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01QCF", 46);
        return;
    }
    if (!orth::qr_panels(M, N, A, LDA, ZETA)) {
        Mat a(A, LDA);
        Vec zeta(ZETA);
        for (int k = 1, kend = std::min(M - 1, N); k <= kend; ++k) {
            F06FRF(M - k, a(k, k), a.at(k + 1, k), 1, 0.0, zeta(k));
            if (zeta(k) > 0.0 && k < N) {
                // H_k on columns k+1..N: u_k = A(k..M, k) with zeta_k in
                // place of the diagonal for the two kernel calls.
                const double kept = a(k, k);
                a(k, k) = zeta(k);
                F06PAF('T', M - k + 1, N - k, 1.0, a.at(k, k + 1), LDA, a.at(k, k), 1, 0.0,
                       zeta.at(k + 1), 1);
                F06PMF(M - k + 1, N - k, -1.0, a.at(k, k), 1, zeta.at(k + 1), 1, a.at(k, k + 1),
                       LDA);
                a(k, k) = kept;
            }
        }
    }
    if (M == N) ZETA[N - 1] = 0.0;
    IFAIL = 0;
}

}  // namespace orven
