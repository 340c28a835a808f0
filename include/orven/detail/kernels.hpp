// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the kernels family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/kernels.hpp"

namespace orven {

// Reports that argument INFO (1-based position) of the kernel or F07 routine
// named by the 13-character text SRNAME ("F06PAF/DGEMV ", "F07ADF/DGETRF")
// had an illegal value: writes the record and ends the call through P01ACF
// in hard-failure mode.  Error code -1 for F06 kernels, -INFO otherwise.
[[noreturn]] void F06AAZ(std::string_view SRNAME, int INFO);

}  // namespace orven
