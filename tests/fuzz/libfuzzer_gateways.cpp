// SPDX-License-Identifier: BSD-3-Clause
// Coverage-guided fuzz target (libFuzzer): the input bytes choose the
// routine, its order, its data and the one perturbation, through the same
// builder as the in-process driver.  A finding aborts with the call printed
// as Octave code; libFuzzer keeps the input that caused it, and running this
// program on that one file reproduces it.
#include <cstdio>
#include <cstdlib>

#include "call_builder.hpp"

using namespace orvenf;
using namespace orvenf::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Routine>& all = routines();
    if (all.empty()) return 0;
    ByteChoices ch(data, size);
    const Routine& r = all[ch.below(all.size())];
    Builder b(r, ch);
    Call c = b.build();
    TestHost h;
    const Outcome out = run_settled(h, c);
    if (out.finding) {
        std::fprintf(stderr, "FINDING %s (%s, data %s): %s\n    octave: %s\n", r.name.c_str(), c.perturbation,
                     data_name(b.data()), out.what.c_str(), octave_call(c).c_str());
        std::abort();
    }
    return 0;
}
