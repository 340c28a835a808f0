// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the nseig family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/nseig.hpp"

namespace orven {

// Exchange step of the balancing: records J as SCALE(M) and, when J differs
// from M, swaps columns J and M in rows 1..L and rows J and M in columns K..N.
void F01ATZ(int M, double* A, int IA, double* SCALE, int L, int K, int N, int J);

// ---------------------------------------------------------------- complex
// Exchange step of F01AVF: F01ATZ on both arrays.
void F01AVZ(int M, double* AR, int IAR, double* AI, int IAI, double* SCALE, int L, int K, int N, int J);
// VR + i*VI := the transformation matrix of the elimination left in AR, AI
// and IROW by F01AMF.
void F02AKY(int N, int KLOW, int KHIGH, const int* IROW, const double* AR, int IAR, const double* AI, int IAI,
            double* VR, int IVR, double* VI, int IVI);
// Eigenvalues and eigenvectors of the upper Hessenberg matrix AR + i*AI
// (destroyed), VR + i*VI holding on entry the transformation that produced
// it.  Rows and columns outside LOW..UPP hold isolated eigenvalues.  On
// exit column j of VR + i*VI is the (unnormalized) eigenvector of
// eigenvalue j.  IFAIL returns 0, or 1 when the budget of 30*N iterations
// is used up (no error exit).
void F02AKZ(int N, int LOW, int UPP, double EPS, double* AR, int IAR, double* AI, int IAI, double* EVALR,
            double* EVALI, double* VR, int IVR, double* VI, int IVI, int& IFAIL);

}  // namespace orven
