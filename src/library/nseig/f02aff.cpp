// SPDX-License-Identifier: BSD-3-Clause
// All eigenvalues of a real general matrix.
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F02AFF: all eigenvalues of the N by N real matrix A (leading dimension IA;
// A is destroyed): balancing (F01ATF), elimination to Hessenberg form
// (F01AKF), then the double-shift QR iteration (F02APF) on the whole
// matrix.  The balancing record is kept in EVALR and the pivot record in
// ITS until the QR stage overwrites them.
//  - EVALR, EVALI: the eigenvalues, unsorted, in the positions where they
//    deflated; a complex pair in consecutive positions, the positive
//    imaginary part first.
//  - ITS: iterations per eigenvalue, negated at the second member of a pair.
// No argument checks: N >= 1 and IA >= N are the caller's to guarantee.
// Error code (through P01ABF under "F02AFF", no records): 1 when more than
// 30*N QR iterations were needed in all; the eigenvalues found until then
// are at the end of EVALR, EVALI and ITS.
// A matrix whose largest element lies outside the safe range of scaling.hpp
// (2^-500 to 2^500) is worked on multiplied by a power of two that brings
// it into the range, and the eigenvalues are multiplied back: below the
// range the deflation tests would take elements for negligible that are
// not, above it the shifts overflow.
void F02AFF(double* A, int IA, int N, double* EVALR, double* EVALI, int* ITS, int& IFAIL) {
    using namespace scaling;
    const int isave = IFAIL;
    const int e = exponent(norm(Part::All, N, N, A, IA));
    scale(e, Part::All, N, N, A, IA);
    IFAIL = 1;
    int klow = 0, khigh = 0;
    F01ATF(N, X02BHF(), A, IA, klow, khigh, EVALR);
    F01AKF(N, klow, khigh, A, IA, ITS);
    F02APF(N, X02AJF(), A, IA, EVALR, EVALI, ITS, IFAIL);
    scale(-e, N, EVALR);
    scale(-e, N, EVALI);
    if (IFAIL != 0) IFAIL = P01ABF(isave, IFAIL, "F02AFF", 0, nullptr);
}

}  // namespace orven
