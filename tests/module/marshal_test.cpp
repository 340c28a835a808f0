// SPDX-License-Identifier: BSD-3-Clause
// The marshalling layer and the gateway engine on the test host, through a
// small gateway that exists only here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "capture.hpp"
#include "entry.hpp"
#include "gateways/gateway.hpp"
#include "gateways/table.hpp"
#include "host/test_host.hpp"
#include "marshal/marshal.hpp"
#include "orven/services.hpp"

using namespace orvenf;

namespace {

// t01aaf(a, lda, n, v, z, l, opt, ifail) -> [A, V, Z, L, IFAIL]
//   A := 2a, V := -v, Z := conj(z), L := not l; opt "F" fails with code 3.
namespace t01aaf {
using namespace gw;
ORVENF_ARGUMENTS(a, lda, n, v, z, l, opt, ifail);
ORVENF_WORK();
constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda)},
    {lda, Int, early},
    {n, Int, early},
    {v, Int, vector},
    {z, Cplx, shape(by(n), exactly(1))},
    {l, Logical},
    {opt, Text},
    {ifail, Int},
};
constexpr Result kResults[] = {{a, Val<lda>, cols<a>}, {v, Val<n>, one}, {z, Val<n>, one}, {l}, {ifail}};
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>), length_at_least(v, Val<n>)};

void call(const Workspace& w) {
    const int ld = w.iv(lda), nn = w.iv(n);
    for (int j = 0; j < nn; ++j)
        for (int i = 0; i < ld; ++i) w.r(a)[i + j * ld] *= 2.0;
    for (int i = 0; i < nn; ++i) {
        w.i(v)[i] = -w.i(v)[i];
        w.c(z)[2 * i + 1] = -w.c(z)[2 * i + 1];
    }
    w.lv(l) = !w.lv(l);
    const int code = (w.text(opt)[0] == 'F' || w.text(opt)[0] == 'f') ? 3 : 0;
    w.iv(ifail) = orven::P01ABF(w.iv(ifail), code, "T01AAF", 0, nullptr);
}

ORVENF_GATEWAY(t01aaf);
}  // namespace t01aaf

// Runs the test gateway as the entry point would, through the host.
class Marshal : public ::testing::Test {
protected:
    TestHost h;

    std::vector<Array> run(int nlhs, std::vector<Array> args) {
        h.window.clear();
        h.stdout_lines.clear();
        h.error.reset();
        std::vector<Array> out(std::max(nlhs, 1), nullptr);
        HostScope scope(h);
        try {
            run_gateway(t01aaf::gateway, nlhs, out.data(), static_cast<int>(args.size()), args.data());
        } catch (const CallError& e) {
            h.error = e.text;
        } catch (const orven::HardFailure& e) {
            h.error = e.what();
        }
        out.resize(nlhs);
        return out;
    }

    // A valid call: a is 2x3, lda 2, n 3.
    std::vector<Array> good_args(int ifail = 0, const char* opt = "n") {
        return {h.real(2, 3, {1, 2, 3, 4, 5, 6}),      h.scalar(2), h.scalar(3),   h.real(1, 3, {7, -8, 9}),
                h.complex(3, 1, {1, 2, 3}, {4, 5, 6}), h.scalar(1), h.string(opt), h.scalar(ifail)};
    }

    std::string error_text() const { return orven_test::trimmed(h.error); }
};

TEST_F(Marshal, ConvertsArgumentsAndReturnsNewResults) {
    auto args = good_args();
    auto r = run(5, args);
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_EQ(TestHost::of(r[0]).re, (std::vector<double>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(TestHost::of(r[0]).m, 2);
    EXPECT_EQ(TestHost::of(r[1]).re, (std::vector<double>{-7, 8, -9}));  // integer -> real
    EXPECT_EQ(TestHost::of(r[1]).m, 3);
    EXPECT_EQ(TestHost::of(r[2]).re, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(TestHost::of(r[2]).im, (std::vector<double>{-4, -5, -6}));
    EXPECT_EQ(TestHost::of(r[3]).re, (std::vector<double>{0}));
    EXPECT_EQ(TestHost::of(r[4]).re, (std::vector<double>{0}));
    // The caller's arrays are untouched.
    EXPECT_EQ(TestHost::of(args[0]).re, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(TestHost::of(args[3]).re, (std::vector<double>{7, -8, 9}));
}

TEST_F(Marshal, CountsOfArgumentsAndResults) {
    auto args = good_args();
    args.pop_back();
    run(5, args);
    EXPECT_EQ(*h.error, orven::fixed("t01aaf requires 8 RHS arguments", 72));
    EXPECT_TRUE(h.stdout_lines.empty());  // no prefix before the count messages
    run(4, good_args());
    EXPECT_EQ(error_text(), "t01aaf requires 5 LHS arguments");
}

TEST_F(Marshal, EmptyArgumentIsUndefined) {
    auto args = good_args();
    args[1] = h.empty();
    run(5, args);
    EXPECT_EQ(error_text(), "RHS argument (lda) is undefined");
    EXPECT_EQ(h.stdout_lines, (std::vector<std::string>{"??? Error using ==> t01aaf.m", ""}));
    // An empty string is not an empty numeric argument: it fails the shape check.
    args = good_args();
    args[6] = h.string("");
    run(5, args);
    EXPECT_EQ(error_text(), "RHS argument (opt) has incorrect dimension");
}

TEST_F(Marshal, ShapeChecks) {
    struct Case {
        int arg;
        Array value;
        bool accepted;
    };
    const Case cases[] = {
        {0, h.real(3, 3, {}), false},               // rows must equal lda
        {4, h.complex(1, 3, {1, 2, 3}, {}), true},  // a row where a column is expected
        {4, h.complex(4, 1, {}, {}), false},
        {3, h.real(3, 1, {1, 2, 3}), true},  // any vector for a free-length vector
        {3, h.real(2, 2, {1, 2, 3, 4}), false},
        {6, h.string("Upper"), false},  // an option is one character
        {5, h.real(1, 2, {1, 0}), false},
    };
    for (const Case& c : cases) {
        auto args = good_args();
        args[c.arg] = c.value;
        run(5, args);
        EXPECT_EQ(!h.error, c.accepted) << "argument " << c.arg + 1 << ": " << error_text();
        if (!c.accepted) {
            EXPECT_NE(error_text().find(") has incorrect dimension"), std::string::npos);
        }
    }
}

TEST_F(Marshal, DimensionMessageLines) {
    auto args = good_args();
    args[0] = h.real(3, 4, {});
    args[1] = h.scalar(5);
    run(5, args);
    EXPECT_EQ(error_text(), "RHS argument (a) has incorrect dimension");
    EXPECT_EQ(h.stdout_lines,
              (std::vector<std::string>{"??? Error using ==> t01aaf.m", "", "Supplied first dimension : 3",
                                        "Expected first dimension : 5", "Supplied second dimension: 4",
                                        "Expected second dimension: 0"}));
}

TEST_F(Marshal, KindChecks) {
    struct Case {
        int arg;
        Array value;
        const char* error;  // nullptr: accepted
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {7, h.scalar(2.5), "RHS argument (ifail) must be INTEGER"},
        {7, h.scalar(-2.0), nullptr},
        {7, h.complex(1, 1, {3}, {0}), nullptr},
        {7, h.complex(1, 1, {3}, {1}), "RHS argument (ifail) must be INTEGER"},
        {7, h.scalar(nan), "RHS argument (ifail) must be INTEGER"},
        {7, h.scalar(inf), "RHS argument (ifail) must be INTEGER"},
        {7, h.scalar(2147483648.0), "RHS argument (ifail) must be INTEGER"},
        {7, h.scalar(-2147483648.0), nullptr},
        {7, h.string("x"), "RHS argument (ifail) must be INTEGER"},
        {1, h.scalar(2.5), "RHS argument (lda) must be INTEGER"},
        {0, h.string("abcdef", 2), "RHS argument (a) must be REAL"},
        {0, h.complex(2, 3, {}, {0, 0, 0, 0, 0, 1}), "RHS argument (a) must be REAL"},
        {0, h.non_numeric(2, 3), "RHS argument (a) must be REAL"},
        {4, h.real(3, 1, {1, 2, 3}), nullptr},  // a real array for a complex argument
        {4, h.string("abc"), "RHS argument (z) must be COMPLEX"},
        {5, h.scalar(2.0), "RHS argument (l) must be LOGICAL"},
        {5, h.scalar(0.0), nullptr},
        {6, h.scalar(1.0), "RHS argument (opt) must be STRING"},
    };
    for (const Case& c : cases) {
        auto args = good_args();
        args[c.arg] = c.value;
        run(5, args);
        if (c.error) {
            EXPECT_EQ(error_text(), c.error);
            EXPECT_EQ(h.stdout_lines.at(0), "??? Error using ==> t01aaf.m");
        } else {
            EXPECT_FALSE(h.error) << error_text();
        }
    }
}

TEST_F(Marshal, SizeArgumentsAreReadSafely) {
    // Non-integral: the workspace is sized with 2, then the conversion refuses it.
    auto args = good_args();
    args[1] = h.scalar(2.5);
    run(5, args);
    EXPECT_EQ(error_text(), "RHS argument (lda) must be INTEGER");
    // A non-scalar size argument: only its first element is converted, then
    // the shape check refuses it.
    args = good_args();
    args[2] = h.real(1, 4, {3, 3, 3, 3});
    run(5, args);
    EXPECT_EQ(error_text(), "RHS argument (n) has incorrect dimension");
    // A leading dimension of 0 leaves the rows free, but the matrix cannot
    // be larger than the workspace it announced.
    args = good_args();
    args[1] = h.scalar(0);
    run(5, args);
    EXPECT_EQ(error_text(), "RHS argument (a) has incorrect dimension");
    // Sizes far beyond what the arrays hold are refused by the shape check
    // before any workspace is taken, whatever memory the host has.
    h.set_memory_limit(1 << 20);
    for (double lda : {2e9, 1e3, 2147483647.0}) {
        args = good_args();
        args[1] = h.scalar(lda);
        args[0] = h.real(1, 3e4, {});
        const std::int64_t before = h.bytes_allocated;
        run(5, args);
        EXPECT_EQ(error_text(), "RHS argument (a) has incorrect dimension");
        EXPECT_EQ(h.bytes_allocated, before);
    }
}

TEST_F(Marshal, RoutineNeedsAreChecked) {
    auto args = good_args();
    args[2] = h.scalar(4);  // n = 4 but a has 3 columns
    args[4] = h.complex(4, 1, {}, {});
    run(5, args);
    EXPECT_EQ(error_text(), "RHS argument (a) has incorrect dimension");
    EXPECT_EQ(h.stdout_lines.at(4), "Supplied second dimension: 3");
    EXPECT_EQ(h.stdout_lines.at(5), "Expected second dimension: 4");
    args[0] = h.real(2, 4, {});
    run(5, args);  // v has 3 elements, n = 4
    EXPECT_EQ(error_text(), "RHS argument (v) has incorrect dimension");
}

TEST_F(Marshal, FailureModes) {
    // Soft and quiet: every result, the code in IFAIL, nothing shown.
    auto r = run(5, good_args(1, "F"));
    ASSERT_FALSE(h.error);
    EXPECT_EQ(TestHost::of(r[4]).re[0], 3.0);
    EXPECT_TRUE(h.window.empty());
    // Soft and noisy.
    r = run(5, good_args(-1, "F"));
    ASSERT_FALSE(h.error);
    EXPECT_EQ(h.window,
              (std::vector<std::string>{" ** ABNORMAL EXIT from ORVEN Library routine T01AAF: IFAIL =     3",
                                        " ** ORVEN soft failure - control returned"}));
    // Hard: the lines, then the call ends with an error naming the routine.
    r = run(5, good_args(0, "F"));
    ASSERT_TRUE(h.error);
    EXPECT_EQ(h.window.back(), " ** ORVEN hard failure - execution terminated");
    EXPECT_NE(h.error->find("T01AAF"), std::string::npos);
    EXPECT_NE(h.error->find("3"), std::string::npos);
}

TEST_F(Marshal, ArgumentNames) {
    HostScope scope(h);
    ParameterListScope plist("a,ia,n,ifail ", "7f02aaf");
    EXPECT_EQ(ZARGNM(2, 15, "f02aaf"), "ia");
    EXPECT_EQ(ZARGNM(4, 15, "f02aaf"), "ifail");
    EXPECT_EQ(ZARGNM(5, 15, "f02aaf"), "5");   // beyond the list
    EXPECT_EQ(ZARGNM(2, 15, "f02abf"), "2");   // the list of another routine
    EXPECT_EQ(ZARGNM(4, 3, "f02aaf"), "ifa");  // cut to the buffer
}

TEST_F(Marshal, TextRoutines) {
    HostScope scope(h);
    char buf[6];
    EXPECT_EQ(ZITOC(0, buf, 6), 1);
    EXPECT_EQ(std::string(buf, 6), "0     ");
    EXPECT_EQ(ZITOC(1234567, buf, 6), 7);
    EXPECT_EQ(std::string(buf, 6), "123456");
    EXPECT_EQ(h.stdout_lines, (std::vector<std::string>{"(ZITOC) WARNING : INTEGER LONGER THAN STRING", ""}));
    EXPECT_EQ(ZLEN("f02aaf  x"), 6);
    EXPECT_EQ(ZLEN("\xe9t\xe9"), 3);  // codes above 127 are not blanks
    EXPECT_EQ(ZLEN(" f02aaf"), 0);
}

TEST_F(Marshal, LineOutputThroughDisp) {
    HostScope scope(h);
    ZDISP(6, "It's done");
    EXPECT_EQ(h.commands.back(), "disp 'It''s done' ");
    EXPECT_EQ(h.window.back(), "It's done");
    ZDISP(6, "    ");
    EXPECT_EQ(h.commands.back(), "disp ' ' ");
    const auto before = h.commands.size();
    ZDISP(-1, "silent");
    EXPECT_EQ(h.commands.size(), before);
    ZDISP(6, std::string(5000, '\''));  // never overruns the command buffer
    EXPECT_LE(h.commands.back().size(), 2000u);
}

TEST_F(Marshal, WorkspaceIsAtLeastOneUnit) {
    HostScope scope(h);
    h.bytes_allocated = 0;
    ZALLOC(0);
    ZALLOC(-5);
    EXPECT_EQ(h.bytes_allocated, 16);
}

TEST_F(Marshal, GlobalsAndCallsIntoMatlab) {
    HostScope scope(h);
    h.set_global("n_glob", h.scalar(7.9));
    EXPECT_EQ(ZGLOBL("f02fjf", "n_glob"), 7);
    EXPECT_THROW(ZGLOBL("f02fjf", "m_size"), CallError);
    EXPECT_EQ(h.stdout_lines.at(2), "Undefined dimension for assumed size array \"m\"");
    EXPECT_EQ(h.stdout_lines.at(3), "  i.e. MATLAB global \"m_size\" has not been set.");
    h.define("twice", [&](int, Array* plhs, int, Array* prhs) {
        plhs[0] = h.scalar(2 * TestHost::of(prhs[0]).re[0]);
    });
    Array in[1] = {h.scalar(21)};
    Array out[1] = {nullptr};
    ZCALL(1, out, 1, in, "twice");
    EXPECT_EQ(TestHost::of(out[0]).re[0], 42.0);
}

// The entry point: names, no arguments, nothing escapes.
TEST(Entry, UnknownNamesAndNoArguments) {
    TestHost h;
    struct Case {
        std::vector<Array> args;
        std::string error;
    };
    const Case cases[] = {
        {{h.string("f07xyz")}, "Routine not found."},
        {{h.scalar(42)}, "Routine not found."},
        {{h.string("F02AAF")}, "Routine not found."},
        {{h.string(" f02aaf")}, "Routine not found."},
        {{h.string("f02aa")}, "Routine not found."},
        {{h.string("f02aafx")}, "Routine not found."},
        {{h.string(std::string(40, 'f'))}, "Routine not found."},
        {{}, "A routine name is required: [results] = orvenf('name', arguments)"},
    };
    for (const Case& c : cases) {
        auto r = h.call(2, c.args);
        ASSERT_TRUE(h.error);
        EXPECT_EQ(*h.error, c.error);
        EXPECT_EQ(r[0], nullptr);
    }
}

TEST(Entry, TableHoldsTheRoutineNames) {
    auto table = routine_table();
    ASSERT_EQ(table.size(), 34u);
    EXPECT_STREQ(table.front().name, "f01mcf");
    EXPECT_STREQ(table[30].name, "f07adf");
    for (auto& e : table) EXPECT_EQ(std::string(e.name).size(), 6u);
}

}  // namespace

// The integer and logical conversions against their definitions written
// out with trunc: a value is accepted when x - trunc(x) is 0 inside the
// range of a 4-byte integer (exactly 0 or 1 for a logical), and every
// value is stored, accepted or not, as trunc(x) when that is inside the
// range, else 0 (a logical as 1 exactly when trunc(x) is 1).  Values at and
// around the ends of the range, fractions, NaN, infinities and denormals.
TEST(Conversions, IntegersAndLogicalsFollowTheirDefinition) {
    const double inf = std::numeric_limits<double>::infinity();
    const double big = 2147483648.0;  // 2^31
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  -0.5,
                                  0.999999999,
                                  1.5,
                                  1.9999999999999998,
                                  2.0,
                                  -1.5,
                                  big - 1,
                                  big - 0.5,
                                  big - 0.0000001,
                                  big,
                                  big + 0.5,
                                  -big,
                                  -big + 0.5,
                                  -big - 0.5,
                                  -big - 0.9999999,
                                  -big - 1,
                                  -big - 1.5,
                                  4503599627370496.5,
                                  1e300,
                                  -1e300,
                                  4.9406564584124654e-324,
                                  -2.2250738585072014e-308,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  inf,
                                  -inf};
    for (double v : {big - 1, -big, 1.0, 0.0})
        for (double d : {-1.0, 1.0}) values.push_back(std::nextafter(v, v + d));
    auto in_range = [](double t) { return t >= -2147483648.0 && t <= 2147483647.0; };
    TestHost h;
    HostScope scope(h);
    for (double x : values) {
        const double t = std::trunc(x);
        const bool integer = x - t == 0.0 && in_range(x), logical = x == 0.0 || x == 1.0;
        const int stored = in_range(t) ? static_cast<int>(t) : 0, stored_logical = t == 1.0 ? 1 : 0;
        Array arr = h.real(1, 1, {x});
        ArgRow rows[2];
        ArgTable table(rows);
        ZINPUT("t", Direction::Arguments, &arr, table, 1);
        int dest = -7;
        bool accepted = true;
        try {
            ZTOINT("t", Direction::Arguments, Position(1), &dest, 1, table, {});
        } catch (const CallError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, integer) << x;
        EXPECT_EQ(dest, stored) << x;
        accepted = true;
        try {
            ZTOLOG("t", Direction::Arguments, Position(1), &dest, 1, table, {});
        } catch (const CallError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, logical) << x;
        EXPECT_EQ(dest, stored_logical) << x;
    }
}
