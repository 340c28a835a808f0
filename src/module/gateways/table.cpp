#include "gateways/table.hpp"

namespace orvenf {

// Gateways defined in this directory, one file per routine.

static const RoutineEntry kRoutines[] = {
    {"f01mcf", nullptr}, {"f01qcf", nullptr}, {"f01qdf", nullptr}, {"f01qef", nullptr},
    {"f01rcf", nullptr}, {"f01rdf", nullptr}, {"f01ref", nullptr}, {"f02aaf", nullptr},
    {"f02abf", nullptr}, {"f02adf", nullptr}, {"f02aef", nullptr}, {"f02aff", nullptr},
    {"f02agf", nullptr}, {"f02ajf", nullptr}, {"f02akf", nullptr}, {"f02awf", nullptr},
    {"f02axf", nullptr}, {"f02bbf", nullptr}, {"f02bjf", nullptr}, {"f02fjf", nullptr},
    {"f02wef", nullptr}, {"f02xef", nullptr}, {"f04adf", nullptr}, {"f04arf", nullptr},
    {"f04asf", nullptr}, {"f04atf", nullptr}, {"f04axf", nullptr}, {"f04faf", nullptr},
    {"f04jgf", nullptr}, {"f04mcf", nullptr}, {"f07adf", nullptr}, {"f07aef", nullptr},
    {"f07fdf", nullptr}, {"f07fef", nullptr},
};

std::span<const RoutineEntry> routine_table() { return kRoutines; }

}  // namespace orvenf
