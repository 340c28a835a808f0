// SPDX-License-Identifier: BSD-3-Clause
#include "common.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F01RCF: QR factorization A = Q (R; 0) of the complex M by N matrix A,
// M >= N, R upper triangular with a real diagonal, by the complex
// reflectors of F06HRF: step k maps column k to (R(k, k) real; 0) below
// row k-1.
//   A(LDA, N)   in: the matrix.  out: R in the upper triangle; below the
//               diagonal of column k the vector z_k of reflector k, which
//               acts on rows k..M.
//   THETA(N)    out: theta_k (0: identity; Re <= 0: the phase theta_k
//               multiplied into row k; Re > 0: I - (1 + i*Im theta_k)*u*u^H
//               with u = (Re theta_k; z_k) applied).  When M = N, THETA(N)
//               makes R(N, N) real.  THETA(k+1..N) is scratch during step k.
//   IFAIL       failure mode in; out 0, or -1 for invalid arguments ("M" if
//               M < N, "N" if N < 0, "LDA" if LDA < M; each reported).
// N = 0 returns success at once, before the other arguments are checked
// (F01QCF checks them first: see checks.cpp).
void F01RCF(int M, int N, Complex* A, int LDA, Complex* THETA, int& IFAIL) {
    if (N == 0) {
        IFAIL = 0;
        return;
    }
    const int nerr = orth::report(f01rcf_check({.M = M, .N = N, .LDA = LDA}), IFAIL, "F01RCF");
    if (nerr > 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F01RCF", 46);
        return;
    }
    // A matrix whose largest element (real or imaginary part) lies outside
    // the safe range of scaling.hpp (2^-969 to 2^969) is factorized
    // multiplied by a power of two that brings it into the range; R is
    // multiplied back (the reflectors do not scale).
    using namespace scaling;
    const int e = exponent(norm(Part::All, M, N, A, LDA), kNormal);
    scale(e, Part::All, M, N, A, LDA);
    orth::qr_factor(M, N, A, LDA, THETA);
    scale(-e, Part::Upper, N, N, A, LDA);
    IFAIL = 0;
}

}  // namespace orven
