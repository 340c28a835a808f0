// SPDX-License-Identifier: BSD-3-Clause
// The step timer of the call-cost benchmark (built with ORVENF_CALL_STAGES).
#include "gateways/stages.hpp"

#ifdef ORVENF_CALL_STAGES
#include <time.h>

namespace orvenf::stages {
namespace {

// One timer for the module: MATLAB calls it on one thread.  A call made
// from inside a call (a user function calling the module again) charges
// its steps to the same totals.
struct Totals {
    std::int64_t ns[kStages] = {};
    std::int64_t calls = 0;
    std::int64_t last = 0;
} g_totals;

// A wall clock read without entering the kernel: a processor-time clock
// costs a system call here, more than some steps take.  The benchmark
// takes the least of several batches, which the machine's other work
// cannot make smaller.
std::int64_t now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

}  // namespace

void start() {
    ++g_totals.calls;
    g_totals.last = now();
}

void mark(Stage s) {
    const std::int64_t t = now();
    g_totals.ns[s] += t - g_totals.last;
    g_totals.last = t;
}

void take(double seconds[kStages], std::int64_t& calls) {
    for (int s = 0; s < kStages; ++s) {
        seconds[s] = static_cast<double>(g_totals.ns[s]) * 1e-9;
        g_totals.ns[s] = 0;
    }
    calls = g_totals.calls;
    g_totals.calls = 0;
}

}  // namespace orvenf::stages
#endif
