// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the sparse family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/sparse.hpp"

namespace orven {

// ---------------------------------------------------------------- envelope
// The steps of F04MCF on checked arguments: the first step reads B and
// writes X, the later ones work in X.
void F04MCZ(int N, const double* AL, const double* D, const int* NROW, int IR, const double* B, int NRB,
            int ISELCT, double* X, int NRX);
// L Y = B (unit diagonal), Y may be B.
void F04MCX(int N, const double* AL, const int* NROW, int IR, const double* B, int NRB, double* Y, int NRY);
// D Y = B, Y may be B.
void F04MCY(int N, const double* D, int IR, const double* B, int NRB, double* Y, int NRY);
// L' X = Y (unit diagonal), X may be Y.
void F04MCW(int N, const double* AL, const int* NROW, int IR, const double* Y, int NRY, double* X, int NRX);
// Copies the N by IR matrix Y into X.
void F04MCV(int N, int IR, const double* Y, int NRY, double* X, int NRX);

// ---------------------------------------------------------------- sparse LU
void F04AXZ(int N, const int* ICN, const double* A, int LICN, const int* LENR, const int* LENRL,
            const int* LENOFF, const int* IDISP, const int* IP, const int* IQ, double* X, double* W,
            int MTYPE, double& RESID);

}  // namespace orven
