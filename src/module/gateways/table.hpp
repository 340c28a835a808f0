// The routine name table: the 34 names a MATLAB call can use, each bound to
// its gateway (nullptr while the routine is not available).
#pragma once

#include <span>

#include "gateways/gateway.hpp"

namespace orvenf {

struct RoutineEntry {
    const char* name;
    const gw::Gateway* gateway;
};

std::span<const RoutineEntry> routine_table();

}  // namespace orvenf
