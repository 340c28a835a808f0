// SPDX-License-Identifier: BSD-3-Clause
// General complex solver: F04ADF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orven/lu.hpp"
#include "orven/services.hpp"
#include "orven/solvers.hpp"
#include "orven/detail/lu.hpp"
#include "test_support.hpp"

using namespace orven;
using orven_test::LineCapture;
using orven_test::Rng;
using orven_test::same_bits;

namespace {

// Unit of the scaled residual bound in SolvesSeveralRightHandSides, where a residual is divided by
// n*kEps*anorm*xn.
const double kEps = X02AJF();

// Modulus as |re| + |im|, used for both the matrix norm and the residuals, so no square roots are
// taken; {3, -4} gives 7, not 5.
double abs1(Complex z) { return std::fabs(z.re) + std::fabs(z.im); }

// Each element takes two successive draws, real part first, since a braced list is evaluated left
// to right; the same seed always gives the same vector.
std::vector<Complex> random_complex(std::size_t n, std::uint64_t seed) {
    Rng g(seed);
    std::vector<Complex> v(n);
    for (Complex& z : v) z = Complex{g.next(), g.next()};
    return v;
}

// Expected captured lines: the routine's own record, then the summary with the code
// right-justified in six columns, then the soft-failure line. Code 1 gives five spaces after
// "IFAIL =", code -1 four; the padding assumes the code's decimal form fits in six characters.
std::vector<std::string> lines(const std::string& record, int code) {
    const std::string c = std::to_string(code);
    return {
        record,
        " ** ABNORMAL EXIT from ORVEN Library routine F04ADF: IFAIL =" + std::string(6 - c.size(), ' ') + c,
        " ** ORVEN soft failure - control returned"};
}

// Several right-hand sides with leading dimensions above the order: small
// scaled residuals, B unchanged, the rows of C beyond N untouched, the
// solutions those of the factors F07ARG and F07ASG give.
TEST(F04ADF, SolvesSeveralRightHandSides) {
    for (int n : {1, 5, 60, 130}) {
        // Leading dimensions above N and unequal to each other, so a stride mixed up between A, B
        // and C would read or write the wrong elements.
        const int m = 3, ia = n + 1, ib = n + 2, ic = n + 3;
        const std::vector<Complex> a0 = random_complex(std::size_t(ia) * n, 7 + n);
        const std::vector<Complex> b = random_complex(std::size_t(ib) * m, 8 + n);
        // C is prefilled with {-5, 5} so that rows N to IC-1 can be checked afterwards as never
        // written.
        std::vector<Complex> a = a0, c(std::size_t(ic) * m, Complex{-5.0, 5.0});
        // One element more than N, holding -3, to show the routine writes only N values of WK.
        std::vector<double> wk(n + 1, -3.0);
        int ifail = 0;
        F04ADF(a.data(), ia, b.data(), ib, n, m, c.data(), ic, wk.data(), ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(wk[n], -3.0);  // WK holds N values
        // One-norm of the original matrix, the largest column sum of abs1, taken from a0 because A
        // now holds the factors.
        double anorm = 0.0;
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int i = 0; i < n; ++i) s += abs1(a0[i + std::size_t(j) * ia]);
            anorm = std::max(anorm, s);
        }
        // Per right-hand side, r sums abs1 of the residual A*c - b over the rows and xn sums abs1
        // of the solution.
        for (int k = 0; k < m; ++k) {
            double r = 0.0, xn = 0.0;
            for (int i = 0; i < n; ++i) {
                Complex s{};
                for (int j = 0; j < n; ++j) s += a0[i + std::size_t(j) * ia] * c[j + std::size_t(k) * ic];
                r += abs1(s - b[i + std::size_t(k) * ib]);
                xn += abs1(c[i + std::size_t(k) * ic]);
            }
            EXPECT_LT(r / (n * kEps * anorm * xn), 30.0) << n;
            for (int i = n; i < ic; ++i) EXPECT_EQ(c[i + std::size_t(k) * ic], (Complex{-5.0, 5.0}));
        }
        // The same as the factorization and solve called directly.
        std::vector<Complex> f = a0, x(std::size_t(ib) * m);
        // B and X share the leading dimension IB, so an element-by-element copy keeps the layout.
        for (std::size_t i = 0; i < b.size(); ++i) x[i] = b[i];
        std::vector<double> rpiv(n);
        int info = 0;
        // Factorizing and solving directly must leave bit-identical factors in A and give exactly
        // the same C as F04ADF.
        F07ARG(n, n, f.data(), ia, rpiv.data(), info);
        F07ASG('N', n, m, f.data(), ia, rpiv.data(), x.data(), ib, info);
        EXPECT_TRUE(same_bits(f, a));
        for (int k = 0; k < m; ++k)
            for (int i = 0; i < n; ++i) EXPECT_EQ(c[i + std::size_t(k) * ic], x[i + std::size_t(k) * ib]);
    }
}

TEST(F04ADF, ImaginaryUnitTimesIdentity) {
    std::vector<Complex> a{{0, 1}, {0, 0}, {0, 0}, {0, 1}}, b{{1, 0}, {0, 0}}, c(2);
    std::vector<double> wk(2);
    int ifail = 1;
    F04ADF(a.data(), 2, b.data(), 2, 2, 1, c.data(), 2, wk.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(c[0], (Complex{0, -1}));
    EXPECT_EQ(c[1], (Complex{0, 0}));
    EXPECT_EQ(wk, (std::vector<double>{1, 2}));
}

// [[1, 2], [1, 2]]: code 1, quietly for IFAIL = 1, with the record and the
// summary for -1; C holds a copy of B.  A matrix whose pivots are tiny but
// not zero is solved without complaint.
TEST(F04ADF, SingularAndNearlySingular) {
    // Column-major, so the rows are [1, 2] and [1, 2], the second column twice the first.
    std::vector<Complex> a{{1, 0}, {1, 0}, {2, 0}, {2, 0}}, b{{1, 1}, {2, 2}}, c{{9, 9}, {9, 9}};
    std::vector<double> wk(2);
    LineCapture cap;
    int ifail = 1;
    F04ADF(a.data(), 2, b.data(), 2, 2, 1, c.data(), 2, wk.data(), ifail);
    EXPECT_EQ(ifail, 1);
    EXPECT_EQ(c, b);
    EXPECT_TRUE(cap.shown().empty());
    ifail = -1;
    // A is reset because the first call overwrote it with its factors.
    a = {{1, 0}, {1, 0}, {2, 0}, {2, 0}};
    F04ADF(a.data(), 2, b.data(), 2, 2, 1, c.data(), 2, wk.data(), ifail);
    EXPECT_EQ(ifail, 1);
    EXPECT_EQ(cap.shown(), lines(" ** Matrix A is approximately singular.", 1));
    // Only the routine's own record must be 80 characters long; the summary lines are not checked.
    for (const auto& [unit, text] : cap.lines) {
        if (text.find("Matrix") != std::string::npos) {
            EXPECT_EQ(text.size(), 80u);
        }
    }

    // A zero row and M = 0: still factorized, still code 1.
    std::vector<Complex> z{{1, 0}, {0, 0}, {2, 0}, {0, 0}};
    ifail = 1;
    F04ADF(z.data(), 2, b.data(), 2, 2, 0, c.data(), 2, wk.data(), ifail);
    EXPECT_EQ(ifail, 1);

    // Rows [1, 1+1e-300i] and [1, 1]: the determinant is -1e-300i, tiny but not zero, so the
    // routine must solve it and give finite values.
    std::vector<Complex> t{{1, 0}, {1, 0}, {1, 1e-300}, {1, 0}}, x(2);
    ifail = 1;
    F04ADF(t.data(), 2, b.data(), 2, 2, 1, x.data(), 2, wk.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_TRUE(std::isfinite(x[0].re) && std::isfinite(x[0].im));
}

// Each argument check with its record, the first failing one reported;
// nothing is written to A or C.
TEST(F04ADF, ArgumentChecksInOrder) {
    struct Case {
        int ia, ib, ic, n, m;
        std::string record;
    };
    // N is checked before M, so N = M = -1 reports only N; then IA, IB and IC in that order. IA =
    // 0 fails even for N = 0, since max(1, 0) = 1.
    const Case cases[] = {
        {2, 2, 2, -1, 1, " ** On entry, N.lt.0: N =              -1"},
        {2, 2, 2, -1, -1, " ** On entry, N.lt.0: N =              -1"},
        {2, 2, 2, 2, -1, " ** On entry, M.lt.0: M =              -1"},
        {1, 2, 2, 2, 1, " ** On entry, IA.lt.max(1,N): IA =               1, N =               2"},
        {0, 0, 0, 0, 1, " ** On entry, IA.lt.max(1,N): IA =               0, N =               0"},
        {2, 1, 1, 2, 1, " ** On entry, IB.lt.max(1,N): IB =               1, N =               2"},
        {2, 2, 1, 2, 1, " ** On entry, IC.lt.max(1,N): IC =               1, N =               2"},
    };
    for (const Case& k : cases) {
        std::vector<Complex> a{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, b{{1, 0}, {1, 0}}, c{{9, 9}, {9, 9}};
        const std::vector<Complex> a0 = a;
        std::vector<double> wk{-1, -1};
        LineCapture cap;
        // IFAIL = -1 asks for the record and the summary lines.
        int ifail = -1;
        F04ADF(a.data(), k.ia, b.data(), k.ib, k.n, k.m, c.data(), k.ic, wk.data(), ifail);
        EXPECT_EQ(ifail, 2) << k.record;
        EXPECT_EQ(cap.shown(), lines(k.record, 2));
        EXPECT_EQ(a, a0);
        EXPECT_EQ(c, (std::vector<Complex>{{9, 9}, {9, 9}}));
        // Quiet with IFAIL = 1, a hard failure with IFAIL = 0.
        LineCapture quiet;
        ifail = 1;
        F04ADF(a.data(), k.ia, b.data(), k.ib, k.n, k.m, c.data(), k.ic, wk.data(), ifail);
        EXPECT_EQ(ifail, 2);
        EXPECT_TRUE(quiet.shown().empty());
        // IFAIL = 0 makes the same failure hard, and the helper reports that the run ended with
        // code 2.
        const auto hard = orven_test::hard_failure([&] {
            int zero = 0;
            F04ADF(a.data(), k.ia, b.data(), k.ib, k.n, k.m, c.data(), k.ic, wk.data(), zero);
        });
        EXPECT_TRUE(hard.ended);
        EXPECT_EQ(hard.code, 2);
    }
}

// N = 0 reads and writes nothing, whatever M; M = 0 factorizes A.
TEST(F04ADF, EmptyOrders) {
    std::vector<Complex> a{{1, 0}, {2, 0}, {3, 0}, {4, 1}}, b{{1, 0}, {1, 0}}, c{{9, 9}, {9, 9}};
    const std::vector<Complex> a0 = a;
    std::vector<double> wk{-1, -1};
    // With N = 0 every leading dimension of 1 passes the checks, and nothing is read or written,
    // whatever M is.
    for (int m : {0, 2}) {
        int ifail = 0;
        F04ADF(a.data(), 1, b.data(), 1, 0, m, c.data(), 1, wk.data(), ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(a, a0);
        EXPECT_EQ(c, (std::vector<Complex>{{9, 9}, {9, 9}}));
        EXPECT_EQ(wk, (std::vector<double>{-1, -1}));
    }
    int ifail = 0;
    // Column-major rows [1, 3] and [2, 4+i]: row 2 is chosen as the pivot of the first step and
    // stays for the second, so WK is {2, 2}; C is untouched because M = 0.
    F04ADF(a.data(), 2, b.data(), 2, 2, 0, c.data(), 2, wk.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_NE(a, a0);
    EXPECT_EQ(wk, (std::vector<double>{2, 2}));
    EXPECT_EQ(c, (std::vector<Complex>{{9, 9}, {9, 9}}));
}

}  // namespace
