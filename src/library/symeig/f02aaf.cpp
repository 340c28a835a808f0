// SPDX-License-Identifier: BSD-3-Clause
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F02AAF: all eigenvalues of the real symmetric matrix whose lower triangle
// is held in A(IA, N), by Householder reduction (F01AGF) and the shifted QL
// iteration (F02AVF).
//   A      in: lower triangle of the matrix.  out: the strictly lower
//          triangle holds the Householder vectors; the diagonal and the
//          strictly upper triangle (never read) are unchanged.
//   IA     leading dimension of A (>= N; not checked).
//   N      order (>= 1; not checked).
//   EVAL   out: the eigenvalues in ascending order.
//   WORK   workspace of N elements.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  the QL iteration needed more than 30*N iterations in total.
// A matrix whose largest element lies outside the safe range of scaling.hpp
// (2^-969 to 2^969) is reduced multiplied by a power of two that brings it
// into the range (the reduction treats rows below the smallest normal
// number as reduced, so subnormal data would lose everything); the
// eigenvalues and the lower triangle of A are multiplied back.
void F02AAF(double* A, int IA, int N, double* EVAL, double* WORK, int& IFAIL) {
    using namespace scaling;
    const int mode = IFAIL;
    const int e = exponent(norm(Part::Lower, N, N, A, IA), kNormal);
    scale(e, Part::Lower, N, N, A, IA);
    IFAIL = 1;
    F01AGF(N, 0.0, A, IA, EVAL, WORK, WORK);
    F02AVF(N, X02AJF(), EVAL, WORK, IFAIL);
    scale(-e, Part::Lower, N, N, A, IA);
    scale(-e, N, EVAL);
    if (IFAIL != 0) IFAIL = P01ABF(mode, IFAIL, "F02AAF", 0, nullptr);
}

}  // namespace orven
