// SPDX-License-Identifier: BSD-3-Clause
#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"
#include "orven/detail/scaling.hpp"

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
    const int nerr = orth::report(f01qcf_check({.M = M, .N = N, .LDA = LDA}), IFAIL, "F01QCF");
    // Nothing to do (N = 0) returns once the arguments are checked.
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01QCF", 46);
        return;
    }
    // A matrix whose largest element (real or imaginary part) lies outside
    // the safe range of scaling.hpp (2^-969 to 2^969) is factorized
    // multiplied by a power of two that brings it into the range; R is
    // multiplied back (the reflectors do not scale).
    using namespace scaling;
    const int e = exponent(norm(Part::All, M, N, A, LDA), kNormal);
    scale(e, Part::All, M, N, A, LDA);
    orth::qr_factor(M, N, A, LDA, ZETA);
    scale(-e, Part::Upper, N, N, A, LDA);
    IFAIL = 0;
}

}  // namespace orven
