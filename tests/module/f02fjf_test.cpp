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
    std::vector<Array> call(Array image) {
        const int n = 8, k = 4;
        std::vector<Array> args = {h.string("f02fjf"), h.scalar(2), h.string("dot"), image, h.handle("monit"),
                                   h.scalar(0), h.real(n, k, std::vector<double>(n * k, 0.0)), h.scalar(n),
                                   h.scalar(1), h.scalar(1), h.scalar(1e-10), h.scalar(200), h.scalar(n),
                                   h.scalar(k), h.scalar(3 * k + std::max(k * k, 2 * n)), h.scalar(1)};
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

}  // namespace
