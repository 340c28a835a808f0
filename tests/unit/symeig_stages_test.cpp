// SPDX-License-Identifier: BSD-3-Clause
// The stages of the symmetric eigenproblem: the Householder reductions
// F01AGF and F01AJF and the QL iterations F02AVF and F02AMF.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orven/symeig.hpp"
#include "symeig_support.hpp"

using namespace orven;
using namespace symeig_test;
using orven_test::LineCapture;

namespace {

// max |Q'AQ - T| / (n eps ||A||_1), T the tridiagonal matrix of (d, e),
// Q n by n with leading dimension ldq.
double reduction_error(const Sym& A, const std::vector<double>& Q, int ldq, const std::vector<double>& d,
                       const std::vector<double>& e) {
    const int n = A.n;
    std::vector<double> AQ(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double t = 0.0;
            for (int k = 0; k < n; ++k) t += A(i + 1, k + 1) * Q[k + j * ldq];
            AQ[i + j * n] = t;
        }
    double worst = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double t = 0.0;
            for (int k = 0; k < n; ++k) t += Q[k + i * ldq] * AQ[k + j * n];
            double want = 0.0;
            if (i == j) want = d[i];
            if (i == j + 1) want = e[i];
            if (j == i + 1) want = e[j];
            worst = std::max(worst, std::fabs(t - want));
        }
    return worst / (n * eps() * A.norm1());
}

TEST(F01AGF, HouseholderVectorsInTheLowerTriangleReproduceTheReduction) {
    const int n = 9, ia = 11;
    const Sym A = random_sym(n, 11);
    std::vector<double> a = A.lower(ia), a0 = a, d(n), e(n), e2(n);
    F01AGF(n, 0.0, a.data(), ia, d.data(), e.data(), e2.data());

    for (int j = 0; j < n; ++j)
        for (int i = 0; i < ia; ++i)
            if (i <= j || i >= n) {
                EXPECT_TRUE(orven_test::same(a[i + j * ia], a0[i + j * ia]));
            }
    EXPECT_EQ(e[0], 0.0);
    EXPECT_EQ(e2[0], 0.0);
    for (int i = 1; i < n; ++i) EXPECT_NEAR(e2[i], e[i] * e[i], 8 * eps() * e[i] * e[i]);

    // Q = P(N) ... P(2), P(i) = I - v v' / (v'v / 2) with v row i of the
    // strictly lower triangle.
    std::vector<double> Q(n * n, 0.0);
    for (int i = 0; i < n; ++i) Q[i + i * n] = 1.0;
    for (int i = 2; i <= n; ++i) {
        std::vector<double> v(n, 0.0);
        double vv = 0.0;
        for (int j = 1; j < i; ++j) {
            v[j - 1] = a[(i - 1) + (j - 1) * ia];
            vv += v[j - 1] * v[j - 1];
        }
        ASSERT_GT(vv, 0.0);
        for (int c = 0; c < n; ++c) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += v[k] * Q[k + c * n];
            for (int k = 0; k < n; ++k) Q[k + c * n] -= v[k] * (2.0 * s / vv);
        }
    }
    EXPECT_LT(reduction_error(A, Q, n, d, e), 30.0);

    // E2 may be the same array as E: the array ends up holding E, and
    // nothing else changes.
    std::vector<double> b = A.lower(ia), d2(n), ee(n);
    F01AGF(n, 0.0, b.data(), ia, d2.data(), ee.data(), ee.data());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(d2[i], d[i]);
        EXPECT_EQ(ee[i], e[i]);
    }
    for (size_t k = 0; k < a.size(); ++k) EXPECT_TRUE(orven_test::same(a[k], b[k]));
}

TEST(F01AJF, AccumulatesAnOrthogonalQAndMayOverwriteA) {
    const int n = 9, ia = 10;
    const Sym A = random_sym(n, 12);
    std::vector<double> a = A.lower(ia), a0 = a, d(n), e(n), z(ia * n, 7.0);
    F01AJF(n, 0.0, a.data(), ia, d.data(), e.data(), z.data(), ia);
    for (size_t k = 0; k < a.size(); ++k) EXPECT_TRUE(orven_test::same(a[k], a0[k]));
    EXPECT_EQ(e[0], 0.0);
    EXPECT_LT(reduction_error(A, z, ia, d, e), 30.0);
    EXPECT_LT(orthogonality(n, z.data(), ia), 30.0);
    for (int j = 0; j < n; ++j) EXPECT_EQ(z[n + j * ia], 7.0);  // row below N untouched

    // Z the same array as A.
    std::vector<double> d2(n), e2(n);
    F01AJF(n, 0.0, a.data(), ia, d2.data(), e2.data(), a.data(), ia);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(d2[i], d[i]);
        EXPECT_EQ(e2[i], e[i]);
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) EXPECT_EQ(a[i + j * ia], z[i + j * ia]);
}

// Row 3 has only elements below the safe range left of its diagonal:
// F01AGF takes the coupling as 0, F01AJF keeps the element itself.  A row
// with one element is reflected by F01AGF (coupling negated) and left
// alone by F01AJF.
TEST(SymmetricReductions, RowsBelowTheSafeRangeAndSingleElementRows) {
    const double tiny = 1e-310;
    Sym A(3);
    A(1, 1) = 4.0;
    A(2, 2) = 5.0;
    A(3, 3) = 6.0;
    A.set(2, 1, 0.75);
    A.set(3, 1, tiny);
    A.set(3, 2, tiny);

    std::vector<double> a = A.lower(3), d(3), e(3), e2(3);
    F01AGF(3, 0.0, a.data(), 3, d.data(), e.data(), e2.data());
    EXPECT_EQ(e[2], 0.0);
    EXPECT_EQ(e2[2], 0.0);
    EXPECT_EQ(a[2], 0.0);  // skipped step: no vector in row 3
    EXPECT_EQ(a[5], 0.0);
    EXPECT_EQ(e[1], -0.75);
    EXPECT_EQ(e2[1], 0.75 * 0.75);
    EXPECT_EQ(d, (std::vector<double>{4.0, 5.0, 6.0}));

    std::vector<double> b = A.lower(3), z(9);
    F01AJF(3, 0.0, b.data(), 3, d.data(), e.data(), z.data(), 3);
    EXPECT_EQ(e[2], tiny);
    EXPECT_EQ(e[1], 0.75);
    EXPECT_EQ(d, (std::vector<double>{4.0, 5.0, 6.0}));
    EXPECT_EQ(z, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

// The second-difference matrix (2 on the diagonal, -1 beside it) has the
// eigenvalues 2 - 2 cos(k pi / (n+1)).  E(1) is ignored.
TEST(SymmetricQL, SecondDifferenceMatrix) {
    const int n = 50, iz = 53;
    std::vector<double> d(n, 2.0), e(n, -1.0);
    e[0] = kNaN;
    std::vector<double> d1 = d, e1 = e;
    int ifail = 0;
    F02AVF(n, X02AJF(), d1.data(), e1.data(), ifail);
    EXPECT_EQ(ifail, 0);

    std::vector<double> d2 = d, e2 = e, z(iz * n, 7.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) z[i + j * iz] = i == j ? 1.0 : 0.0;
    F02AMF(n, X02AJF(), d2.data(), e2.data(), z.data(), iz, ifail);
    EXPECT_EQ(ifail, 0);

    const double pi = std::acos(-1.0);
    for (int k = 1; k <= n; ++k) {
        const double want = 2.0 - 2.0 * std::cos(k * pi / (n + 1));
        EXPECT_NEAR(d1[k - 1], want, 40 * eps());  // 10 eps ||T||
        EXPECT_NEAR(d2[k - 1], want, 40 * eps());
    }
    std::vector<double> ed(n - 1, -1.0);
    EXPECT_LT(residual(tridiagonal(d, ed), d2.data(), z.data(), iz), 30.0);
    EXPECT_LT(orthogonality(n, z.data(), iz), 30.0);
    for (int j = 0; j < n; ++j)
        for (int i = n; i < iz; ++i) EXPECT_EQ(z[i + j * iz], 7.0);
}

// Selection sort of F02AMF: a later element replaces the candidate only
// when strictly smaller, so equal eigenvalues do not exchange columns.
TEST(F02AMF, SortKeepsTheEarlierColumnOnTies) {
    std::vector<double> d{2.0, 1.0, 2.0, 1.0}, e(4, 0.0), z(20, 0.0);
    for (int i = 0; i < 4; ++i) z[i + 5 * i] = 1.0;
    int ifail = 0;
    F02AMF(4, X02AJF(), d.data(), e.data(), z.data(), 5, ifail);
    EXPECT_EQ(d, (std::vector<double>{1.0, 1.0, 2.0, 2.0}));
    const int column_of[4] = {2, 4, 3, 1};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(z[i + 5 * j], i + 1 == column_of[j] ? 1.0 : 0.0);
}

// A NaN in the trailing block: the first eigenvalue converges, the rest
// never does.  On failure D(1) (and column 1 of Z) hold the eigenpair
// found so far.
TEST(SymmetricQL, ExhaustedBudgetKeepsTheEigenpairsFoundSoFar) {
    const std::vector<double> d0{1.0, 2.0, kNaN}, e0{kNaN, 0.0, 1.0};
    const std::string soft = " ** ORVEN soft failure - control returned";
    {
        LineCapture cap;
        std::vector<double> d = d0, e = e0;
        int ifail = -1;
        F02AVF(3, X02AJF(), d.data(), e.data(), ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(d[0], 1.0);
        EXPECT_EQ(cap.shown(),
                  (std::vector<std::string>{
                      " ** ABNORMAL EXIT from ORVEN Library routine F02AVF: IFAIL =     1", soft}));
    }
    {
        LineCapture cap;
        std::vector<double> d = d0, e = e0, z{1, 0, 0, 0, 1, 0, 0, 0, 1};
        int ifail = -1;
        F02AMF(3, X02AJF(), d.data(), e.data(), z.data(), 3, ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(d[0], 1.0);
        EXPECT_EQ(z[0], 1.0);
        EXPECT_EQ(z[1], 0.0);
        EXPECT_EQ(z[2], 0.0);
        EXPECT_EQ(cap.shown(),
                  (std::vector<std::string>{
                      " ** ABNORMAL EXIT from ORVEN Library routine F02AMF: IFAIL =     1", soft}));
    }
    {
        LineCapture cap;
        std::vector<double> d = d0, e = e0, z(9);
        int ifail = 1;
        F02AMF(3, X02AJF(), d.data(), e.data(), z.data(), 3, ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_TRUE(cap.shown().empty());
        d = d0;
        e = e0;
        ifail = 0;
        EXPECT_THROW(F02AVF(3, X02AJF(), d.data(), e.data(), ifail), HardFailure);
    }
}

}  // namespace
