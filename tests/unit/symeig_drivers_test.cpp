// SPDX-License-Identifier: BSD-3-Clause
// F02AAF and F02ABF: all eigenvalues (and eigenvectors) of a real symmetric
// matrix given by its lower triangle.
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

struct Case {
    std::string name;
    Sym A;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (int n : {1, 2, 3, 7, 20, 64, 150}) out.push_back({"random" + std::to_string(n), random_sym(n, n)});
    // All ones: eigenvalue 0 repeated n-1 times and n once.
    Sym ones(6);
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) ones(i, j) = 1.0;
    out.push_back({"ones6", ones});
    out.push_back({"wilkinson21", wilkinson(10)});
    // Graded: elements falling by 2^-(i+j).
    Sym graded = random_sym(12, 99);
    for (int j = 1; j <= 12; ++j)
        for (int i = 1; i <= 12; ++i) graded(i, j) = std::ldexp(graded(i, j), -2 * (i + j));
    out.push_back({"graded12", graded});
    // A tridiagonal matrix whose QL sweeps are longer than one batch of
    // 128 rotations.
    std::vector<double> d(200), e(199, 1.0);
    for (int i = 0; i < 200; ++i) d[i] = 2.0 + 0.001 * i;
    out.push_back({"tridiagonal200", tridiagonal(d, e)});
    return out;
}

// Runs both drivers on A with leading dimensions larger than N and NaN in
// everything they must not read, and checks the eigen-decomposition.
TEST(SymmetricDrivers, AccurateAscendingAndAgreeing) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const int n = c.A.n, ia = n + 3, iv = n + 2;
        const double tol = 30.0 * n * eps() * c.A.norm1();

        // Eigenvalues only.
        std::vector<double> a = c.A.lower(ia), a0 = a, eval1(n), work(n);
        int ifail = 0;
        F02AAF(a.data(), ia, n, eval1.data(), work.data(), ifail);
        ASSERT_EQ(ifail, 0);
        for (int i = 1; i < n; ++i) EXPECT_LE(eval1[i - 1], eval1[i]);
        // Diagonal, strictly upper triangle and rows below N are unchanged.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < ia; ++i)
                if (i <= j || i >= n) {
                    EXPECT_TRUE(orven_test::same(a[i + j * ia], a0[i + j * ia]));
                }

        // Eigenvalues and eigenvectors.
        std::vector<double> b = c.A.lower(ia), eval2(n), v(static_cast<size_t>(iv) * n, 7.0);
        ifail = 0;
        F02ABF(b.data(), ia, n, eval2.data(), v.data(), iv, work.data(), ifail);
        ASSERT_EQ(ifail, 0);
        for (size_t k = 0; k < b.size(); ++k) EXPECT_TRUE(orven_test::same(b[k], a0[k]));
        for (int i = 1; i < n; ++i) EXPECT_LE(eval2[i - 1], eval2[i]);
        for (int j = 0; j < n; ++j)
            for (int i = n; i < iv; ++i) EXPECT_EQ(v[i + j * iv], 7.0);
        EXPECT_LT(residual(c.A, eval2.data(), v.data(), iv), 30.0);
        EXPECT_LT(orthogonality(n, v.data(), iv), 30.0);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(eval1[i], eval2[i], tol);
    }
}

TEST(SymmetricDrivers, ClassicValues) {
    // n = 1: the element itself, V = 1, no iteration.
    {
        double a[2] = {-2.5, kNaN}, eval[1], work[1], v[2] = {0.0, 7.0};
        int ifail = 0;
        F02ABF(a, 2, 1, eval, v, 2, work, ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(eval[0], -2.5);
        EXPECT_EQ(v[0], 1.0);
        EXPECT_EQ(v[1], 7.0);
        F02AAF(a, 2, 1, eval, work, ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(eval[0], -2.5);
    }
    // n = 2: [2 1; 1 2] has eigenvalues 1 and 3.
    {
        Sym A(2);
        A(1, 1) = A(2, 2) = 2.0;
        A.set(2, 1, 1.0);
        std::vector<double> a = A.lower(2), eval(2), work(2), v(4);
        int ifail = 0;
        F02AAF(a.data(), 2, 2, eval.data(), work.data(), ifail);
        EXPECT_NEAR(eval[0], 1.0, 4 * eps());
        EXPECT_NEAR(eval[1], 3.0, 8 * eps());
        a = A.lower(2);
        F02ABF(a.data(), 2, 2, eval.data(), v.data(), 2, work.data(), ifail);
        EXPECT_NEAR(eval[0], 1.0, 4 * eps());
        EXPECT_NEAR(eval[1], 3.0, 8 * eps());
        EXPECT_NEAR(std::fabs(v[0]), std::sqrt(0.5), 4 * eps());
        EXPECT_NEAR(v[0], -v[1], 4 * eps());
    }
    // Wilkinson's W21+: its two largest eigenvalues agree to about 1e-14.
    {
        Sym A = wilkinson(10);
        std::vector<double> a = A.lower(21), eval(21), work(21);
        int ifail = 0;
        F02AAF(a.data(), 21, 21, eval.data(), work.data(), ifail);
        EXPECT_NEAR(eval[20], 10.746194182903393, 1e-13);
        EXPECT_NEAR(eval[19], 10.746194182903322, 1e-13);
        EXPECT_NEAR(eval[0], -1.1254415221199854, 1e-13);
    }
}

// A diagonal matrix needs no transformation and no iteration: the
// eigenvalues are the diagonal sorted, V the identity with its columns
// permuted, and equal eigenvalues keep their earlier column first.
TEST(SymmetricDrivers, DiagonalIsExact) {
    const double diag[5] = {3.0, 1.0, 2.0, 1.0, 3.0};
    Sym A(5);
    for (int i = 1; i <= 5; ++i) A(i, i) = diag[i - 1];
    std::vector<double> a = A.lower(6), eval(5), work(5), v(30);
    int ifail = 0;
    F02AAF(a.data(), 6, 5, eval.data(), work.data(), ifail);
    EXPECT_EQ(eval, (std::vector<double>{1, 1, 2, 3, 3}));
    a = A.lower(6);
    F02ABF(a.data(), 6, 5, eval.data(), v.data(), 6, work.data(), ifail);
    EXPECT_EQ(eval, (std::vector<double>{1, 1, 2, 3, 3}));
    const int column_of[5] = {2, 4, 3, 1, 5};  // unit vector in each column
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(v[i + 6 * j], i + 1 == column_of[j] ? 1.0 : 0.0) << i << "," << j;
}

// Scaling by a power of two far from 1 scales every eigenvalue by exactly
// that power and leaves the eigenvectors bit for bit as they were: nothing
// overflows or underflows on the way.
TEST(SymmetricDrivers, HugeAndTinyScalesAreExact) {
    const int n = 12;
    const Sym A = random_sym(n, 5);
    std::vector<double> a = A.lower(n), eval(n), v(n * n), work(n), ref_eval(n);
    int ifail = 0;
    F02ABF(a.data(), n, n, ref_eval.data(), v.data(), n, work.data(), ifail);
    const std::vector<double> ref_v = v;
    F02AAF(a.data(), n, n, eval.data(), work.data(), ifail);
    const std::vector<double> ref_eval_only = eval;
    for (int k : {960, -960}) {
        SCOPED_TRACE(k);
        Sym S = A;
        for (double& x : S.a) x = std::ldexp(x, k);
        std::vector<double> s = S.lower(n);
        ifail = 0;
        F02ABF(s.data(), n, n, eval.data(), v.data(), n, work.data(), ifail);
        EXPECT_EQ(ifail, 0);
        for (int i = 0; i < n; ++i) EXPECT_EQ(eval[i], std::ldexp(ref_eval[i], k));
        for (int i = 0; i < n * n; ++i) EXPECT_EQ(v[i], ref_v[i]);
        F02AAF(s.data(), n, n, eval.data(), work.data(), ifail);
        EXPECT_EQ(ifail, 0);
        for (int i = 0; i < n; ++i) EXPECT_EQ(eval[i], std::ldexp(ref_eval_only[i], k));
    }
}

// A NaN in the lower triangle keeps the QL iteration from converging: the
// budget of 30*N iterations runs out and the drivers report code 1 under
// their own names, in the caller's failure mode.
TEST(SymmetricDrivers, ExhaustedBudgetIsReportedUnderTheDriversName) {
    const int n = 4;
    Sym A = random_sym(n, 3);
    A.set(3, 2, kNaN);
    for (const char* name : {"F02AAF", "F02ABF"}) {
        SCOPED_TRACE(name);
        const bool vectors = std::string(name) == "F02ABF";
        auto run = [&](int ifail) {
            std::vector<double> a = A.lower(n), eval(n), work(n), v(n * n);
            if (vectors)
                F02ABF(a.data(), n, n, eval.data(), v.data(), n, work.data(), ifail);
            else
                F02AAF(a.data(), n, n, eval.data(), work.data(), ifail);
            return ifail;
        };
        {
            LineCapture cap;
            EXPECT_EQ(run(1), 1);
            EXPECT_TRUE(cap.shown().empty());
        }
        {
            LineCapture cap;
            EXPECT_EQ(run(-1), 1);
            EXPECT_EQ(cap.shown(),
                      (std::vector<std::string>{std::string(" ** ABNORMAL EXIT from ORVEN Library routine ") +
                                                    name + ": IFAIL =     1",
                                                " ** ORVEN soft failure - control returned"}));
        }
        {
            LineCapture cap;
            try {
                run(0);
                ADD_FAILURE() << "no hard failure";
            } catch (const HardFailure& e) {
                EXPECT_EQ(e.routine(), name);
                EXPECT_EQ(e.code(), 1);
            }
            ASSERT_EQ(cap.shown().size(), 2u);
            EXPECT_EQ(cap.shown()[1], " ** ORVEN hard failure - execution terminated");
        }
    }
}

}  // namespace
