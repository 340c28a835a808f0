// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the blocksize family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/blocksize.hpp"

namespace orven {

// Reads (RWFLAG = 0) or stores (RWFLAG /= 0) parameter ISPEC (1..8) of the
// row of routine NAME ("F07ADF").  IVAL := -1 for ISPEC outside 1..8 (nothing
// stored), IVAL := -2 for a name without a row.
void F07ZAZ(int ISPEC, std::string_view NAME, int& IVAL, int RWFLAG);
// Index 0..124 of a routine name in the table's name space; 0 for a name
// that is not known.  Only upper-case names are recognised.
int F07ZAY(std::string_view NAME);

}  // namespace orven
