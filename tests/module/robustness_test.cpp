// SPDX-License-Identifier: BSD-3-Clause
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
#include <string>
#include <vector>

#include "capture.hpp"
#include "gateways/table.hpp"
#include "host/test_host.hpp"

using namespace orvenf;
using orven_test::trimmed;

namespace {

struct Pool {
    TestHost& h;
    std::mt19937 rng;

    Array scalar() {
        static const double values[] = {-1,
                                        0,
                                        1,
                                        2,
                                        3,
                                        4,
                                        5,
                                        7,
                                        2.5,
                                        -0.0,
                                        1e10,
                                        2147483647.0,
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
            case 0:
                return h.string(std::string(1, "NTCULnx"[rng() % 7]));
            case 1:
                return h.string(rng() % 2 ? "Upper" : "");
            case 2:
                return h.non_numeric(1, 1);
            case 3:
            case 4:
                return scalar();
            default:
                return matrix();
        }
    }
};

// The functions a routine may call back, named as its arguments are.
void define_callbacks(TestHost& h) {
    h.define("dot", [&h](int, Array* plhs, int, Array* prhs) {
        plhs[0] = h.scalar(1.0);
        plhs[1] = prhs[0];
    });
    h.define("image", [](int, Array* plhs, int, Array* prhs) {
        plhs[0] = prhs[0];
        plhs[1] = prhs[2];
    });
    h.define("monit", [](int, Array*, int, Array*) {});
}

// A plausible call of the routine with order n: a square matrix for every
// real or complex argument, vectors of length n, every integer n and the last one
// (IFAIL) 1, functions by the names of their arguments.
std::vector<Array> plausible_call(TestHost& h, const RoutineEntry& e, int n, std::mt19937& rng) {
    const int nargs = static_cast<int>(e.gateway->args.size());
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
        else if (a.kind == Kind::Complex)
            args.push_back(
                h.complex(n, n, std::vector<double>(n * n, 1.0 + k), std::vector<double>(n * n, 0.5)));
        else if (a.kind == Kind::String)
            args.push_back(h.string(std::string(1, "NTCUL"[rng() % 5])));
        else if (vector)
            args.push_back(h.real(n, 1, std::vector<double>(n, 1.0)));
        else
            args.push_back(h.scalar(k + 1 == nargs ? 1 : n));
    }
    return args;
}

// An error that tells of a fault of the module rather than of the call.
bool is_fault(const std::string& error) {
    for (const char* f : {"internal error", "the call was interrupted", "out of memory"})
        if (error.rfind(f, 0) == 0) return true;
    return error.empty();
}

TEST(Robustness, NoCallReachesOutsideItsArrays) {
    TestHost h;
    Pool pool{h, std::mt19937(12345)};
    define_callbacks(h);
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
            std::vector<Array> args = plausible_call(h, e, n, pool.rng);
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

// Every integer argument of every gateway set in turn to the ends of the
// 4-byte range and just past them, to -1 and to 0, in an otherwise
// plausible call: a size no array agrees with, a leading dimension of an
// array the routine writes, a count.  Each call ends with all its results
// or with a refusal of the call (never a fault), takes no more workspace
// than its arrays need, and under the sanitizers reaches nothing outside
// them.
TEST(Robustness, ExtremeIntegersInEveryPosition) {
    TestHost h;
    define_callbacks(h);
    std::mt19937 rng(2026);
    const double extremes[] = {-2147483648.0, -2147483647.0, -1.0,         0.0,
                               2147483647.0,  2147483648.0,  -2147483649.0};
    int calls = 0;
    for (const RoutineEntry& e : routine_table()) {
        const int nargs = static_cast<int>(e.gateway->args.size());
        const int nres = static_cast<int>(e.gateway->results.size());
        for (int k = 0; k < nargs; ++k) {
            if (e.gateway->args[k].kind != Kind::Integer) continue;
            for (int n : {1, 3})
                for (double x : extremes) {
                    SCOPED_TRACE(std::string(e.name) + " argument " + std::to_string(k + 1) + " = " +
                                 std::to_string(x) + ", order " + std::to_string(n));
                    std::vector<Array> args = plausible_call(h, e, n, rng);
                    const auto& a = TestHost::of(args[k]);
                    if (a.m * a.n != 1) continue;  // an integer array: its contents are another matter
                    args[k] = h.scalar(x);
                    args.insert(args.begin(), h.string(e.name));
                    auto results = h.call(nres, args);
                    ++calls;
                    EXPECT_LT(h.bytes_allocated, std::int64_t{1} << 20);
                    if (h.error) {
                        EXPECT_FALSE(is_fault(*h.error)) << *h.error;
                    } else {
                        for (Array r : results) ASSERT_NE(r, nullptr);
                    }
                }
        }
    }
    EXPECT_GT(calls, 500);
}

// The SVD gateways read LDQ only when M < N and LDPT (LDPH) only when
// M >= N with both vectors wanted; a leading dimension the routine does not
// read may be anything, down to -2^31, and must size nothing: Q (or PT)
// comes back empty and the factorization is the one a sensible value gives.
// A leading dimension the routine does read and finds too small is its own
// invalid-argument exit (IFAIL -1).
TEST(Robustness, UnreadLeadingDimensionsSizeNothing) {
    TestHost h;
    const std::vector<double> c = {1, 4, 7, 1, 2, 2, 5, 8, 0, 1, 3, 6, 10, 1, 0};  // 5 x 3
    for (const char* routine : {"f02wef", "f02xef"}) {
        const bool complex = std::string(routine) == "f02xef";
        // ldq, then ldpt (ldph); M = 5, N = 3, both vectors wanted.
        auto call = [&](double ldq, double ldpt) {
            Array a = complex ? h.complex(5, 3, c, std::vector<double>(15, 0.0)) : h.real(5, 3, c);
            Array b = complex ? h.complex(5, 1, {1, 2, 3, 4, 5}, std::vector<double>(5, 0.0))
                              : h.real(5, 1, {1, 2, 3, 4, 5});
            Array work = h.real(30, 1, std::vector<double>(30, 0.0));
            std::vector<Array> args =
                complex ? std::vector<Array>{h.string(routine),
                                             a,
                                             work,
                                             h.scalar(1),
                                             h.scalar(1),
                                             h.scalar(5),
                                             h.scalar(5),
                                             b,
                                             h.scalar(1),
                                             h.scalar(ldq),
                                             h.scalar(ldpt),
                                             h.complex(30, 1, std::vector<double>(30, 0.0),
                                                       std::vector<double>(30, 0.0)),
                                             h.scalar(5),
                                             h.scalar(3),
                                             h.scalar(1)}
                        : std::vector<Array>{
                              h.string(routine), a,           h.scalar(5), h.scalar(5), h.scalar(ldq),
                              h.scalar(ldpt),    work,        h.scalar(1), h.scalar(1), b,
                              h.scalar(1),       h.scalar(5), h.scalar(3), h.scalar(1)};
            return h.call(6, args);
        };
        auto sensible = call(5, 3);
        ASSERT_FALSE(h.error) << *h.error;
        const std::vector<double> sv = TestHost::of(sensible[2]).re;
        for (double ldq : {-2147483648.0, -1.0, 0.0, 1.0}) {
            SCOPED_TRACE(std::string(routine) + " ldq " + std::to_string(ldq));
            auto r = call(ldq, 3);
            ASSERT_FALSE(h.error) << *h.error;
            EXPECT_EQ(TestHost::of(r[5]).re[0], 0.0);
            EXPECT_EQ(TestHost::of(r[2]).re, sv);
            EXPECT_EQ(TestHost::of(r[1]).re.size(), static_cast<std::size_t>(ldq > 0 ? ldq * ldq : 0));
            EXPECT_LT(h.bytes_allocated, 4096);
        }
        for (double ldpt : {-2147483648.0, -1.0, 0.0, 2.0}) {
            SCOPED_TRACE(std::string(routine) + " ldpt " + std::to_string(ldpt));
            auto r = call(5, ldpt);
            ASSERT_FALSE(h.error) << *h.error;
            EXPECT_EQ(TestHost::of(r[5]).re[0], -1.0);
            EXPECT_LT(h.bytes_allocated, 4096);
        }
    }
}

// A sparse matrix has no data the conversions can read: refused, with a
// message that says it is sparse and what is wanted, for arguments of
// every kind and for the results of a function called back.  Other values
// without numeric data keep the plain message.
TEST(Robustness, SparseArraysAreNamedAsSuch) {
    TestHost h;
    struct Case {
        const char* routine;
        int nres;
        int position;  // 1-based, of the argument made sparse
        const char* sparse;
        const char* other;  // the message for a value of no numeric data
    };
    const Case cases[] = {
        {"f07adf", 3, 1, "RHS argument (a) must be a full REAL array, not sparse",
         "RHS argument (a) must be REAL"},
        {"f07adf", 3, 2, "RHS argument (lda) must be a full INTEGER array, not sparse",
         "RHS argument (lda) must be INTEGER"},
        {"f04adf", 3, 1, "RHS argument (a) must be a full COMPLEX array, not sparse",
         "RHS argument (a) must be COMPLEX"},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " argument " + std::to_string(c.position));
        const RoutineEntry* e = nullptr;
        for (const RoutineEntry& r : routine_table())
            if (std::string(r.name) == c.routine) e = &r;
        ASSERT_NE(e, nullptr);
        std::vector<Array> args = plausible_call(h, *e, 3, rng);
        args.insert(args.begin(), h.string(c.routine));
        const TestArray was = TestHost::of(args[c.position]);
        args[c.position] = h.sparse(was.m, was.n);
        h.call(c.nres, args);
        EXPECT_EQ(trimmed(h.error), c.sparse);
        ASSERT_FALSE(h.stdout_lines.empty());
        EXPECT_EQ(h.stdout_lines.front(), std::string("??? Error using ==> ") + c.routine + ".m");
        args[c.position] = h.non_numeric(was.m, was.n);
        h.call(c.nres, args);
        EXPECT_EQ(trimmed(h.error), c.other);
    }
    // A logical option.
    auto svd = [&h](Array wantp) {
        h.call(6, {h.string("f02wef"), h.real(5, 3, std::vector<double>(15, 1.0)), h.scalar(5), h.scalar(5),
                   h.scalar(5), h.scalar(3), h.real(30, 1, std::vector<double>(30, 0.0)), wantp, h.scalar(1),
                   h.real(5, 1, {1, 2, 3, 4, 5}), h.scalar(1), h.scalar(5), h.scalar(3), h.scalar(1)});
    };
    svd(h.sparse(1, 1));
    EXPECT_EQ(trimmed(h.error), "RHS argument (wantp) must be a full LOGICAL array, not sparse");
    svd(h.non_numeric(1, 1));
    EXPECT_EQ(trimmed(h.error), "RHS argument (wantp) must be LOGICAL");
    svd(h.scalar(1));
    EXPECT_FALSE(h.error) << *h.error;
    // An operator that answers with a sparse vector.
    h.define("dot", [&h](int, Array* plhs, int, Array* prhs) {
        plhs[0] = h.scalar(1.0);
        plhs[1] = prhs[0];
    });
    h.define("sparse_image", [&h](int, Array* plhs, int, Array* prhs) {
        plhs[0] = prhs[0];
        plhs[1] = h.sparse(TestHost::of(prhs[2]).m, 1);
    });
    h.call(5, {h.string("f02fjf"), h.scalar(1), h.string("dot"), h.string("sparse_image"), h.handle("monit"),
               h.scalar(0), h.real(4, 2, std::vector<double>(8, 0.0)), h.scalar(4), h.scalar(1), h.scalar(1),
               h.scalar(1e-8), h.scalar(100), h.scalar(4), h.scalar(2), h.scalar(14), h.scalar(1)});
    EXPECT_EQ(trimmed(h.error), "LHS argument (2) must be a full REAL array, not sparse");
}

}  // namespace
