// SPDX-License-Identifier: BSD-3-Clause
// Size arguments that ask for more than can be served.  Every integer
// argument of every gateway, set to a large value in an otherwise valid
// call: the call ends with its results, or with a refusal of the call
// before any memory is taken.  A refusal for size names the argument that
// asks for it and fits the message length; a work array takes no more than
// the routine can touch, whatever its length argument says.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "capture.hpp"
#include "gateways/gateway.hpp"
#include "gateways/table.hpp"
#include "host/test_host.hpp"
#include "marshal/marshal.hpp"
#include "orven/solvers.hpp"

using namespace orvenf;
using orven_test::trimmed;

namespace {

const std::string kMemory = ") asks for more memory than is free";
const std::string kLimit = ") asks for an array beyond the size limit";

// The name of argument k (0-based) in the gateway's parameter list.
std::string argument_name(const gw::Gateway& g, int k) {
    std::string_view names = g.plist;
    for (int skip = 0; skip < k; ++skip) names.remove_prefix(names.find(',') + 1);
    names = names.substr(0, names.find_first_of(", "));
    return std::string(names);
}

// A call of order n whose sizes agree with its arrays: every real or
// complex array n by n (a vector n long), every integer n, IFAIL 1, option
// letters that every routine takes, functions named as their arguments.
std::vector<Array> sized_call(TestHost& h, const gw::Gateway& g, int n) {
    std::vector<Array> args = {h.string(std::string(g.name))};
    const int nargs = static_cast<int>(g.args.size());
    for (int k = 0; k < nargs; ++k) {
        const gw::Argument& a = g.args[k];
        const bool vector = a.shape.rows.arg < 0 && a.shape.rows.value == 0 && a.shape.cols.value == 1;
        const std::int64_t rows = vector ? 4 * n * n : n, cols = vector ? 1 : n;
        const std::vector<double> values(rows * cols, 0.5 + k);
        switch (a.kind) {
            case Kind::Function:
                args.push_back(h.string(argument_name(g, k)));
                break;
            case Kind::Real:
                args.push_back(h.real(rows, cols, values));
                break;
            case Kind::Complex:
                args.push_back(h.complex(rows, cols, values, values));
                break;
            case Kind::String:
                args.push_back(h.string(argument_name(g, k) == "trans" ? "N" : "S"));
                break;
            case Kind::Logical:
                args.push_back(h.scalar(1));
                break;
            case Kind::Integer:
                args.push_back(h.scalar(k + 1 == nargs ? 1 : n));
                break;
        }
    }
    return args;
}

void define_callbacks(TestHost& h) {
    h.define("dot", [&h](int, Array* plhs, int, Array* prhs) {
        double s = 0.0;
        const auto &z = TestHost::of(prhs[2]).re, &w = TestHost::of(prhs[3]).re;
        for (std::size_t i = 0; i < z.size(); ++i) s += z[i] * w[i];
        plhs[0] = h.scalar(s);
        plhs[1] = prhs[0];
    });
    h.define("image", [](int, Array* plhs, int, Array* prhs) {
        plhs[0] = prhs[0];
        plhs[1] = prhs[2];
    });
    h.define("monit", [](int, Array*, int, Array*) {});
}

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(SizeArguments, EveryIntegerOfEveryGatewayLarge) {
    TestHost h;
    define_callbacks(h);
    const std::int64_t limit = std::int64_t{64} << 20;
    h.set_memory_limit(limit);
    int refused_for_size = 0, calls = 0;
    for (const RoutineEntry& e : routine_table()) {
        const gw::Gateway& g = *e.gateway;
        for (int k = 0; k < static_cast<int>(g.args.size()); ++k) {
            if (g.args[k].kind != Kind::Integer) continue;
            for (double value : {2147483647.0, 268435456.0, 100000.0}) {
                std::vector<Array> args = sized_call(h, g, 3);
                if (TestHost::of(args[k + 1]).m * TestHost::of(args[k + 1]).n != 1) continue;
                const std::string name = argument_name(g, k);
                SCOPED_TRACE(std::string(e.name) + " " + name + " = " + std::to_string(value));
                args[k + 1] = h.scalar(value);
                auto results = h.call(static_cast<int>(g.results.size()), args);
                ++calls;
                if (!h.error) {
                    for (Array r : results) ASSERT_NE(r, nullptr);
                    continue;
                }
                const std::string error = trimmed(h.error);
                for (const char* fault : {"internal error", "out of memory", "Not enough memory"})
                    EXPECT_NE(error.rfind(fault, 0), 0u) << error;
                if (ends_with(error, kMemory) || ends_with(error, kLimit)) {
                    ++refused_for_size;
                    EXPECT_EQ(h.error->size(), 72u);
                    EXPECT_EQ(error.rfind("RHS argument (" + name + ")", 0), 0u) << error;
                    EXPECT_EQ(h.bytes_allocated, 0);
                    ASSERT_EQ(h.stdout_lines.size(), 4u);
                    EXPECT_EQ(h.stdout_lines[0], "??? Error using ==> " + std::string(e.name) + ".m");
                }
            }
        }
    }
    EXPECT_GT(calls, 200);
    EXPECT_GT(refused_for_size, 20);
}

// The cases that took the session: each refused at once and by name, or,
// where the routine cannot use the memory asked for, run without taking
// it.
TEST(SizeArguments, RequestsThatCannotBeServed) {
    TestHost h;
    define_callbacks(h);
    h.set_memory_limit(std::int64_t{1} << 30);
    const Array a = h.real(6, 3, {3, 1, 0, 1, 2, 1, 1, 4, 1, 0, 2, 2, 0, 1, 5, 1, 1, 3});
    const Array b = h.real(6, 1, {1, 2, 3, 4, 5, 6});
    auto f04jgf = [&](double lwork) {
        return h.call(7, {h.string("f04jgf"), a, h.scalar(6), b, h.scalar(1e-10), h.scalar(3),
                          h.scalar(lwork), h.scalar(6), h.scalar(1)});
    };
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* error;
    };
    const Case cases[] = {
        {"f04jgf lwork 2^28: a WORK result of 2 GB", [&] { f04jgf(268435456.0); },
         "RHS argument (lwork) asks for more memory than is free"},
        {"f04jgf lwork 2^31-1", [&] { f04jgf(2147483647.0); },
         "RHS argument (lwork) asks for more memory than is free"},
        {"f01qcf n 2^31-1: a ZETA result of 17 GB",
         [&] {
             h.call(3,
                    {h.string("f01qcf"), a, h.scalar(6), h.scalar(6), h.scalar(2147483647.0), h.scalar(1)});
         },
         "RHS argument (n) asks for more memory than is free"},
        {"f02wef ldq 50000: a Q result of 2.5e9 elements",
         [&] {
             h.call(6, {h.string("f02wef"), a, h.scalar(6), h.scalar(6), h.scalar(50000), h.scalar(3),
                        h.real(100, 1, std::vector<double>(100, 0.0)), h.scalar(0), h.scalar(0), b,
                        h.scalar(1), h.scalar(6), h.scalar(3), h.scalar(1)});
         },
         "RHS argument (ldq) asks for an array beyond the size limit"},
        {"f02xef ldph 40000: a complex PH result beyond the limit",
         [&] {
             h.call(6,
                    {h.string("f02xef"), a, h.real(100, 1, std::vector<double>(100, 0.0)), h.scalar(0),
                     h.scalar(0), h.scalar(6), h.scalar(6), b, h.scalar(1), h.scalar(1), h.scalar(40000),
                     h.real(100, 1, std::vector<double>(100, 0.0)), h.scalar(6), h.scalar(3), h.scalar(1)});
         },
         "RHS argument (ldph) asks for an array beyond the size limit"},
        {"f01qdf ncolb 2^31-1 with one column of b: b's dimension, as before",
         [&] {
             h.call(2, {h.string("f01qdf"), a, h.scalar(6), h.real(3, 1, {1, 1, 1}), b, h.scalar(6),
                        h.string("T"), h.string("S"), h.scalar(6), h.scalar(3), h.scalar(2147483647.0),
                        h.scalar(1)});
         },
         "RHS argument (b) has incorrect dimension"},
        {"f01qef ncolq 2^31-1: the routine refuses NCOLQ > M itself",
         [&] {
             h.call(2, {h.string("f01qef"), a, h.scalar(6), h.real(3, 1, {1, 1, 1}), h.scalar(2147483647.0),
                        h.scalar(3), h.string("S"), h.scalar(6), h.scalar(1)});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        if (c.error) {
            EXPECT_EQ(trimmed(h.error), c.error);
        } else {
            EXPECT_FALSE(h.error) << *h.error;
        }
        EXPECT_LT(h.bytes_allocated, 4096);
    }
}

// A length argument beyond what the routine can touch: the workspace holds
// what it touches, and the results are those of the smallest length the
// routine takes (a WORK result longer than that is zero beyond it).
TEST(SizeArguments, WorkBeyondWhatTheRoutineTouches) {
    TestHost h;
    define_callbacks(h);
    const Array a = h.real(6, 3, {3, 1, 0, 1, 2, 1, 1, 4, 1, 0, 2, 2, 0, 1, 5, 1, 1, 3});
    const Array b = h.real(6, 1, {1, 2, 3, 4, 5, 6});
    auto f04jgf = [&](double lwork) {
        return h.call(7, {h.string("f04jgf"), a, h.scalar(6), b, h.scalar(1e-10), h.scalar(3),
                          h.scalar(lwork), h.scalar(6), h.scalar(1)});
    };
    const auto least = f04jgf(12);  // 4N
    ASSERT_FALSE(h.error) << *h.error;
    const auto large = f04jgf(1e6);
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_LT(h.bytes_allocated, 4096);
    for (int r : {0, 1, 3, 4})
        EXPECT_EQ(TestHost::of(large[r]).re, TestHost::of(least[r]).re) << "result " << r;
    std::vector<double> work = TestHost::of(least[5]).re;
    work.resize(1000000, 0.0);
    EXPECT_EQ(TestHost::of(large[5]).re, work);

    // f02fjf: LWORK of 2^31-1 runs as the least LWORK does.  (The routine
    // draws random vectors from the library's one sequence, so two calls
    // agree in the eigenvalues found, not in every bit.)
    h.define("diagonal", [&h](int, Array* plhs, int, Array* prhs) {
        std::vector<double> w = TestHost::of(prhs[2]).re;
        for (std::size_t i = 0; i < w.size(); ++i) w[i] *= 8.0 - static_cast<double>(i);
        plhs[0] = prhs[0];
        plhs[1] = h.real(static_cast<std::int64_t>(w.size()), 1, w);
    });
    auto f02fjf = [&](double lwork) {
        const int n = 8, k = 4;
        std::vector<double> x(n * k, 0.0);
        for (int i = 0; i < n; ++i) x[i + (i % k) * n] = 1.0 + i;
        return h.call(
            5, {h.string("f02fjf"), h.scalar(2), h.string("dot"), h.string("diagonal"), h.string("monit"),
                h.scalar(k), h.real(n, k, x), h.scalar(n), h.scalar(1), h.scalar(1), h.scalar(1e-10),
                h.scalar(200), h.scalar(n), h.scalar(k), h.scalar(lwork), h.scalar(1)});
    };
    const auto fj_least = f02fjf(3 * 4 + 16);
    ASSERT_FALSE(h.error) << *h.error;
    const auto fj_large = f02fjf(2147483647.0);
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_LT(h.bytes_allocated, 4096);
    for (int r : {0, 4}) EXPECT_EQ(TestHost::of(fj_large[r]).re, TestHost::of(fj_least[r]).re) << r;
    EXPECT_EQ(TestHost::of(fj_large[4]).re[0], 0.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(TestHost::of(fj_least[2]).re[i], 8.0 - i, 1e-8);
        EXPECT_NEAR(TestHost::of(fj_large[2]).re[i], 8.0 - i, 1e-8);
    }

    // f04atf: an IAA beyond N only spaces the columns of the routine's own
    // work array; the solution is bit for bit the routine's with that IAA.
    const std::vector<double> m = {4, 1, 0, 1, 3, 1, 0, 1, 2};
    const std::vector<double> rhs = {1, 2, 3};
    auto r = h.call(2, {h.string("f04atf"), h.real(3, 3, m), h.scalar(3), h.real(3, 1, rhs),
                        h.scalar(2147483647.0), h.scalar(3), h.scalar(1)});
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_LT(h.bytes_allocated, 4096);
    std::vector<double> c(3), aa(40 * 3), wk1(4), wk2(4);
    int ifail = 1;
    orven::F04ATF(m.data(), 3, rhs.data(), 3, c.data(), aa.data(), 40, wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(TestHost::of(r[0]).re, c);
    // An IAA below N is the routine's own refusal, as before.
    r = h.call(2, {h.string("f04atf"), h.real(3, 3, m), h.scalar(3), h.real(3, 1, rhs), h.scalar(2),
                   h.scalar(3), h.scalar(1)});
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_EQ(TestHost::of(r[1]).re, (std::vector<double>{3}));
}

// t03aaf(lwork_of_the_cal, kind) -> [] : a work array LWORK_OF_THE_CAL
// long, real or complex as KIND says; the argument's name is as long as
// the messages give any (15 characters).
namespace t03aaf {
using namespace gw;
ORVENF_ARGUMENTS(lwork_of_the_cal, kind);
ORVENF_WORK(REAL_WORK, COMPLEX_WORK);
constexpr Argument kArguments[] = {{lwork_of_the_cal, Int, early}, {kind, Int, early}};
constexpr WorkArray kWork[] = {
    {REAL_WORK, Real, min(Sz<lwork_of_the_cal>, max1(Lit<1> - Sz<kind>) * Sz<lwork_of_the_cal>)},
    {COMPLEX_WORK, Cplx, min(Sz<lwork_of_the_cal>, Sz<kind>* Sz<lwork_of_the_cal>)}};
constexpr Result kResults[] = {{kind}};
void call(const Workspace&) {}
ORVENF_GATEWAY(t03aaf);
}  // namespace t03aaf

// The refusals for size fit the message length whole, for an argument name
// as long as the messages give any.
TEST(SizeArguments, RefusalsFitTheMessageLength) {
    TestHost h;
    h.set_memory_limit(std::int64_t{1} << 30);
    struct Case {
        double lwork, kind;
        std::string error;
    };
    const Case cases[] = {
        {2147483647.0, 0, "RHS argument (lwork_of_the_ca" + kMemory},
        {2147483647.0, 1, "RHS argument (lwork_of_the_ca" + kLimit},
    };
    for (const Case& c : cases) {
        Array args[] = {h.scalar(c.lwork), h.scalar(c.kind)};
        Array out[1] = {nullptr};
        std::optional<std::string> error;
        {
            HostScope scope(h);
            try {
                run_gateway(t03aaf::gateway, 1, out, 2, args);
            } catch (const CallError& e) {
                error = e.text;
            }
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->size(), 72u);
        EXPECT_EQ(trimmed(error), c.error);
    }
}

}  // namespace
