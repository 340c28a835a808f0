// SPDX-License-Identifier: BSD-3-Clause
// The gateway engine on the test host: a call re-entered from inside a
// library call, the order of the checks against the workspace, and the
// results taken back from a MATLAB function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.hpp"
#include "entry.hpp"
#include "gateways/gateway.hpp"
#include "host/test_host.hpp"
#include "marshal/marshal.hpp"

using namespace orvenf;
using orven_test::trimmed;

namespace {

// t02aaf(a, n) -> [A, EVAL, NAME]: A := 2a; in between, calls the MATLAB
// function "inner" (which runs the module again) and takes its 3 x 1
// result into EVAL; NAME is the length of the name of argument 1 as the
// messages would give it after the inner call.
namespace t02aaf {
using namespace gw;
ORVENF_ARGUMENTS(a, n);
ORVENF_WORK(EVAL, NAME);
constexpr Argument kArguments[] = {{a, Real, matrix(n, n)}, {n, Int, early}};
constexpr WorkArray kWork[] = {{EVAL, Real, Sz<n>}, {NAME, Int, one}};
constexpr Result kResults[] = {{a, Val<n>, Val<n>}, {EVAL, Val<n>, one}, {NAME}};

void call(const Workspace& w) {
    const int nn = w.iv(n);
    for (int i = 0; i < nn * nn; ++i) w.r(a)[i] *= 2.0;
    Array out[1] = {nullptr};
    ZCALL(1, out, 0, nullptr, "inner");
    const Expected expected[] = {{Kind::Real, nn, 1, w.r(EVAL), nn}};
    take_results("inner", out, expected);
    w.iv(NAME) = static_cast<int>(ZARGNM(1, 15, "t02aaf").size());
}

ORVENF_GATEWAY(t02aaf);
}  // namespace t02aaf

TEST(Engine, ReenteredFromInsideACall) {
    TestHost h;
    // The inner call: eigenvalues of diag(3, 1, 2) through the module.
    h.define("inner", [&h](int nlhs, Array* plhs, int, Array*) {
        std::vector<Array> args = {h.string("f02aaf"), h.real(3, 3, {3, 0, 0, 0, 1, 0, 0, 0, 2}), h.scalar(3),
                                   h.scalar(3), h.scalar(0)};
        Array res[2] = {nullptr, nullptr};
        auto error = entry(h, 2, res, static_cast<int>(args.size()), args.data());
        ASSERT_FALSE(error) << *error;
        if (nlhs >= 1) plhs[0] = res[0];
    });
    Array args[] = {h.real(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), h.scalar(3)};
    Array out[3] = {};
    {
        HostScope scope(h);
        run_gateway(t02aaf::gateway, 3, out, 2, args);
    }
    EXPECT_EQ(TestHost::of(out[0]).re, (std::vector<double>{2, 4, 6, 8, 10, 12, 14, 16, 18}));
    EXPECT_EQ(TestHost::of(out[1]).re, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(TestHost::of(out[2]).re, (std::vector<double>{1}));  // "a": the outer list is back
}

TEST(Engine, ResultsOfAFunctionAreChecked) {
    TestHost h;
    HostScope scope(h);
    double dest[3] = {};
    const Expected expected[] = {{Kind::Real, 3, 1, dest, 3}};
    struct Case {
        Array value;
        const char* error;
    };
    const Case cases[] = {
        {h.empty(), "LHS argument (1) is undefined"},
        {h.real(2, 1, {1, 2}), "LHS argument (1) has incorrect dimension"},
        {h.complex(3, 1, {1, 2, 3}, {0, 1, 0}), "LHS argument (1) must be REAL"},
        {h.real(1, 3, {4, 5, 6}), nullptr},  // a row for a column
    };
    for (const Case& c : cases) {
        std::optional<std::string> error;
        try {
            take_results("image", &c.value, expected);
        } catch (const CallError& e) {
            error = e.text;
        }
        if (c.error)
            EXPECT_EQ(trimmed(error), c.error);
        else
            EXPECT_FALSE(error) << *error;
    }
    EXPECT_EQ(dest[2], 6.0);
}

// Calls whose sizes disagree with their arrays are refused by the checks,
// before any workspace is taken, however little memory the host has.
TEST(Engine, InconsistentSizesAllocateNothing) {
    TestHost h;
    h.set_memory_limit(1 << 20);
    struct Case {
        std::vector<Array> args;
        int nlhs;
        const char* error;
    };
    const Case cases[] = {
        {{h.string("f07adf"), h.real(3, 1, {1, 2, 3}), h.scalar(2147483647), h.scalar(3), h.scalar(1)},
         3,
         "RHS argument (a) has incorrect dimension"},
        {{h.string("f02aaf"), h.scalar(1), h.scalar(1e9), h.scalar(1), h.scalar(0)},
         2,
         "RHS argument (a) has incorrect dimension"},
        {{h.string("f02agf"), h.scalar(1), h.scalar(1), h.scalar(1), h.scalar(1), h.scalar(2e9), h.scalar(0)},
         6,
         "RHS argument (a) has incorrect dimension"},
    };
    for (const Case& c : cases) {
        h.call(c.nlhs, c.args);
        EXPECT_EQ(trimmed(h.error), c.error);
        EXPECT_EQ(h.bytes_allocated, 0);
    }
}

// What is left after the checks is a genuine request: one clear message
// that names the argument asking for it, when it cannot be met, before any
// memory is touched.  The memory counted is the workspace and the results.
TEST(Engine, GenuineRequestBeyondTheMemory) {
    TestHost h;
    h.set_memory_limit(std::int64_t{1} << 30);
    Array a = h.real(3, 3, {2, 1, 0, 1, 2, 1, 0, 1, 2});
    h.call(3, {h.string("f02abf"), a, h.scalar(3), h.scalar(1e8), h.scalar(3), h.scalar(0)});
    EXPECT_EQ(trimmed(h.error), "RHS argument (iv) asks for more memory than is free");
    EXPECT_EQ(h.stdout_lines, (std::vector<std::string>{"??? Error using ==> f02abf.m", "",
                                                        "Memory the call's arrays need: 7.20 GB",
                                                        "Memory free now              : 1.07 GB"}));
    EXPECT_EQ(h.bytes_allocated, 0);
    // A leading dimension larger than needed is fine when memory allows.
    auto r = h.call(3, {h.string("f02abf"), a, h.scalar(3), h.scalar(5), h.scalar(3), h.scalar(0)});
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_EQ(TestHost::of(r[1]).m, 5);
}

// The leading dimension of an output below the order: the output array
// would be too small, so it is that argument's incorrect dimension.
TEST(Engine, OutputLeadingDimensionBelowTheOrder) {
    TestHost h;
    Array a = h.real(3, 3, {2, 1, 0, 1, 2, 1, 0, 1, 2});
    h.call(3, {h.string("f02abf"), a, h.scalar(3), h.scalar(2), h.scalar(3), h.scalar(0)});
    EXPECT_EQ(trimmed(h.error), "RHS argument (iv) has incorrect dimension");
    EXPECT_EQ(h.stdout_lines,
              (std::vector<std::string>{"??? Error using ==> f02abf.m", "", "Supplied first dimension : 2",
                                        "Expected first dimension : 3"}));
    h.call(6, {h.string("f02agf"), a, h.scalar(3), h.scalar(3), h.scalar(1), h.scalar(3), h.scalar(0)});
    EXPECT_EQ(trimmed(h.error), "RHS argument (ivi) has incorrect dimension");
}

}  // namespace
