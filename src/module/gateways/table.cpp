#include "gateways/table.hpp"

namespace orvenf {

// Gateways defined in this directory, one file per routine.
extern const Gateway f02aaf_gateway, f02abf_gateway, f02aff_gateway, f02agf_gateway;
extern const Gateway f07adf_gateway, f07aef_gateway, f07fdf_gateway, f07fef_gateway;

static const RoutineEntry kRoutines[] = {
    {"f01mcf", nullptr}, {"f01qcf", nullptr}, {"f01qdf", nullptr}, {"f01qef", nullptr},
    {"f01rcf", nullptr}, {"f01rdf", nullptr}, {"f01ref", nullptr}, {"f02aaf", &f02aaf_gateway},
    {"f02abf", &f02abf_gateway}, {"f02adf", nullptr}, {"f02aef", nullptr}, {"f02aff", &f02aff_gateway},
    {"f02agf", &f02agf_gateway}, {"f02ajf", nullptr}, {"f02akf", nullptr}, {"f02awf", nullptr},
    {"f02axf", nullptr}, {"f02bbf", nullptr}, {"f02bjf", nullptr}, {"f02fjf", nullptr},
    {"f02wef", nullptr}, {"f02xef", nullptr}, {"f04adf", nullptr}, {"f04arf", nullptr},
    {"f04asf", nullptr}, {"f04atf", nullptr}, {"f04axf", nullptr}, {"f04faf", nullptr},
    {"f04jgf", nullptr}, {"f04mcf", nullptr}, {"f07adf", &f07adf_gateway}, {"f07aef", &f07aef_gateway},
    {"f07fdf", &f07fdf_gateway}, {"f07fef", &f07fef_gateway},
};

std::span<const RoutineEntry> routine_table() { return kRoutines; }

}  // namespace orvenf
