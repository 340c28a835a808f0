// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the services family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/services.hpp"

namespace orven {

// ---------------------------------------------------------------- failures
// Reports that integer argument NAME of SRNAME has the invalid value IVALUE
// and adds 1 to NERR.  Silent only for IFAIL = 1 (units digit 1, tens 0).
void P01ABY(int IVALUE, std::string_view NAME, int IFAIL, int& NERR, std::string_view SRNAME);
// The same for an option-letter argument with the invalid text CVALUE.
void P01ABW(std::string_view CVALUE, std::string_view NAME, int IFAIL, int& NERR, std::string_view SRNAME);
// Ends the current call (hard failure) by throwing HardFailure for the last
// failure that P01ABF or P01ACF reported.
[[noreturn]] void P01ABZ();

// ---------------------------------------------------------------- constants
// Fills MCONST (12 entries, 1-based in the description, 0-based here): the
// constants on the first call only, the units and entry 10 on every call.
void X02ZAZ();
extern double MCONST[12];

// ---------------------------------------------------------------- random numbers
// Sets up the generator on its own first call; clears FLAG.
void G05CAZ(bool& FLAG);
// Refills the generator's batch of 63 numbers (REINIT: from the seed).
void G05CAY(bool REINIT);

}  // namespace orven
