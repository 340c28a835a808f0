// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the leastsq family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/leastsq.hpp"

namespace orven {

void F04JGZ(int M, int N, bool SVD, int IRANK, double* B, const double* A, int NRA, const double* SV, int NSV,
            double* X, double& SIGMA, double* WORK, int& IFAIL);
void F04JAY(int N, int IRANK, const double* SV, int NSV, const double* C, const double* PT, int NRPT,
            double* X, double* WORK);
double F04JGW(int N, const double* X);

}  // namespace orven
