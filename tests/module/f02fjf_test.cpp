// SPDX-License-Identifier: BSD-3-Clause
// The simultaneous-iteration gateway on the test host: its callbacks into
// "MATLAB functions", the arrays they make and free, errors raised inside
// them, and functions given by handle.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "capture.hpp"
#include "host/test_host.hpp"

using namespace orvenf;
using orven_test::trimmed;

namespace {

class SimIterGateway : public ::testing::Test {
protected:
    TestHost h;
    std::vector<double> lambda = {6, -5, 4, 3, 2, 1, 0.5, 0.25};
    int images = 0;

    void SetUp() override {
        h.define("dot", [this](int, Array* plhs, int, Array* prhs) {
            const auto &z = TestHost::of(prhs[2]).re, &w = TestHost::of(prhs[3]).re;
            double s = 0.0;
            for (std::size_t i = 0; i < z.size(); ++i) s += z[i] * w[i];
            plhs[0] = h.scalar(s);
            plhs[1] = h.scalar(TestHost::of(prhs[0]).re[0]);
        });
        h.define("image", [this](int, Array* plhs, int, Array* prhs) {
            ++images;
            const auto& z = TestHost::of(prhs[2]).re;
            std::vector<double> w(z.size());
            for (std::size_t i = 0; i < z.size(); ++i) w[i] = lambda[i] * z[i];
            plhs[0] = h.scalar(0);
            plhs[1] = h.real(1, static_cast<std::int64_t>(w.size()), w);  // a row for a column
        });
        h.define("monit", [](int, Array*, int, Array*) {});
        h.define("broken", [](int, Array*, int, Array*) { throw std::runtime_error("the operator broke"); });
    }

    // Calls f02fjf; made_in_call counts the arrays made during the call.
    int made_in_call = 0;
    std::vector<Array> call(Array image, Array dot = nullptr) {
        const int n = 8, k = 4;
        if (!dot) dot = h.string("dot");
        std::vector<Array> args = {h.string("f02fjf"),
                                   h.scalar(2),
                                   dot,
                                   image,
                                   h.handle("monit"),
                                   h.scalar(0),
                                   h.real(n, k, std::vector<double>(n * k, 0.0)),
                                   h.scalar(n),
                                   h.scalar(1),
                                   h.scalar(1),
                                   h.scalar(1e-10),
                                   h.scalar(200),
                                   h.scalar(n),
                                   h.scalar(k),
                                   h.scalar(3 * k + std::max(k * k, 2 * n)),
                                   h.scalar(1)};
        const int before = h.created;
        h.destroyed = 0;
        auto r = h.call(5, args);
        made_in_call = h.created - before;
        return r;
    }
};

TEST_F(SimIterGateway, CallbacksByNameAndByHandle) {
    for (Array image : {h.string("image"), h.handle("image")}) {
        auto r = call(image);
        ASSERT_FALSE(h.error) << *h.error;
        EXPECT_EQ(TestHost::of(r[4]).re[0], 0.0);
        EXPECT_EQ(TestHost::of(r[0]).re[0], 2.0);
        EXPECT_NEAR(TestHost::of(r[2]).re[0], 6.0, 1e-9);
        EXPECT_NEAR(TestHost::of(r[2]).re[1], -5.0, 1e-9);
        // Every array made for a callback, and every array a callback
        // returned, is freed once the callback ends: only the five results
        // of the call remain.
        EXPECT_GT(h.destroyed, 100);
        EXPECT_EQ(made_in_call - 5, h.destroyed);
    }
}

TEST_F(SimIterGateway, ErrorInsideAUserFunction) {
    call(h.string("broken"));
    EXPECT_EQ(trimmed(h.error), "Error in the user function broken: the operator broke");
    call(h.handle("broken"));
    EXPECT_EQ(trimmed(h.error), "Error in the user function image: the operator broke");
    // Nothing is left half-way: the next call works.
    auto r = call(h.string("image"));
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_NEAR(TestHost::of(r[2]).re[0], 6.0, 1e-9);
}

// A function that returns fewer results than the routine asks for (a
// handle may) ends the call with a message that names the function by its
// role and the first missing result; nothing missing is read.  The line
// before the message tells how the function is called.
TEST_F(SimIterGateway, FunctionsReturningTooFewResults) {
    struct Role {
        const char* name;
        const char* form;
    };
    const Role roles[] = {{"dot", "[value, flag] = dot(flag, n, z, w)"},
                          {"image", "[flag, w] = image(flag, n, z)"}};
    for (const Role& role : roles)
        for (int returned = 0; returned < 2; ++returned)
            for (bool by_handle : {false, true}) {
                SCOPED_TRACE(std::string(role.name) + " returning " + std::to_string(returned) +
                             (by_handle ? ", a handle" : ", by name"));
                // The full function, its results beyond `returned` withdrawn.
                h.define("short", [this, role, returned](int nlhs, Array* plhs, int nrhs, Array* prhs) {
                    std::string full = role.name;
                    h.call_matlab(nlhs, plhs, nrhs, prhs, full);
                    for (int i = returned; i < nlhs; ++i) plhs[i] = nullptr;
                });
                Array f = by_handle ? h.handle("short") : h.string("short");
                const bool is_dot = std::string(role.name) == "dot";
                call(is_dot ? h.string("image") : f, is_dot ? f : nullptr);
                EXPECT_EQ(trimmed(h.error),
                          "Result " + std::to_string(returned + 1) + " of the user function " + role.name +
                              " is missing: it returned " + std::to_string(returned) + " of 2");
                const std::string label = by_handle ? role.name : "short";
                const std::string who = by_handle ? role.name : std::string(role.name) + " (short)";
                EXPECT_EQ(h.stdout_lines, (std::vector<std::string>{"??? Error using ==> " + label + ".m", "",
                                                                    "Returned by the user function " + who +
                                                                        ", called as " + role.form}));
            }
    auto r = call(h.string("image"));
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_NEAR(TestHost::of(r[2]).re[0], 6.0, 1e-9);
}

// A result refused by its check keeps the message the check makes (it
// names the result by its position); the line after the check's own lines
// names the function that returned it, dot or image.
TEST_F(SimIterGateway, RefusedResultsNameTheirFunction) {
    h.define("wide", [this](int, Array* plhs, int, Array* prhs) {
        plhs[0] = h.scalar(TestHost::of(prhs[0]).re[0]);
        plhs[1] = h.real(2, 8, std::vector<double>(16, 1.0));
    });
    call(h.handle("wide"));
    EXPECT_EQ(trimmed(h.error), "LHS argument (2) has incorrect dimension");
    EXPECT_EQ(
        h.stdout_lines,
        (std::vector<std::string>{
            "??? Error using ==> image.m", "", "Supplied first dimension : 2", "Expected first dimension : 8",
            "Supplied second dimension: 8", "Expected second dimension: 1",
            "Returned by the user function image, called as [flag, w] = image(flag, n, z)"}));
    h.define("halves", [this](int, Array* plhs, int, Array* prhs) {
        plhs[0] = h.scalar(0.5);
        plhs[1] = h.scalar(TestHost::of(prhs[0]).re[0] + 0.5);
    });
    call(h.string("image"), h.string("halves"));
    EXPECT_EQ(trimmed(h.error), "LHS argument (2) must be INTEGER");
    EXPECT_EQ(h.stdout_lines.back(),
              "Returned by the user function dot (halves), called as [value, flag] = dot(flag, n, z, w)");
}

}  // namespace
