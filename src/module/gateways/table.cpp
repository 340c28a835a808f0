// SPDX-License-Identifier: BSD-3-Clause
#include "gateways/table.hpp"

// Each gateway is defined in its own file, gateways/<name>g.cpp, in the
// namespace orvenf::gateways::<name>.
#define ORVENF_ROUTINE(routine)           \
    namespace orvenf::gateways::routine { \
    extern const gw::Gateway gateway;     \
    }
#include "gateways/routines.def"
#undef ORVENF_ROUTINE

namespace orvenf {

static const RoutineEntry kRoutines[] = {
#define ORVENF_ROUTINE(routine) {#routine, &gateways::routine::gateway},
#include "gateways/routines.def"
#undef ORVENF_ROUTINE
};

std::span<const RoutineEntry> routine_table() { return kRoutines; }

}  // namespace orvenf
