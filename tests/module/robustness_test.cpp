// Every routine of the name table, called many times with arguments drawn
// at random from a pool of odd values: wrong kinds, shapes and sizes,
// negative and huge sizes, NaN and infinities, pivots out of range.  A call
// must end either with all its results or with an error; under the
// sanitizer build any access outside an array fails the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "gateways/table.hpp"
#include "host/test_host.hpp"

using namespace orvenf;

namespace {

struct Pool {
    TestHost& h;
    std::mt19937 rng;

    Array scalar() {
        static const double values[] = {-1, 0, 1, 2, 3, 4, 5, 7, 2.5, -0.0, 1e10, 2147483647.0,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity()};
        return h.scalar(values[rng() % std::size(values)]);
    }

    Array matrix() {
        const std::int64_t m = rng() % 6, n = rng() % 6;
        std::vector<double> v(m * n);
        std::uniform_real_distribution<double> u(-1, 1);
        for (double& x : v) x = (rng() % 17 == 0) ? std::numeric_limits<double>::quiet_NaN() : u(rng);
        if (rng() % 4 == 0) {
            std::vector<double> im(m * n, rng() % 2 ? 0.0 : 1.0);
            return h.complex(m, n, v, im);
        }
        return h.real(m, n, v);
    }

    Array any() {
        switch (rng() % 7) {
            case 0: return h.string(std::string(1, "NTCULnx"[rng() % 7]));
            case 1: return h.string(rng() % 2 ? "Upper" : "");
            case 2: return h.non_numeric(1, 1);
            case 3:
            case 4: return scalar();
            default: return matrix();
        }
    }
};

TEST(Robustness, NoCallReachesOutsideItsArrays) {
    TestHost h;
    Pool pool{h, std::mt19937(12345)};
    // The functions a routine may call back, named as its arguments are.
    h.define("dot", [&h](int, Array* plhs, int, Array* prhs) {
        plhs[0] = h.scalar(1.0);
        plhs[1] = prhs[0];
    });
    h.define("image", [](int, Array* plhs, int, Array* prhs) {
        plhs[0] = prhs[0];
        plhs[1] = prhs[2];
    });
    h.define("monit", [](int, Array*, int, Array*) {});
    int routines = 0;
    for (const RoutineEntry& e : routine_table()) {
        if (!e.gateway) continue;
        ++routines;
        const int nargs = static_cast<int>(e.gateway->args.size());
        const int nres = static_cast<int>(e.gateway->results.size());
        int completed = 0;
        for (int trial = 0; trial < 3000; ++trial) {
            // Mostly plausible calls: a square matrix with matching sizes,
            // then some arguments replaced by odd ones.
            const int n = 1 + pool.rng() % 5;
            std::vector<Array> args;
            args.reserve(nargs + 1);
            for (int k = 0; k < nargs; ++k) {
                const gw::Argument& a = e.gateway->args[k];
                const bool vector = a.shape.rows.arg < 0 && a.shape.rows.value == 0 && a.shape.cols.value == 1;
                if (a.kind == Kind::Function) {
                    std::string_view names = e.gateway->plist;  // the k-th name of the list
                    for (int skip = 0; skip < k; ++skip) names.remove_prefix(names.find(',') + 1);
                    args.push_back(h.string(std::string(names.substr(0, names.find(',')))));
                } else if (a.kind == Kind::Real)
                    args.push_back(h.real(n, n, std::vector<double>(n * n, 1.0 + k)));
                else if (a.kind == Kind::String)
                    args.push_back(h.string(std::string(1, "NTCUL"[pool.rng() % 5])));
                else if (vector)
                    args.push_back(h.real(n, 1, std::vector<double>(n, 1.0)));
                else
                    args.push_back(h.scalar(k + 1 == nargs ? 1 : n));
            }
            const int changes = pool.rng() % 4;
            for (int c = 0; c < changes; ++c) args[pool.rng() % nargs] = pool.any();
            const int nlhs = pool.rng() % 8 == 0 ? static_cast<int>(pool.rng() % (nres + 2)) : nres;
            args.insert(args.begin(), h.string(e.name));
            auto results = h.call(nlhs, args);
            if (!h.error) {
                ++completed;
                ASSERT_EQ(static_cast<int>(results.size()), nres);
                for (Array r : results) ASSERT_NE(r, nullptr);
            } else {
                ASSERT_FALSE(h.error->empty());
            }
        }
        // The plausible calls do run, unless the routine checks what its
        // integer arrays hold (indices that random values seldom satisfy).
        bool checks_contents = false;
        for (const gw::Need& need : e.gateway->needs) checks_contents |= need.what == gw::Need::Content;
        if (!checks_contents) {
            EXPECT_GT(completed, 0) << e.name;
        }
        std::printf("%s: %d of 3000 calls completed\n", e.name, completed);
    }
    EXPECT_GE(routines, 8);
}

}  // namespace
