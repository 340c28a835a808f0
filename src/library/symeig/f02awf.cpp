// SPDX-License-Identifier: BSD-3-Clause
#include "householder.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F02AWF: all eigenvalues of the complex Hermitian matrix AR + i AI, whose
// lower triangle is given, by reduction to real tridiagonal form (F01BCF)
// and the shifted QL iteration (F02AVF).
//   AR(IAR, N), AI(IAI, N)  in: the lower triangle of the matrix (the
//          imaginary part of the diagonal is not read).  out: destroyed
//          (the reduction's working values: the unitary matrix, which no
//          result needs, is not accumulated; the eigenvalues are those of
//          F01BCF + F02AVF bit for bit).
//   IAR, IAI  leading dimensions (>= N; not checked).
//   N      order (>= 1; not checked).
//   EVAL   out: the eigenvalues in ascending order.
//   WORK, WKR, WKI  workspace of N elements each.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  the QL iteration needed more than 30*N iterations in total.
// A matrix whose largest element (real or imaginary part) lies outside the
// safe range of scaling.hpp (2^-969 to 2^969) is reduced multiplied by a
// power of two that brings it into the range; the eigenvalues are
// multiplied back.
void F02AWF(double* AR, int IAR, double* AI, int IAI, int N, double* EVAL, double* WORK, double* WKR,
            double* WKI, int& IFAIL) {
    using namespace scaling;
    const int mode = IFAIL;
    double nrm = norm(Part::Lower, N, N, AR, IAR);
    fold(nrm, norm(Part::StrictLower, N, N, AI, IAI));
    const int e = exponent(nrm, kNormal);
    scale(e, Part::Lower, N, N, AR, IAR);
    scale(e, Part::StrictLower, N, N, AI, IAI);
    hh::hermitian_tridiagonal(N, AR, IAR, AI, IAI, EVAL, WORK, WKR, WKI, false);
    IFAIL = 1;
    F02AVF(N, X02AJF(), EVAL, WORK, IFAIL);
    scale(-e, N, EVAL);
    if (IFAIL != 0) IFAIL = P01ABF(mode, IFAIL, "F02AWF", 0, nullptr);
}

}  // namespace orven
