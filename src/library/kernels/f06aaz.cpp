// SPDX-License-Identifier: BSD-3-Clause
// Argument errors of the kernels and of the F07 routines.
#include <string>

#include "orven/kernels.hpp"
#include "orven/services.hpp"
#include "orven/detail/kernels.hpp"
#include "orven/detail/services.hpp"

namespace orven {

// Writes " ** On entry to <SRNAME> parameter number <INFO> had an illegal
// value" (80 characters) and ends the call through P01ACF in hard-failure
// mode.  SRNAME is the 13-character text "library name/BLAS name"; an F06
// kernel fails with code -1 and no variable name, any other routine with
// code -INFO under the name "INFO".
void F06AAZ(std::string_view SRNAME, int INFO) {
    const std::string rec = fixed(" ** On entry to " + fixed(SRNAME, 13) + " parameter number " +
                                      fmt_int(INFO, 2) + " had an illegal value",
                                  80);
    const bool kernel = SRNAME.substr(0, 3) == "F06";
    const int code = kernel ? -1 : -INFO;
    const std::string_view name = SRNAME.substr(0, 6);
    P01ACF(0, code, name, kernel ? "    " : "INFO", 1, &rec);
    // P01ACF does not come back in hard-failure mode with a nonzero code;
    // a zero code (INFO = 0 from an F07 caller) still ends the call here.
    P01ABZ();
}

}  // namespace orven
