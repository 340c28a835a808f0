// SPDX-License-Identifier: BSD-3-Clause
#include "orven/matrix.hpp"
#include "orven/symeig.hpp"
#include "householder.hpp"

namespace orven {

// F01AJF: Householder reduction of the real symmetric matrix whose lower
// triangle is held in A(IA, N) to symmetric tridiagonal form T, with the
// orthogonal matrix Q (Q' A Q = T) accumulated in Z.
//   N      order of the matrix (>= 1; not checked, nor are IA, IZ >= N).
//   TOL    accepted and not used: rows whose elements left of the diagonal
//          are all below X02AMF in magnitude are left untransformed.
//   A      in: lower triangle of the matrix; A is not changed and its
//          strictly upper triangle is never read.
//   D      out: diagonal of T.
//   E      out: E(i), i = 2..N, the off-diagonal element (i, i-1); E(1) = 0.
//   Z(IZ, N) out: Q.  Z may be the same array as A: every element of A is
//          read before the same position of Z is written.
// No error codes.
void F01AJF(int N, double /*TOL*/, const double* A, int IA, double* D, double* E, double* Z, int IZ) {
    if (N < 1) return;
    CMat a(A, IA);
    Mat z(Z, IZ);
    Vec d(D), e(E);

    for (long j = 1; j <= N; ++j) {
        for (long i = j; i <= N; ++i) z(i, j) = a(i, j);
        d(j) = a(N, j);
    }
    // D(1..l) holds row i left of the diagonal; the Householder vector of
    // step i is kept in Z(1..l, i) and its h in D(i); E(1..l) receives the
    // step's product.
    hh::tridiagonalise(N, z, d, e, d, e);
}

}  // namespace orven
