// One double-shift QR sweep (the bulge chase) shared by F02APF and F02AQF.
#pragma once

namespace orven {

// F02APZ: the double QR step of the Francis iteration for k = m..en-1 on the
// N by N Hessenberg matrix A, the first reflector (p, q, r) having been
// chosen by the caller.
//  - Row operations run over columns k..COLMAX, column operations over rows
//    ROWMIN..min(en, k+3); with V non-null the column operations are also
//    applied to rows LO..HI of V (leading dimension IV).
// Every element receives exactly the rounded operations, in the same order,
// of the plain step-by-step sweep; the order of independent work is changed
// for the cache and the vector units.
void F02APZ(double* A, int IA, int m, int l, int en, int COLMAX, int ROWMIN, double p, double q,
            double r, double* V, int IV, int LO, int HI);

}  // namespace orven
