// SPDX-License-Identifier: BSD-3-Clause
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "ql.hpp"

namespace orven {

// F02AMF: all eigenvalues and eigenvectors of a symmetric tridiagonal
// matrix by the shifted QL iteration, the rotations being applied to a
// given orthogonal matrix Z.
//   N      order (>= 1; not checked, nor is IZ >= N).
//   EPS    relative machine precision (the drivers pass X02AJF); a coupling
//          is negligible once it is at most EPS times the largest
//          |D(l)| + |E(l)| met so far.
//   D      in: the diagonal.  out: the eigenvalues in ascending order.
//   E      in: E(i), i = 2..N, the off-diagonal element (i, i-1); E(1) is
//          ignored.  Destroyed.
//   Z(IZ, N) in: an orthogonal matrix, the identity for the eigenvectors of
//          the tridiagonal matrix itself or the Q of F01AJF for those of the
//          full matrix.  out: column j is the eigenvector of D(j).  Among
//          equal eigenvalues the earlier column keeps its place.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  more than 30*N iterations in total were needed; D(1..l-1) and
//        columns 1..l-1 of Z hold the eigenpairs found so far, unsorted;
//        the rest is undefined.
void F02AMF(int N, double EPS, double* D, double* E, double* Z, int IZ, int& IFAIL) {
    if (N < 1) {
        IFAIL = 0;
        return;
    }
    if (!ql::with_vectors<1>(N, EPS, Vec(D), Vec(E), {Mat(Z, IZ)})) {
        IFAIL = P01ABF(IFAIL, 1, "F02AMF", 0, nullptr);
        return;
    }
    IFAIL = 0;
}

}  // namespace orven
