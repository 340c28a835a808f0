// SPDX-License-Identifier: BSD-3-Clause
// Bisection and inverse iteration on symmetric tridiagonal matrices
// (F02BEZ, F02BEF) and the driver F02BBF: the counts, the order of the
// results, the failure codes, and the intervals that must neither hang nor
// report a negative count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "capture.hpp"
#include "orven/bisect.hpp"
#include "orven/services.hpp"
#include "orven/detail/bisect.hpp"

using namespace orven;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A tridiagonal matrix as F02BEF takes it, with room for M results.
struct Tri {
    int n, m;
    std::vector<double> d, e, e2, eval, v, xw;
    std::vector<int> its, lw;
    int nev = -1, ifail = 1;
    Tri(std::vector<double> diag, std::vector<double> off, int room)
        : n(int(diag.size())),
          m(room),
          d(diag),
          e(off),
          e2(off.size()),
          eval(room, -99.0),
          v(std::size_t(diag.size()) * room, -99.0),
          xw(7 * diag.size()),
          its(room, -1),
          lw(diag.size()) {
        for (std::size_t i = 0; i < e.size(); ++i) e2[i] = e[i] * e[i];
    }
    void run(double alb, double ub, int mode = 1) {
        ifail = mode;
        F02BEF(n, d.data(), alb, ub, X02AJF(), 0.0, e.data(), e2.data(), m, nev, eval.data(), v.data(), n,
               its.data(), xw.data(), lw.data(), ifail);
    }
    double vec(int i, int r) const { return v[std::size_t(i - 1) + std::size_t(r - 1) * n]; }
};

TEST(F02BEZ, CountsEigenvaluesBelowX) {
    // Eigenvalues 2 - sqrt(2), 2, 2 + sqrt(2); at x = 2 the first pivot is
    // exactly zero and the next one is formed from sqrt(E2)/EPS.
    const double d[] = {2, 2, 2}, e2[] = {0, 1, 1};
    const double eps = X02AJF();
    EXPECT_EQ(F02BEZ(1, 3, d, e2, 3, 0.0, eps), 0);
    EXPECT_EQ(F02BEZ(1, 3, d, e2, 3, 0.6, eps), 1);
    EXPECT_EQ(F02BEZ(1, 3, d, e2, 3, 2.0, eps), 1);  // the eigenvalue 2 itself is not below 2
    EXPECT_EQ(F02BEZ(1, 3, d, e2, 3, 2.0 + 1e-12, eps), 2);
    EXPECT_EQ(F02BEZ(1, 3, d, e2, 3, 4.0, eps), 3);
    EXPECT_EQ(F02BEZ(2, 3, d, e2, 3, 2.5, eps), 1);  // the block of rows 2..3: eigenvalues 1, 3
}

TEST(F02BEF, BlocksOfOrderOneInDiagonalOrder) {
    Tri t({3, -1, 2, 0.5, 5}, {0, 0, 0, 0, 0}, 5);
    t.run(0.0, 4.0);
    ASSERT_EQ(t.ifail, 0);
    ASSERT_EQ(t.nev, 3);
    EXPECT_EQ(t.eval[0], 3.0);
    EXPECT_EQ(t.eval[1], 2.0);
    EXPECT_EQ(t.eval[2], 0.5);
    const int rows[] = {1, 3, 4};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(t.its[r - 1], 0);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(t.vec(i, r), i == rows[r - 1] ? 1.0 : 0.0);
    }
    EXPECT_EQ(t.eval[3], -99.0);  // positions beyond NEV untouched
}

TEST(F02BEF, SplitBlocksAscendingWithinEach) {
    // Rows 1..2 (eigenvalues 1, 3) and 3..5 (-sqrt 2, 0, sqrt 2), split
    // by a zero coupling; vectors orthonormal, zero outside their block.
    Tri t({2, 2, 0, 0, 0}, {0, 1, 0, 1, 1}, 5);
    t.run(-10.0, 10.0);
    ASSERT_EQ(t.ifail, 0);
    ASSERT_EQ(t.nev, 5);
    const double want[] = {1, 3, -std::sqrt(2.0), 0, std::sqrt(2.0)};
    for (int r = 0; r < 5; ++r) EXPECT_NEAR(t.eval[r], want[r], 4e-16 * 4);
    EXPECT_EQ(t.e2[2], 0.0);
    for (int r = 1; r <= 5; ++r) {
        EXPECT_GE(t.its[r - 1], 1);
        double nrm = 0.0;
        for (int i = 1; i <= 5; ++i) {
            nrm += t.vec(i, r) * t.vec(i, r);
            if ((r <= 2) != (i <= 2)) {
                EXPECT_EQ(t.vec(i, r), 0.0);
            }
        }
        EXPECT_NEAR(nrm, 1.0, 1e-15);
    }
}

TEST(F02BEF, CloseEigenvaluesGetOrthogonalVectors) {
    // Wilkinson's W21+: its two largest eigenvalues agree to about 1e-14.
    std::vector<double> d(21), e(21, 1.0);
    for (int i = 0; i < 21; ++i) d[i] = std::abs(10 - i);
    e[0] = 0.0;
    Tri t(d, e, 4);
    t.run(10.0, 11.0);
    ASSERT_EQ(t.ifail, 0);
    ASSERT_EQ(t.nev, 2);
    EXPECT_LT(std::fabs(t.eval[1] - t.eval[0]), 1e-12);
    double dot = 0.0;
    for (int i = 1; i <= 21; ++i) dot += t.vec(i, 1) * t.vec(i, 2);
    EXPECT_LT(std::fabs(dot), 1e-13);
}

TEST(F02BEF, IntervalsAtTheEdges) {
    auto make = [] { return Tri({2, 2, 2}, {0, 1, 1}, 3); };
    // Empty intervals: no eigenvalue, and never a negative count.
    for (auto [alb, ub] : {std::pair{1.0, 1.0}, std::pair{3.0, 0.0}, std::pair{5.0, 6.0}}) {
        Tri t = make();
        t.run(alb, ub);
        EXPECT_EQ(t.ifail, 0);
        EXPECT_EQ(t.nev, 0);
        EXPECT_EQ(t.eval[0], -99.0);
    }
    // Infinite ends: the bisection starts from the bounds of the block.
    Tri below = make();
    below.run(-kInf, 2.0);
    ASSERT_EQ(below.nev, 1);
    EXPECT_NEAR(below.eval[0], 2.0 - std::sqrt(2.0), 1e-15);
    Tri all = make();
    all.run(-kInf, kInf);
    ASSERT_EQ(all.nev, 3);
    EXPECT_NEAR(all.eval[2], 2.0 + std::sqrt(2.0), 1e-15);
    // A NaN end counts nothing below it: the rest of the interval is found,
    // and the bisection ends.
    Tri nan = make();
    nan.run(kNaN, 2.5);
    EXPECT_EQ(nan.nev, 2);
    // No tolerance at all (EPS = 0, T1 = 0): the bisection stops when the
    // interval cannot be halved any more, at the eigenvalue's neighbours.
    Tri tight = make();
    tight.ifail = 1;
    F02BEF(3, tight.d.data(), 1.0, 3.0, 0.0, 0.0, tight.e.data(), tight.e2.data(), 3, tight.nev,
           tight.eval.data(), tight.v.data(), 3, tight.its.data(), tight.xw.data(), tight.lw.data(),
           tight.ifail);
    ASSERT_EQ(tight.nev, 1);
    EXPECT_NEAR(tight.eval[0], 2.0, 1e-15);
}

TEST(F02BEF, MoreThanMEigenvaluesAndFailedInverseIteration) {
    Tri t({2, 2, 2}, {0, 1, 1}, 2);
    orven_test::LineCapture cap;
    t.run(0.0, 10.0, -1);
    EXPECT_EQ(t.ifail, 1);
    EXPECT_EQ(t.nev, 3);
    EXPECT_EQ(t.eval[0], -99.0);  // nothing computed
    ASSERT_FALSE(cap.shown().empty());
    EXPECT_EQ(cap.shown()[0], " ** ABNORMAL EXIT from ORVEN Library routine F02BEF: IFAIL =     1");
    // A NaN in the block: the eigenvalue below it is isolated, but no
    // iterate reaches a 1-norm of 1.
    Tri f({1, kNaN}, {0, 1}, 2);
    f.run(0.0, 10.0);
    EXPECT_EQ(f.ifail, 2);
    EXPECT_EQ(f.nev, 1);
    EXPECT_EQ(f.its[0], 6);
    EXPECT_TRUE(std::isfinite(f.eval[0]));
}

TEST(F02BBF, EigenpairsOfAFullMatrix) {
    // The lower triangle of a symmetric matrix; the upper one is never read.
    const int n = 6;
    std::vector<double> a(n * n, kNaN), a0(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            a[i + j * n] = a0[i + j * n] = a0[j + i * n] = std::cos(1.0 + i * j) + (i == j ? i : 0);
    std::vector<double> eval(n), v(n * n), d(n), e(n), e2(n), xw(7 * n), ec(n);
    std::vector<int> lw(n), its(n);
    int nev = 0, ifail = 0;
    F02BBF(a.data(), n, n, -100.0, 100.0, n, nev, eval.data(), v.data(), n, d.data(), e.data(), e2.data(),
           xw.data(), ec.data(), lw.data(), its.data(), ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(nev, n);
    for (int r = 0; r < n; ++r) {
        double res = 0.0;
        for (int i = 0; i < n; ++i) {
            double s = -eval[r] * v[i + r * n];
            for (int k = 0; k < n; ++k) s += a0[i + k * n] * v[k + r * n];
            res = std::max(res, std::fabs(s));
        }
        EXPECT_LT(res, 1e-13) << r;
    }
}

}  // namespace
