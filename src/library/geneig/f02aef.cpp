// SPDX-License-Identifier: BSD-3-Clause
#include "orven/geneig.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "symdef_scale.hpp"

namespace orven {

// F02AEF: all eigenvalues and eigenvectors of A x = lambda B x, A symmetric
// and B symmetric positive-definite, both given by their upper triangles.
//   A(IA, N) in: upper triangle of A.  out: the lower triangle holds C.
//   B(IB, N) in: upper triangle of B.  out: L in the strictly lower
//          triangle, the upper triangle unchanged.
//   N      order (>= 1).
//   EVAL   out: the eigenvalues, ascending.
//   V(IV, N) out: column j is the eigenvector of EVAL(j), normalized so
//          that V' B V = I (no sign convention).
//   DL, WORK  workspace of N elements each.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  B is not positive-definite;
//     2  IA or IB is below N (or N < 0), or the QL iteration needed more
//        than 30*N iterations (the vectors are then not back-transformed).
// No message lines of its own.
// A and B are measured apart (their upper triangles).  One whose largest
// element lies outside the safe range of scaling.hpp (2^-969 to 2^969) is
// worked on multiplied by a power of two that brings it into [1/4, 1) (an
// even power for B, so that its Cholesky factor scales exactly): below the
// range the reduction of C would take its rows for zero.  Afterwards the
// eigenvalues are multiplied by B's power over A's, the vectors by the
// square root of B's power, and the triangles of A and B by what they
// scale with (geneig::PencilScale).
void F02AEF(double* A, int IA, double* B, int IB, int N, double* EVAL, double* V, int IV, double* DL,
            double* WORK, int& IFAIL) {
    const int mode = IFAIL;
    const geneig::PencilScale sc(N, A, IA, B, IB);
    IFAIL = 1;
    F01AEF(N, A, IA, B, IB, DL, IFAIL);
    if (IFAIL != 0) {
        sc.after_failure(N, A, IA, B, IB, DL, IFAIL);
        IFAIL = P01ABF(mode, IFAIL, "F02AEF", 0, nullptr);
        return;
    }
    F01AJF(N, 0.0, A, IA, EVAL, WORK, V, IV);
    IFAIL = 1;
    F02AMF(N, X02AJF(), EVAL, WORK, V, IV, IFAIL);
    scaling::scale(sc.eb - sc.ea, N, EVAL);
    if (IFAIL != 0) {
        sc.after_reduction(N, A, IA, B, IB, DL);
        IFAIL = P01ABF(mode, 2, "F02AEF", 0, nullptr);
        return;
    }
    F01AFF(N, 1, N, B, IB, DL, V, IV);
    scaling::scale(sc.eb / 2, scaling::Part::All, N, N, V, IV);
    sc.after_reduction(N, A, IA, B, IB, DL);
    IFAIL = 0;
}

}  // namespace orven
