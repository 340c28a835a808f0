// SPDX-License-Identifier: BSD-3-Clause
#include "orven/geneig.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "symdef_scale.hpp"

namespace orven {

// F02ADF: all eigenvalues of A x = lambda B x, A symmetric and B symmetric
// positive-definite, both given by their upper triangles.
//   A(IA, N) in: upper triangle of A.  out: the lower triangle holds the
//          Householder vectors of the reduction of C = L^-1 A L^-T.
//   B(IB, N) in: upper triangle of B.  out: L in the strictly lower
//          triangle, the upper triangle unchanged.
//   N      order (>= 1).
//   EVAL   out: the eigenvalues, ascending.
//   DL     workspace of N elements.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  B is not positive-definite;
//     2  IA or IB is below N (or N < 0), or the QL iteration needed more
//        than 30*N iterations.
// No message lines of its own.
// A and B are measured apart (their upper triangles).  One whose largest
// element lies outside the safe range of scaling.hpp (2^-969 to 2^969) is
// worked on multiplied by a power of two that brings it into [1/4, 1) (an
// even power for B, so that its Cholesky factor scales exactly): below the
// range the reduction of C would take its rows for zero.  Afterwards the
// eigenvalues are multiplied by B's power over A's, and the
// triangles of A and B by what they scale with (geneig::PencilScale).
void F02ADF(double* A, int IA, double* B, int IB, int N, double* EVAL, double* DL, int& IFAIL) {
    const int mode = IFAIL;
    const geneig::PencilScale sc(N, A, IA, B, IB);
    IFAIL = 1;
    F01AEF(N, A, IA, B, IB, DL, IFAIL);
    if (IFAIL != 0) {
        sc.after_failure(N, A, IA, B, IB, DL, IFAIL);
        IFAIL = P01ABF(mode, IFAIL, "F02ADF", 0, nullptr);
        return;
    }
    F01AGF(N, 0.0, A, IA, EVAL, DL, DL);
    IFAIL = 1;
    F02AVF(N, X02AJF(), EVAL, DL, IFAIL);
    sc.after_reduction(N, A, IA, B, IB, nullptr);
    scaling::scale(sc.eb - sc.ea, N, EVAL);
    IFAIL = P01ABF(mode, IFAIL != 0 ? 2 : 0, "F02ADF", 0, nullptr);
}

}  // namespace orven
