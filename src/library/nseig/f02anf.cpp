// SPDX-License-Identifier: BSD-3-Clause
// Eigenvalues of a complex upper Hessenberg matrix by the LR iteration.
#include "orven/detail/complex_lr.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F02ANF: all eigenvalues of the N by N complex upper Hessenberg matrix
// AR + i*AI (leading dimensions IAR, IAI >= N; destroyed) by the LR
// iteration with interchanges and origin shifts (lr_iteration): each step
// subtracts a shift, decomposes the active block into unit lower and upper
// triangular factors with row interchanges, and recombines them in the
// other order.  EPS is the relative machine precision.
//  - EVALR, EVALI: the eigenvalues, in the positions where they deflated;
//    during the iteration EVALR(i) holds the interchange flag of row i.
// Error code (through P01ABF under "F02ANF", no records): 1 when the budget
// of 30*N iterations shared by all eigenvalues is used up; the eigenvalues
// found until then are at positions en+1..N.
void F02ANF(int N, double EPS, double* AR, int IAR, double* AI, int IAI, double* EVALR, double* EVALI,
            int& IFAIL) {
    const int isave = IFAIL;
    IFAIL = 0;
    const int code = nseig::lr_iteration(N, 1, N, EPS, Mat(AR, IAR), Mat(AI, IAI), EVALR, EVALI, nullptr);
    if (code != 0) IFAIL = P01ABF(isave, code, "F02ANF", 0, nullptr);
}

// F02AJF: all eigenvalues of the N by N complex matrix AR + i*AI (leading
// dimensions IAR, IAI; both destroyed): balancing (F01AVF, its record kept
// in EVALR), elimination to Hessenberg form (F01AMF, its pivot record in
// IROW), then the LR iteration (F02ANF) on the whole matrix.
//  - EVALR, EVALI: the eigenvalues, unsorted, in the positions where they
//    deflated.
// No argument checks: N >= 1 and IAR, IAI >= N are the caller's to
// guarantee.  Error code (through P01ABF under "F02AJF", no records): 1
// when more than 30*N LR iterations were needed in all; the eigenvalues
// found until then are at the end of EVALR and EVALI.
// A matrix whose largest element (real or imaginary part) lies outside the
// safe range of scaling.hpp (2^-500 to 2^500) is worked on multiplied by a
// power of two that brings it into the range, and the eigenvalues are
// multiplied back: below the range the deflation tests would take elements
// for negligible that are not, above it the shifts overflow.
void F02AJF(double* AR, int IAR, double* AI, int IAI, int N, double* EVALR, double* EVALI, int* IROW,
            int& IFAIL) {
    using namespace scaling;
    const int isave = IFAIL;
    double nrm = norm(Part::All, N, N, AR, IAR);
    fold(nrm, norm(Part::All, N, N, AI, IAI));
    const int e = exponent(nrm);
    scale(e, Part::All, N, N, AR, IAR);
    scale(e, Part::All, N, N, AI, IAI);
    IFAIL = 1;
    int klow = 0, khigh = 0;
    F01AVF(N, X02BHF(), AR, IAR, AI, IAI, klow, khigh, EVALR);
    F01AMF(N, klow, khigh, AR, IAR, AI, IAI, IROW);
    F02ANF(N, X02AJF(), AR, IAR, AI, IAI, EVALR, EVALI, IFAIL);
    scale(-e, N, EVALR);
    scale(-e, N, EVALI);
    if (IFAIL != 0) IFAIL = P01ABF(isave, IFAIL, "F02AJF", 0, nullptr);
}

}  // namespace orven
