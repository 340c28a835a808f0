// SPDX-License-Identifier: BSD-3-Clause
// The routine name table: the names a MATLAB call can use, each bound to
// its gateway, in the order of gateways/routines.def.
#pragma once

#include <span>

#include "gateways/gateway.hpp"

namespace orvenf {

struct RoutineEntry {
    const char* name;
    const gw::Gateway* gateway;  // never null
};

std::span<const RoutineEntry> routine_table();

}  // namespace orvenf
