// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the bisect family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/bisect.hpp"

namespace orven {

int F02BEZ(int P, int Q, const double* D, const double* E2, int N, double X, double EPS);

}  // namespace orven
