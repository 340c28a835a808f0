#include "gateways/table.hpp"

// Gateways defined in this directory, one file per routine, each in its own
// namespace orvenf::gateways::<name>.
#define ORVENF_DECLARE(routine) \
    namespace orvenf::gateways::routine { extern const gw::Gateway gateway; }
ORVENF_DECLARE(f02aaf)
ORVENF_DECLARE(f02abf)
ORVENF_DECLARE(f02adf)
ORVENF_DECLARE(f02aef)
ORVENF_DECLARE(f02aff)
ORVENF_DECLARE(f02agf)
ORVENF_DECLARE(f02ajf)
ORVENF_DECLARE(f02akf)
ORVENF_DECLARE(f02awf)
ORVENF_DECLARE(f02axf)
ORVENF_DECLARE(f02bbf)
ORVENF_DECLARE(f02bjf)
ORVENF_DECLARE(f02fjf)
ORVENF_DECLARE(f01mcf)
ORVENF_DECLARE(f01qcf)
ORVENF_DECLARE(f01qdf)
ORVENF_DECLARE(f01qef)
ORVENF_DECLARE(f01rcf)
ORVENF_DECLARE(f01rdf)
ORVENF_DECLARE(f01ref)
ORVENF_DECLARE(f02wef)
ORVENF_DECLARE(f02xef)
ORVENF_DECLARE(f04jgf)
ORVENF_DECLARE(f04adf)
ORVENF_DECLARE(f04axf)
ORVENF_DECLARE(f04faf)
ORVENF_DECLARE(f04mcf)
ORVENF_DECLARE(f04arf)
ORVENF_DECLARE(f04asf)
ORVENF_DECLARE(f04atf)
ORVENF_DECLARE(f07adf)
ORVENF_DECLARE(f07aef)
ORVENF_DECLARE(f07fdf)
ORVENF_DECLARE(f07fef)
#undef ORVENF_DECLARE

namespace orvenf {

#define G(routine) {#routine, &gateways::routine::gateway}
#define NONE(routine) {#routine, nullptr}

static const RoutineEntry kRoutines[] = {
    G(f01mcf),    G(f01qcf),    G(f01qdf),    G(f01qef),    G(f01rcf),    G(f01rdf),    G(f01ref),
    G(f02aaf),    G(f02abf),    G(f02adf),    G(f02aef),    G(f02aff),    G(f02agf),    G(f02ajf),
    G(f02akf), G(f02awf),    G(f02axf), G(f02bbf),    G(f02bjf),    G(f02fjf), G(f02wef),
    G(f02xef), G(f04adf), G(f04arf),    G(f04asf),    G(f04atf),    G(f04axf),    G(f04faf),
    G(f04jgf),    G(f04mcf),    G(f07adf),    G(f07aef),    G(f07fdf),    G(f07fef),
};

#undef G
#undef NONE

std::span<const RoutineEntry> routine_table() { return kRoutines; }

}  // namespace orvenf
