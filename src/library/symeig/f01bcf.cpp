// SPDX-License-Identifier: BSD-3-Clause
#include "householder.hpp"
#include "orven/matrix.hpp"
#include "orven/symeig.hpp"

namespace orven {

// F01BCF: reduction of the complex Hermitian matrix A = AR + i AI, whose
// lower triangle is given, to a real symmetric tridiagonal matrix T by
// complex Householder transformations, with the unitary Q (Q^H A Q = T)
// accumulated in place of A.
//   N      order (>= 1; not checked, nor are IAR, IAI >= N).
//   TOL    accepted and not used: rows whose elements left of the diagonal
//          are all below X02AMF in both parts are left untransformed.
//   AR(IAR, N), AI(IAI, N)  in: the lower triangle of A (the strictly
//          upper triangles are never read, nor is the imaginary part of
//          the diagonal).  out: Q, real and imaginary parts.
//   D      out: diagonal of T.
//   E      out: E(i), i = 2..N, the off-diagonal element (i, i-1); E(1) = 0.
//   WKR, WKI  workspace of N elements: position i keeps the unit phase of
//          step i, positions 1..i-1 the product formed in that step.
// No error codes.
void F01BCF(int N, double /*TOL*/, double* AR, int IAR, double* AI, int IAI, double* D, double* E,
            double* WKR, double* WKI) {
    hh::hermitian_tridiagonal(N, AR, IAR, AI, IAI, D, E, WKR, WKI, true);
}

void hh::hermitian_tridiagonal(int N, double* AR, int IAR, double* AI, int IAI, double* D, double* E,
                               double* WKR, double* WKI, bool want_q) {
    if (N < 1) return;
    const hh::SplitMat a{Mat(AR, IAR), Mat(AI, IAI)};
    Vec d(D), e(E);
    // x = (D, E) starts as the last column, the conjugate of the last row.
    for (long j = 1; j <= N; ++j) {
        d(j) = a.re(N, j);
        e(j) = -a.im(N, j);
    }
    hh::tridiagonalise(N, a, hh::SplitVec{d, e}, hh::SplitVec{Vec(WKR), Vec(WKI)}, d, e, want_q);
}

}  // namespace orven
