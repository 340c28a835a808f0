// SPDX-License-Identifier: BSD-3-Clause
// Memory the engine takes without zeros: every byte of it is written before
// anything reads it.  Each routine runs the same calls (the fuzzer's, valid
// and perturbed, on hostile data) on a host that gives such memory as zeros
// and on one that fills it with a NaN whose 4-byte halves are no small
// integers either: the results, the messages and the lines shown must be
// the same bits.  The results the routines write in place are the host's
// own zeroed arrays; the arrays a routine reads before it writes are zero
// either way.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../fuzz/call_builder.hpp"
#include "host/test_host.hpp"

using namespace orvenf;
using namespace orvenf::fuzz;

namespace {

// What one call leaves: its error, its results, the lines it showed.
struct Seen {
    std::string error;
    std::vector<TestArray> results;
    std::vector<std::string> window, stdout_lines;
};

Seen run(const Call& c, std::uint64_t pattern) {
    TestHost h;
    h.fresh_pattern = pattern;
    define_callbacks(h, c.callbacks);
    std::vector<Array> args = {h.string(c.routine->name)};
    for (const Value& v : c.args) args.push_back(to_host(h, v));
    Seen s;
    for (Array a : h.call(c.nlhs, args)) s.results.push_back(a ? TestHost::of(a) : TestArray{});
    s.error = h.error.value_or("");
    s.window = h.window;
    s.stdout_lines = h.stdout_lines;
    return s;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 8) == 0);
}

}  // namespace

TEST(FreshMemory, UnfilledWorkspaceChangesNoResult) {
    constexpr int kCalls = 200;
    for (const Routine& r : routines()) {
        int completed = 0;
        for (int i = 0; i < kCalls; ++i) {
            SeededChoices choices(call_seed(20261217, r.name, static_cast<std::uint64_t>(i)));
            Builder builder(r, choices);
            const Call c = builder.build();
            const Seen zero = run(c, 0);
            const Seen nan = run(c, TestHost::kFreshNaN);
            const std::string label = octave_call(c);
            ASSERT_EQ(nan.error.rfind("internal error", 0), std::string::npos) << label << ": " << nan.error;
            EXPECT_EQ(zero.error, nan.error) << label;
            EXPECT_EQ(zero.window, nan.window) << label;
            EXPECT_EQ(zero.stdout_lines, nan.stdout_lines) << label;
            ASSERT_EQ(zero.results.size(), nan.results.size()) << label;
            for (std::size_t k = 0; k < zero.results.size(); ++k) {
                const TestArray &z = zero.results[k], &n = nan.results[k];
                EXPECT_TRUE(z.m == n.m && z.n == n.n && same_bits(z.re, n.re) && same_bits(z.im, n.im))
                    << label << ": result " << k + 1 << " differs";
            }
            completed += nan.error.empty();
        }
        // Some calls of every routine reach the routine and return.
        EXPECT_GT(completed, 0) << r.name;
    }
}
