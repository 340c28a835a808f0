// SPDX-License-Identifier: BSD-3-Clause
// Twisted tridiagonal solve: F04FAF.
#include <gtest/gtest.h>

#include "capture.hpp"
#include "orven/services.hpp"
#include "orven/sparse.hpp"
#include "sparse_testing.hpp"

using namespace orven;
using namespace sparse_test;

namespace {

struct Tri {
    std::vector<double> d, e;  // e[0] unused
};

// Diagonally dominant, hence positive definite, with E(1) poisoned: it must
// never be read.
Tri spd_tridiagonal(int n, std::uint64_t seed) {
    Rng r(seed);
    Tri t{std::vector<double>(n), std::vector<double>(n)};
    for (int i = 0; i < n; ++i) t.e[i] = r.next();
    t.e[0] = std::nan("");
    for (int i = 0; i < n; ++i) {
        const double left = i > 0 ? std::fabs(t.e[i]) : 0.0;
        const double right = i + 1 < n ? std::fabs(t.e[i + 1]) : 0.0;
        t.d[i] = left + right + 0.5 + std::fabs(r.next());
    }
    return t;
}

Dense dense(const Tri& t) {
    const int n = int(t.d.size());
    Dense a(n);
    for (int i = 1; i <= n; ++i) {
        a(i, i) = t.d[i - 1];
        if (i > 1) a(i - 1, i) = a(i, i - 1) = t.e[i - 1];
    }
    return a;
}

int solve(int job, Tri& t, std::vector<double>& b, int ifail = 1) {
    F04FAF(job, int(t.d.size()), t.d.data(), t.e.data(), b.data(), ifail);
    return ifail;
}

}  // namespace

// Odd and even orders meet at different middle rows; both solve the full
// system, and a second right-hand side through JOB = 1 gives exactly what a
// fresh JOB = 0 call gives for it.
TEST(F04FAF, SolvesOddAndEvenOrdersAndReusesTheFactorization) {
    for (int n : {1, 2, 3, 4, 5, 6, 10, 11, 64, 99, 1000, 1001}) {
        const Tri t0 = spd_tridiagonal(n, 10 + n);
        const Dense a = dense(t0);
        Rng r(7 * n);
        std::vector<double> x(n), y(n);
        for (auto& v : x) v = r.next();
        for (auto& v : y) v = r.next();

        Tri t = t0;
        std::vector<double> b = times(a, x);
        ASSERT_EQ(solve(0, t, b), 0) << n;
        EXPECT_LT(rel_diff(b, x), 50 * kEps) << n;
        EXPECT_TRUE(std::isnan(t.e[0]));

        std::vector<double> c = times(a, y);
        std::vector<double> c_fresh = c;
        Tri t_fresh = t0;
        ASSERT_EQ(solve(0, t_fresh, c_fresh), 0);
        const Tri factors = t;
        ASSERT_EQ(solve(1, t, c), 0) << n;
        EXPECT_TRUE(same_bits(c, c_fresh)) << n;
        EXPECT_TRUE(same_bits(t.d, factors.d) && same_bits(t.e, factors.e));
    }
}

// The small orders step by step: N = 1 divides, N = 2 runs only the middle
// step and the last step of the substitution.
TEST(F04FAF, SmallOrdersFollowTheSteps) {
    Tri t{{4.0}, {std::nan("")}};
    std::vector<double> b{2.0};
    ASSERT_EQ(solve(0, t, b), 0);
    EXPECT_EQ(b[0], 0.5);

    t = Tri{{2.0, 3.0}, {std::nan(""), 1.0}};
    b = {1.0, 4.0};
    ASSERT_EQ(solve(0, t, b), 0);
    EXPECT_EQ(t.e[1], 0.5);
    EXPECT_EQ(t.d[1], 2.5);
    // b(2) = (4 - 1 * 0.5) / 2.5 = 1.4; b(1) = 1/2 - 1.4 * 0.5.
    EXPECT_EQ(b[1], 3.5 / 2.5);
    EXPECT_EQ(b[0], 1.0 / 2.0 - b[1] * 0.5);
}

// Codes 1 and 2; the first non-positive pivot met stops the elimination,
// the bottom sweep's test coming after the top one of the same step.
TEST(F04FAF, ReportsBadArgumentsAndPivots) {
    Tri t = spd_tridiagonal(5, 3);
    std::vector<double> b(5, 1.0);
    EXPECT_EQ(solve(2, t, b), 1);
    EXPECT_EQ(solve(-1, t, b), 1);
    Tri none{{}, {}};
    std::vector<double> nb;
    EXPECT_EQ(solve(0, none, nb), 1);

    Tri one{{-1.0}, {0.0}};
    std::vector<double> b1{3.0};
    EXPECT_EQ(solve(0, one, b1), 2);
    EXPECT_EQ(b1[0], 3.0);
    one.d[0] = 0.0;
    EXPECT_EQ(solve(0, one, b1), 2);
    one.d[0] = std::nan("");
    EXPECT_EQ(solve(0, one, b1), 2);

    // D(5) fails at the bottom test of step 1, after the top step of row 2.
    Tri bad = spd_tridiagonal(5, 4);
    bad.d[4] = -1.0;
    const Tri before = bad;
    std::vector<double> bb{1, 2, 3, 4, 5};
    EXPECT_EQ(solve(0, bad, bb), 2);
    EXPECT_NE(bad.d[1], before.d[1]);
    EXPECT_EQ(bad.d[3], before.d[3]);
    EXPECT_EQ(bb[3], 4.0);
    EXPECT_EQ(bad.e[4], before.e[4]);

    // The middle pivot of an odd order, reached only at the end.
    Tri mid = spd_tridiagonal(3, 5);
    mid.d[1] = 0.0;
    std::vector<double> bm(3, 1.0);
    EXPECT_EQ(solve(0, mid, bm), 2);

    // JOB = 1 tests no pivot.
    Tri z{{0.0}, {0.0}};
    std::vector<double> bz{1.0};
    EXPECT_EQ(solve(1, z, bz), 0);
    EXPECT_EQ(bz[0], HUGE_VAL);
}

TEST(F04FAF, HardAndNoisyModes) {
    orven_test::LineCapture cap;
    Tri t{{-2.0}, {0.0}};
    std::vector<double> b{1.0};
    EXPECT_THROW(solve(0, t, b, 0), HardFailure);
    EXPECT_EQ(solve(0, t, b, -1), 2);
    const auto lines = cap.shown();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], " ** ABNORMAL EXIT from ORVEN Library routine F04FAF: IFAIL =     2");
    EXPECT_EQ(lines.back(), " ** ORVEN soft failure - control returned");
}
