// SPDX-License-Identifier: BSD-3-Clause
#include <cmath>

#include "orven/complex.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F02AXF: all eigenvalues and eigenvectors of the complex Hermitian matrix
// AR + i AI, whose lower triangle is given, by reduction to real
// tridiagonal form with the unitary matrix accumulated (F01BCF, in VR, VI)
// and the shifted QL iteration on it (F02AYF).
//   AR(IAR, N), AI(IAI, N)  in: the lower triangle of the matrix; not
//          changed.  The diagonal of AI must be exactly zero.
//   IAR, IAI  leading dimensions (>= N; not checked).
//   N      order (>= 1; not checked).
//   EVAL   out: the eigenvalues in ascending order.
//   VR(IVR, N), VI(IVI, N)  out: column j of VR + i VI is the eigenvector
//          of EVAL(j), of Euclidean norm 1, its first component of largest
//          modulus real and positive.
//   IVR, IVI  leading dimensions (>= N; not checked).
//   WORK, WKR, WKI  workspace of N elements each.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  the QL iteration needed more than 30*N iterations in total (the
//        eigenpairs found so far as F02AYF leaves them, not normalised);
//     2  a diagonal element of AI is not exactly zero: the rows above it
//        have been copied into VR, VI and nothing else is done.
void F02AXF(const double* AR, int IAR, const double* AI, int IAI, int N, double* EVAL, double* VR, int IVR,
            double* VI, int IVI, double* WORK, double* WKR, double* WKI, int& IFAIL) {
    using namespace scaling;
    const int mode = IFAIL;
    CMat ar(AR, IAR), ai(AI, IAI);
    Mat vr(VR, IVR), vi(VI, IVI);
    for (long i = 1; i <= N; ++i) {
        if (ai(i, i) != 0.0) {
            IFAIL = P01ABF(mode, 2, "F02AXF", 0, nullptr);
            return;
        }
        for (long j = 1; j <= i; ++j) {
            vr(i, j) = ar(i, j);
            vi(i, j) = ai(i, j);
        }
    }
    // A matrix whose largest element (real or imaginary part) lies outside
    // the safe range of scaling.hpp (2^-969 to 2^969) is reduced multiplied
    // by a power of two that brings it into the range; the eigenvalues are
    // multiplied back.
    double nrm = norm(Part::Lower, N, N, VR, IVR);
    fold(nrm, norm(Part::Lower, N, N, VI, IVI));
    const int e = exponent(nrm, kNormal);
    scale(e, Part::Lower, N, N, VR, IVR);
    scale(e, Part::Lower, N, N, VI, IVI);
    F01BCF(N, 0.0, VR, IVR, VI, IVI, EVAL, WORK, WKR, WKI);
    IFAIL = 1;
    F02AYF(N, X02AJF(), EVAL, WORK, VR, IVR, VI, IVI, IFAIL);
    scale(-e, N, EVAL);
    if (IFAIL != 0) {
        IFAIL = P01ABF(mode, IFAIL, "F02AXF", 0, nullptr);
        return;
    }

    // Each vector scaled to norm 1 and turned so that its first component
    // of largest modulus is real and positive.
    for (long j = 1; j <= N; ++j) {
        double s = 0.0, big = 0.0;
        long k = 1;
        for (long i = 1; i <= N; ++i) {
            const double t = vr(i, j) * vr(i, j) + vi(i, j) * vi(i, j);
            s = s + t;
            if (t > big) {
                big = t;
                k = i;
            }
        }
        if (s == 0.0) continue;
        const Complex ck = conj(Complex{vr(k, j), vi(k, j)});
        const double r = 1.0 / std::sqrt(big * s);
        for (long i = 1; i <= N; ++i) {
            const Complex v = Complex{vr(i, j), vi(i, j)} * ck;
            vr(i, j) = v.re * r;
            vi(i, j) = v.im * r;
        }
    }
    IFAIL = 0;
}

}  // namespace orven
