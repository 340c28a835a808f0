// SPDX-License-Identifier: BSD-3-Clause
// Run-time choice of the instruction set of the fast paths, and the switch
// to the plain forms of the reorganised drivers.
#include "orven/detail/isa.hpp"

namespace orven::detail {

namespace {

Isa detect() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return Isa::Avx512;
    if (__builtin_cpu_supports("avx2")) return Isa::Avx2;
    return Isa::Baseline;
}

bool g_plain = false;

Isa& level_in_use() {
    static Isa level = isa_supported();
    return level;
}

}  // namespace

Isa isa_supported() {
    static const Isa level = detect();
    return level;
}

Isa isa() { return level_in_use(); }

Isa force_isa(Isa level) {
    const Isa top = isa_supported();
    level_in_use() = static_cast<int>(level) < static_cast<int>(top) ? level : top;
    return level_in_use();
}

bool plain_paths() { return g_plain; }

void force_plain_paths(bool on) { g_plain = on; }

}  // namespace orven::detail
