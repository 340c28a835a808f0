// Run-time detection of AVX2.
#include "simd.hpp"

namespace orven::kern {

namespace {
bool g_forced_baseline = false;
}

bool use_avx2() {
    // The processor is checked once, on the first call; the forced flag is read again on every
    // call.
    static const bool has = [] {
        // Initializes the processor data that __builtin_cpu_supports reads.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has && !g_forced_baseline;
}

void force_baseline(bool on) { g_forced_baseline = on; }

}  // namespace orven::kern
