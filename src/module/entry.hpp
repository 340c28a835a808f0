// SPDX-License-Identifier: BSD-3-Clause
// The module's entry: reads the routine name and hands the call to the
// routine's gateway.  Every error of the call, MATLAB-side or a hard
// failure of the library, ends here: no exception leaves it.  The caller
// passes the message it returns to the host's error exit once every C++
// object of the call is gone.
#pragma once

#include <optional>
#include <string>

#include "host/host.hpp"

namespace orvenf {

[[nodiscard]] std::optional<std::string> entry(Host& h, int nlhs, Array* plhs, int nrhs, const Array* prhs);

}  // namespace orvenf
