// SPDX-License-Identifier: BSD-3-Clause
#include "orven/geneig.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"

namespace orven {

// F01AFF: the back-transformation of F01AEF.  Columns M1..M2 of Z are
// replaced by L^-T times themselves, L being the Cholesky factor that
// F01AEF left in the strictly lower triangle of B and in DL.
//   N      order.
//   M1, M2 first and last column of Z to transform.
//   B(IB, N), DL  as F01AEF left them; the diagonal of B and DL are
//          exchanged during the call and restored before it returns.
//   Z(IZ, N) in: eigenvectors of C.  out: columns M1..M2 transformed.
// No error codes and no argument checks.
void F01AFF(int N, int M1, int M2, double* B, int IB, double* DL, double* Z, int IZ) {
    F06EGF(N, DL, 1, B, IB + 1);
    Mat z(Z, IZ);
    for (long j = M1; j <= M2; ++j) F06PJF('L', 'T', 'N', N, B, IB, z.col(j), 1);
    F06EGF(N, DL, 1, B, IB + 1);
}

}  // namespace orven
