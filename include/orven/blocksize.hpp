// Block-size table of the blocked factorizations.
//
// A static table of eight tuning parameters for each of 48 routine families
// of chapters F07 and F08.  Parameter 1 is the block size NB a factorization
// uses (1 as shipped everywhere this library reads it, so every
// factorization starts on its unblocked path); a store through F07ZAZ lasts
// while the library is loaded.
#pragma once

#include <string_view>

namespace orven {

// Reads (RWFLAG = 0) or stores (RWFLAG /= 0) parameter ISPEC (1..8) of the
// row of routine NAME ("F07ADF").  IVAL := -1 for ISPEC outside 1..8 (nothing
// stored), IVAL := -2 for a name without a row.
void F07ZAZ(int ISPEC, std::string_view NAME, int& IVAL, int RWFLAG);

// Index 0..124 of a routine name in the table's name space; 0 for a name
// that is not known.  Only upper-case names are recognised.
int F07ZAY(std::string_view NAME);

}  // namespace orven
