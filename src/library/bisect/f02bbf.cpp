// SPDX-License-Identifier: BSD-3-Clause
#include "orven/bisect.hpp"
#include "orven/kernels.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F02BBF: the eigenvalues of a real symmetric matrix that lie in [ALB, UB),
// and their eigenvectors.
//   A(IA, N) in: lower triangle of the matrix.  out: the Householder vectors
//          of the reduction (strictly upper triangle and diagonal as on
//          entry).
//   N      order (>= 1; not checked, nor are IA, IV >= N).
//   ALB, UB  the interval.
//   M      room for eigenvalues: the length of EVAL and ITS, the columns of V.
//   NEV    out: the number of eigenvalues in the interval.
//   EVAL   out: the eigenvalues, ascending within each unreduced block of
//          the tridiagonal form, the blocks from the top.
//   V(IV, M) out: column r the eigenvector of EVAL(r), Euclidean norm 1.
//   D, E, E2, EC  workspace of N elements each; XW workspace N by 7; LW
//          logical workspace of N elements.
//   ITS    out: the inverse-iteration steps of each vector.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  more than M eigenvalues in the interval (NEV holds the number);
//     2  inverse iteration failed for one eigenvalue (ITS = 6 at its
//        position); the vectors are not back-transformed.
// A matrix whose largest element lies outside the safe range of scaling.hpp
// (2^-500 to 2^500) is worked on multiplied by a power of two that brings
// it into the range, and the interval with it (an end is rounded only if
// it falls below the normal numbers; an infinite end stays infinite): below
// the range the Sturm counts and the inverse iteration underflow, above it
// they overflow.  The eigenvalues and the lower triangle of A are
// multiplied back; the vectors do not scale.
void F02BBF(double* A, int IA, int N, double ALB, double UB, int M, int& NEV, double* EVAL, double* V, int IV,
            double* D, double* E, double* E2, double* XW, double* EC, int* LW, int* ITS, int& IFAIL) {
    using namespace scaling;
    const int mode = IFAIL;
    const int e = exponent(norm(Part::Lower, N, N, A, IA));
    scale(e, Part::Lower, N, N, A, IA);
    IFAIL = 1;
    F01AGF(N, 0.0, A, IA, D, E, E2);
    F06EFF(N, E, 1, EC, 1);
    F02BEF(N, D, times_pow2(ALB, e), times_pow2(UB, e), X02AJF(), 0.0, E, E2, M, NEV, EVAL, V, IV, ITS, XW,
           LW, IFAIL);
    if (e != 0 && IFAIL != 1) scale(-e, NEV < M ? NEV : M, EVAL);
    if (IFAIL == 0) {
        if (NEV > 0) F01AHF(N, 1, NEV, A, IA, EC, V, IV);
        scale(-e, Part::Lower, N, N, A, IA);
        return;
    }
    scale(-e, Part::Lower, N, N, A, IA);
    IFAIL = P01ABF(mode, IFAIL, "F02BBF", 0, nullptr);
}

}  // namespace orven
