// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the dotprod family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/dotprod.hpp"

namespace orven {

// X03AAY: the double-length accumulation of X03AAF, without checks (N <= 0
// gives the normalised starting value).
void X03AAY(const double* A, int LENA, const double* B, int LENB, int N, int INCA, int INCB, double CHI,
            double CLO, double& DHI, double& DLO);

}  // namespace orven
