// SPDX-License-Identifier: BSD-3-Clause
// F04JGF: least squares with rank determination.  Full-rank problems take
// the QR path and give the least-squares solution; rank-deficient ones take
// the SVD path and give the minimal-norm solution with the rank used.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "capture.hpp"
#include "orven/leastsq.hpp"
#include "orven/services.hpp"

using namespace orven;

namespace {

// Double machine epsilon, used both as a tolerance passed in and as the unit of the error bounds.
constexpr double kEps = 2.220446049250313e-16;

// Outputs of one F04JGF call. On the QR path the tests read a condition estimate from work[3]; on
// the SVD path they read the singular values from its first entries.
struct Result {
    std::vector<double> x;
    bool svd;
    double sigma;
    int irank, ifail;
    std::vector<double> work;
};

// A and b are taken by value, so each call works on its own copies. The workspace of 4n is the
// smallest that ArgumentFailures shows is accepted, since 4n - 1 fails.
Result solve(int m, int n, std::vector<double> a, std::vector<double> b, double tol, int ifail = 1) {
    Result r;
    r.work.assign(4 * n, 0.0);
    F04JGF(m, n, a.data(), m, b.data(), tol, r.svd, r.sigma, r.irank, r.work.data(), 4 * n, ifail);
    r.ifail = ifail;
    // The solution comes back in the first n entries of b, which holds m >= n entries.
    r.x.assign(b.begin(), b.begin() + n);
    return r;
}

TEST(LeastSquares, SquareWellConditioned) {
    const std::vector<double> a = {4, 1, 0, 1, 3, 1, 0, 1, 2};  // symmetric positive definite
    const std::vector<double> x = {1, -2, 3};
    std::vector<double> b(3, 0.0);
    // b = A*x column by column, so the exact solution is known: b = (4 - 2, 1 - 6 + 3, -2 + 6) =
    // (2, -2, 4).
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) b[i] += a[i + 3 * j] * x[j];
    Result r = solve(3, 3, a, b, 1e-10);
    EXPECT_EQ(r.ifail, 0);
    EXPECT_FALSE(r.svd);
    EXPECT_EQ(r.irank, 3);
    // With m == n a full-rank solve reports sigma as exactly zero.
    EXPECT_EQ(r.sigma, 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.x[i], x[i], 30 * kEps * 4);
    EXPECT_GT(r.work[3], 1.0);  // condition estimate
}

TEST(LeastSquares, RankDeficientGivesTheMinimalNorm) {
    // Column 2 is zero: rank 2, x(2) = 0, and x solves the reduced problem.
    const int m = 5, n = 3;
    // Column-major, 5 by 3: column 1 is (1,2,0,1,1), column 2 is all zero and column 3 is
    // (3,-1,1,2,0).
    std::vector<double> a = {1, 2, 0, 1, 1, 0, 0, 0, 0, 0, 3, -1, 1, 2, 0};
    std::vector<double> b = {1, 0, 2, -1, 3};
    Result r = solve(m, n, a, b, 0.0);
    EXPECT_EQ(r.ifail, 0);
    EXPECT_TRUE(r.svd);
    EXPECT_EQ(r.irank, 2);
    EXPECT_NEAR(r.x[1], 0.0, 1e-14);
    // Normal equations of columns 1 and 3.
    double g11 = 0, g13 = 0, g33 = 0, r1 = 0, r3 = 0;
    // Gram entries and A'b for columns 1 and 3, solved by Cramer's rule: g11 = 7, g33 = 15, g13 =
    // 3, det = 96, r1 = r3 = 3, giving x(1) = 36/96 = 0.375 and x(3) = 12/96 = 0.125.
    for (int i = 0; i < m; ++i) {
        g11 += a[i] * a[i];
        g13 += a[i] * a[i + 2 * m];
        g33 += a[i + 2 * m] * a[i + 2 * m];
        r1 += a[i] * b[i];
        r3 += a[i + 2 * m] * b[i];
    }
    const double det = g11 * g33 - g13 * g13;
    EXPECT_NEAR(r.x[0], (r1 * g33 - g13 * r3) / det, 1e-13);
    EXPECT_NEAR(r.x[2], (g11 * r3 - g13 * r1) / det, 1e-13);
    double rss = 0;
    for (int i = 0; i < m; ++i) {
        const double res = b[i] - a[i] * r.x[0] - a[i + 2 * m] * r.x[2];
        rss += res * res;
    }
    // sigma is the residual root mean square over m minus the rank: sqrt(rss / 3).
    EXPECT_NEAR(r.sigma, std::sqrt(rss / (m - 2)), 1e-13);
    EXPECT_EQ(r.work[0] >= r.work[1], true);  // singular values descending
}

TEST(LeastSquares, ToleranceOutsideItsRangeMeansEps) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> a(8 * 4), b(8);
    for (double& v : a) v = u(gen);
    for (double& v : b) v = u(gen);
    // Column 4 is column 1 plus 1e-13 times column 2, so one singular value is tiny.
    for (int i = 0; i < 8; ++i) a[i + 3 * 8] = a[i] + 1e-13 * a[i + 8];  // nearly dependent
    const Result eps = solve(8, 4, a, b, kEps);
    // Each of 0, -1, 1 and 2 must give exactly the result of passing eps itself.
    for (double tol : {0.0, -1.0, 1.0, 2.0}) {
        Result r = solve(8, 4, a, b, tol);
        EXPECT_EQ(r.svd, eps.svd);
        EXPECT_EQ(r.irank, eps.irank);
        EXPECT_EQ(r.x, eps.x);
    }
    // A looser tolerance drops the small singular value.
    Result loose = solve(8, 4, a, b, 1e-8);
    EXPECT_TRUE(loose.svd);
    EXPECT_EQ(loose.irank, 3);
}

TEST(LeastSquares, ZeroMatrixAndRankOne) {
    // Rank 0 gives x = 0, and sigma = sqrt(||b||^2 / m) = sqrt((1 + 4 + 9) / 3).
    Result z = solve(3, 2, std::vector<double>(6, 0.0), {1, 2, 3}, 0.0);
    EXPECT_EQ(z.ifail, 0);
    EXPECT_TRUE(z.svd);
    EXPECT_EQ(z.irank, 0);
    EXPECT_EQ(z.x, (std::vector<double>{0, 0}));
    EXPECT_NEAR(z.sigma, std::sqrt(14.0 / 3.0), 1e-15);
    // Rank one: x = pinv(A) b = (a'b/||a||^2) * (1, 2)/5 for A = a (1 2).
    const std::vector<double> a = {1, 1, 1, 2, 2, 2};
    Result r = solve(3, 2, a, {1, 2, 3}, 1e-12);
    EXPECT_EQ(r.irank, 1);
    EXPECT_NEAR(r.x[0], 6.0 / 3.0 / 5.0, 1e-14);
    EXPECT_NEAR(r.x[1], 12.0 / 3.0 / 5.0, 1e-14);
}

TEST(LeastSquares, ArgumentFailures) {
    orven_test::LineCapture cap;
    std::vector<double> a(6, 1.0), b(3, 1.0), w(8);
    bool svd;
    double sigma;
    int irank, ifail = 0;
    // With N = 2, LWORK = 7 is rejected. Entered with ifail 0, the call returns 1, prints nothing
    // and leaves b unchanged.
    F04JGF(3, 2, a.data(), 3, b.data(), 0.0, svd, sigma, irank, w.data(), 7, ifail);  // LWORK = 4N - 1
    EXPECT_EQ(ifail, 1);
    EXPECT_TRUE(cap.lines.empty());
    EXPECT_EQ(b, std::vector<double>(3, 1.0));
    ifail = -1;
    // Entered with ifail -1, the call keeps -1 and prints the abnormal-exit line.
    F04JGF(1, 2, a.data(), 3, b.data(), 0.0, svd, sigma, irank, w.data(), 8, ifail);  // M < N
    EXPECT_EQ(ifail, -1);
    EXPECT_EQ(cap.shown().front(), " ** ABNORMAL EXIT from ORVEN Library routine F04JGF: IFAIL =    -1");
}

}  // namespace
