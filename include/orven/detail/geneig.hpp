// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the geneig family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/geneig.hpp"

namespace orven {

// ---------------------------------------------------------------- QZ
void F02BJW(int N, double* A, int IA, double* B, int IB, bool MATV, double* V, int IV);
void F02BJX(int N, double* A, int IA, double* B, int IB, double EPS1, bool MATV, double* V, int IV, int* ITS,
            int& IFAIL);
void F02BJY(int N, double* A, int IA, double* B, int IB, double* ALPR, double* ALPI, double* BETA, bool MATV,
            double* V, int IV);
void F02BJZ(int N, const double* A, int IA, double* B, int IB, const double* ALPR, const double* ALPI,
            const double* BETA, double* V, int IV);

}  // namespace orven
