// SPDX-License-Identifier: BSD-3-Clause
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "ql.hpp"

namespace orven {

// F02AYF: all eigenvalues and eigenvectors of a real symmetric tridiagonal
// matrix by the shifted QL iteration, the rotations being applied to a
// given unitary matrix Z = VR + i VI (a real rotation acts on the real and
// the imaginary parts alike).  The iteration is F02AMF's.
//   N      order (>= 1; not checked, nor are IVR, IVI >= N).
//   EPS    relative machine precision (the drivers pass X02AJF).
//   D      in: the diagonal.  out: the eigenvalues in ascending order.
//   E      in: E(i), i = 2..N, the off-diagonal element (i, i-1); E(1) is
//          ignored.  Destroyed.
//   VR(IVR, N), VI(IVI, N)  in: a unitary matrix (the Q of F01BCF for the
//          eigenvectors of a Hermitian matrix).  out: column j is the
//          eigenvector of D(j).  Among equal eigenvalues the earlier column
//          keeps its place.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  more than 30*N iterations in total were needed; D(1..l-1) and
//        columns 1..l-1 of VR, VI hold the eigenpairs found so far,
//        unsorted; the rest is undefined.
void F02AYF(int N, double EPS, double* D, double* E, double* VR, int IVR, double* VI, int IVI, int& IFAIL) {
    if (N < 1) {
        IFAIL = 0;
        return;
    }
    if (!ql::with_vectors<2>(N, EPS, Vec(D), Vec(E), {Mat(VR, IVR), Mat(VI, IVI)})) {
        IFAIL = P01ABF(IFAIL, 1, "F02AYF", 0, nullptr);
        return;
    }
    IFAIL = 0;
}

}  // namespace orven
