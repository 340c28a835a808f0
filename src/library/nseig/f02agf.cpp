// SPDX-License-Identifier: BSD-3-Clause
// All eigenvalues and eigenvectors of a real general matrix.
#include <cmath>

#include "orven/detail/complex_lr.hpp"
#include "orven/matrix.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F02AGF: all eigenvalues and eigenvectors of the N by N real matrix A
// (leading dimension IA; A is destroyed).  Balancing (F01ATF), elimination
// to Hessenberg form (F01AKF), the transformation formed (F01APF) and the
// balancing undone on it (F01AUF), then QR with accumulation and
// back-substitution (F02AQF); finally the packed vectors are unpacked into
// real and imaginary parts and normalized.
//  - EVALR, EVALI, ITS: as for F02AFF.
//  - VR, VI (leading dimensions IVR, IVI): column j of VR + i*VI is the
//    eigenvector of eigenvalue j, of Euclidean norm 1, its component of
//    largest modulus real and positive; VI(:, j) = 0 for a real eigenvalue,
//    and the columns of a pair are complex conjugates.
// No argument checks: N >= 1 and IA, IVR, IVI >= N are the caller's to
// guarantee.  Error code (through P01ABF under "F02AGF", no records): 1 when
// more than 30*N QR iterations were needed; then no eigenvectors are formed
// (VR holds the partial transformation, VI is not set).
// A matrix whose largest element lies outside the safe range of scaling.hpp
// (2^-500 to 2^500) is worked on multiplied by a power of two that brings
// it into the range, and the eigenvalues are multiplied back: below the
// range the deflation tests would take elements for negligible that are
// not, above it the shifts overflow.
void F02AGF(double* A, int IA, int N, double* EVALR, double* EVALI, double* VR, int IVR, double* VI, int IVI,
            int* ITS, int& IFAIL) {
    using namespace scaling;
    const int isave = IFAIL;
    const int e = exponent(norm(Part::All, N, N, A, IA));
    scale(e, Part::All, N, N, A, IA);
    IFAIL = 1;
    const double eps = X02AJF();
    const int radix = X02BHF();
    int klow = 0, khigh = 0;
    F01ATF(N, radix, A, IA, klow, khigh, EVALR);
    F01AKF(N, klow, khigh, A, IA, ITS);
    F01APF(N, klow, khigh, ITS, A, IA, VR, IVR);
    F01AUF(N, klow, khigh, N, EVALR, VR, IVR);
    F02AQF(N, 1, N, eps, A, IA, VR, IVR, EVALR, EVALI, ITS, IFAIL);
    scale(-e, N, EVALR);
    scale(-e, N, EVALI);
    if (IFAIL != 0) {
        IFAIL = P01ABF(isave, IFAIL, "F02AGF", 0, nullptr);
        return;
    }

    Mat vr(VR, IVR), vi(VI, IVI);
    Vec evali(EVALI);
    // Unpack: a pair's vector is held as (real part, imaginary part) in the
    // columns of the pair.
    for (long j = 1; j <= N; ++j) {
        if (evali(j) > 0.0 && j < N) {
            for (long i = 1; i <= N; ++i) vi(i, j) = vr(i, j + 1);
        } else if (evali(j) < 0.0 && j > 1) {
            for (long i = 1; i <= N; ++i) {
                vr(i, j) = vr(i, j - 1);
                vi(i, j) = -vi(i, j - 1);
            }
        } else {
            for (long i = 1; i <= N; ++i) vi(i, j) = 0.0;
        }
    }

    // Normalize: unit Euclidean norm, largest component real and positive.
    nseig::normalize_columns(N, VR, IVR, VI, IVI);
}

}  // namespace orven
