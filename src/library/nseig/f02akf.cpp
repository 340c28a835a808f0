// SPDX-License-Identifier: BSD-3-Clause
// All eigenvalues and eigenvectors of a complex general matrix.
#include "orven/detail/complex_lr.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "orven/detail/scaling.hpp"
#include "orven/detail/nseig.hpp"

namespace orven {

// F02AKF: all eigenvalues and eigenvectors of the N by N complex matrix
// AR + i*AI (leading dimensions IAR, IAI; both destroyed).  Balancing
// (F01AVF, its record kept in EVALR), elimination to Hessenberg form
// (F01AMF, pivots in IROW), the transformation formed (F02AKY) and the
// balancing undone on it (F01AWF), then the LR iteration with accumulation
// and back-substitution (F02AKZ); finally every vector is normalized.
//  - EVALR, EVALI: the eigenvalues, unsorted.
//  - VR, VI (leading dimensions IVR, IVI): column j of VR + i*VI is the
//    eigenvector of eigenvalue j, of Euclidean norm 1, its first component
//    of largest modulus real and positive.
// No argument checks: N >= 1 and IAR, IAI, IVR, IVI >= N are the caller's
// to guarantee.  Error code (through P01ABF under "F02AKF" with the
// caller's IFAIL, no records): 1 when more than 30*N LR iterations were
// needed; the eigenvalues found until then are at the end of EVALR and
// EVALI, and VR, VI hold the partial transformation.
// A matrix whose largest element (real or imaginary part) lies outside the
// safe range of scaling.hpp (2^-500 to 2^500) is worked on multiplied by a
// power of two that brings it into the range, and the eigenvalues are
// multiplied back: below the range the deflation tests would take elements
// for negligible that are not, above it the shifts overflow.
void F02AKF(double* AR, int IAR, double* AI, int IAI, int N, double* EVALR, double* EVALI, double* VR,
            int IVR, double* VI, int IVI, int* IROW, int& IFAIL) {
    using namespace scaling;
    double nrm = norm(Part::All, N, N, AR, IAR);
    fold(nrm, norm(Part::All, N, N, AI, IAI));
    const int e = exponent(nrm);
    scale(e, Part::All, N, N, AR, IAR);
    scale(e, Part::All, N, N, AI, IAI);
    int klow = 0, khigh = 0;
    F01AVF(N, X02BHF(), AR, IAR, AI, IAI, klow, khigh, EVALR);
    F01AMF(N, klow, khigh, AR, IAR, AI, IAI, IROW);
    const double eps = X02AJF();
    F02AKY(N, klow, khigh, IROW, AR, IAR, AI, IAI, VR, IVR, VI, IVI);
    F01AWF(N, klow, khigh, N, EVALR, VR, IVR, VI, IVI);
    int code = 0;
    F02AKZ(N, 1, N, eps, AR, IAR, AI, IAI, EVALR, EVALI, VR, IVR, VI, IVI, code);
    scale(-e, N, EVALR);
    scale(-e, N, EVALI);
    if (code != 0) {
        IFAIL = P01ABF(IFAIL, code, "F02AKF", 0, nullptr);
        return;
    }
    nseig::normalize_columns(N, VR, IVR, VI, IVI);
    IFAIL = 0;
}

}  // namespace orven
