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

namespace kern {

// The kernels share a result between threads only when each part gets at
// least the work of its threshold (src/library/kernels/thresholds.hpp);
// set_part_work_scale(S) multiplies every threshold by S from now on, so
// that tests can cut small problems into many parts (1 restores the
// measured thresholds).  Call it with no library call running.
void set_part_work_scale(double scale);

}  // namespace kern

}  // namespace orven
