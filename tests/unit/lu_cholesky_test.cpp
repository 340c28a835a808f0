// SPDX-License-Identifier: BSD-3-Clause
// Cholesky: F07FDF, F07FDZ, F07FEF.
#include <gtest/gtest.h>

#include "lu_testing.hpp"
#include "orven/lu.hpp"
#include "orven/detail/blocksize.hpp"
#include "orven/detail/lu.hpp"

using namespace orven;
using namespace lu_test;

namespace {

// A with the triangle that UPLO does not name overwritten by a sentinel, so
// that any read of it spoils the factor and any write shows.
Matrix one_triangle(const Matrix& full, bool upper) {
    // NaN goes below the diagonal for upper and above it for lower, so the untouched triangle must
    // still be NaN afterwards.
    Matrix a = full;
    for (int j = 1; j <= a.n; ++j)
        for (int i = 1; i <= a.n; ++i)
            if (upper ? i > j : i < j) a(i, j) = std::nan("7");
    return a;
}

// ||A - U'U||_1 or ||A - LL'||_1 over n * eps * ||A||_1.
double chol_residual(const Matrix& A, const Matrix& F, bool upper) {
    // Forms A - U'U or A - LL' entry by entry. k only runs to min(i, j), so F is read only in its
    // stored triangle and the NaN sentinels never enter the sums.
    const int n = A.n;
    Matrix d(n, n, n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            double s = 0.0;
            for (int k = 1; k <= std::min(i, j); ++k) s += upper ? F(k, i) * F(k, j) : F(i, k) * F(j, k);
            d(i, j) = A(i, j) - s;
        }
    return norm1(d) / (n * eps() * norm1(A));
}

// Processing a large matrix in blocks gives the factor of the plain
// column-by-column steps bit for bit, and never touches the other triangle.
TEST(F07FDZ, MatchesColumnByColumnStepsBitForBit) {
    // The whole comparison is repeated under each instruction-set path that on_every_isa selects.
    orven_test::on_every_isa([&] {
        for (bool upper : {true, false}) {
            for (int n : {1, 5, 48, 49, 130, 211}) {
                Matrix a = one_triangle(spd_matrix(n, n + 3, 200 + n), upper);
                Matrix ref = a;
                EXPECT_EQ(ref_potf2(ref, upper), 0);
                int info = -1;
                // The lowercase 'l' also checks that the UPLO letter is accepted in either case.
                F07FDZ(upper ? 'U' : 'l', n, a.data(), a.ld, info);
                EXPECT_EQ(info, 0);
                EXPECT_TRUE(same_bits(a, ref)) << (upper ? "U " : "L ") << n;
                EXPECT_TRUE(a.padding_intact());
            }
            // Exact zeros (skipped products) and an infinity off the diagonal,
            // in the stored triangle only.
            for (int n : {30, 160}) {
                Matrix full = spd_matrix(n, n, 900 + n);
                for (int j = 1; j <= n; ++j)
                    for (int i = 1 + j % 5; i < j; i += 5) full(i, j) = full(j, i) = 0.0;
                full(n - 3, n - 1) = full(n - 1, n - 3) = HUGE_VAL;
                Matrix a = one_triangle(full, upper);
                Matrix ref = a;
                // With an infinity present the factorization may fail, so INFO is compared with
                // the reference rather than with zero.
                const int info_ref = ref_potf2(ref, upper);
                int info = -1;
                F07FDZ(upper ? 'U' : 'L', n, a.data(), a.ld, info);
                EXPECT_EQ(info, info_ref);
                EXPECT_TRUE(same_bits(a, ref)) << (upper ? "U " : "L ") << n << " with specials";
            }
        }
    });
}

// A failure in the middle of the second block: INFO, the reduced diagonal
// value left in place and everything else as the plain steps leave it.
TEST(F07FDZ, FailureInsideABlockLeavesThePlainStepsState) {
    for (bool upper : {true, false}) {
        const int n = 150, k = 70;
        Matrix full = spd_matrix(n, n, 9);
        // A negative diagonal entry makes step k fail, since the reduced diagonal stays negative.
        full(k, k) = -5.0;
        Matrix a = one_triangle(full, upper);
        Matrix ref = a;
        EXPECT_EQ(ref_potf2(ref, upper), k);
        int info = 0;
        F07FDZ(upper ? 'u' : 'L', n, a.data(), n, info);
        EXPECT_EQ(info, k);
        EXPECT_LT(a(k, k), 0.0);
        EXPECT_TRUE(same_bits(a, ref)) << (upper ? "U" : "L");
    }
}

TEST(F07FDF, SmallCases) {
    int info = -1;
    // Worked: L(1,1) = sqrt(4) = 2, L(2,1) = 2/2 = 1 and L(2,2) = sqrt(5 - 1) = 2. The -9 in the
    // unused upper slot must survive.
    double l[4] = {4, 2, -9, 5};  // lower triangle of [[4, 2], [2, 5]]
    F07FDF('L', 2, l, 2, info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(std::vector<double>(l, l + 4), (std::vector<double>{2, 1, -9, 2}));
    double u[4] = {4, -9, 2, 5};
    F07FDF('U', 2, u, 2, info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(std::vector<double>(u, u + 4), (std::vector<double>{2, -9, 1, 2}));

    // U(1,1) = 1 and U(1,2) = 2, leaving 1 - 2*2 = -3 at step 2. INFO is 2 and the -3 stays in
    // place.
    double indef[4] = {1, 2, 2, 1};
    F07FDF('U', 2, indef, 2, info);
    EXPECT_EQ(info, 2);
    EXPECT_EQ(indef[3], 1.0 - 4.0);

    // A zero first pivot stops at column 1 with the column unchanged.
    double zero[4] = {0, 1, 1, 3};
    F07FDF('L', 2, zero, 2, info);
    EXPECT_EQ(info, 1);
    EXPECT_EQ(zero[0], 0.0);
    EXPECT_EQ(zero[1], 1.0);

    // Index 4 is element (2,2). A NaN diagonal reports INFO = 2 and stays NaN.
    double nan[9] = {4, 0, 0, 0, std::nan(""), 0, 0, 0, 1};
    F07FDF('L', 3, nan, 3, info);
    EXPECT_EQ(info, 2);
    EXPECT_TRUE(std::isnan(nan[4]));

    // With n = 0 the null array is not read and INFO is 0.
    F07FDF('U', 0, nullptr, 1, info);
    EXPECT_EQ(info, 0);
}

TEST(F07FDF, ResidualAndBlockedAgreement) {
    orven_test::on_every_isa([&] {
        for (bool upper : {true, false}) {
            for (int n : {20, 100}) {
                const Matrix full = spd_matrix(n, n + 1, 300 + n);
                Matrix a = one_triangle(full, upper);
                int info = -1;
                F07FDF(upper ? 'U' : 'L', n, a.data(), a.ld, info);
                ASSERT_EQ(info, 0);
                EXPECT_LT(chol_residual(full, a, upper), 30.0);
                // The blocked path splits the inner products at the block
                // boundaries: agreement to rounding.
                for (int nb : {2, 16, 64, 300}) {
                    Matrix b = one_triangle(full, upper);
                    {
                        // The braces end the guard before the checks, so only this call sees block
                        // size nb.
                        BlockSize guard("F07FDF", nb);
                        F07FDF(upper ? 'U' : 'L', n, b.data(), b.ld, info);
                    }
                    ASSERT_EQ(info, 0);
                    for (int j = 1; j <= n; ++j)
                        for (int i = 1; i <= n; ++i) {
                            // The NaN-filled triangle must come back untouched.
                            if (upper ? i > j : i < j) {
                                EXPECT_TRUE(std::isnan(b(i, j)));
                                continue;
                            }
                            EXPECT_NEAR(b(i, j), a(i, j), 100 * eps()) << nb << " " << i << "," << j;
                        }
                    EXPECT_TRUE(b.padding_intact());
                }
            }
        }
        // A failure in the blocked path reports its column.
        Matrix full = spd_matrix(40, 40, 5);
        // With block size 8, the failure at column 23 falls inside the third block; INFO is 23 for
        // both triangles.
        full(23, 23) = -1.0;
        for (bool upper : {true, false}) {
            Matrix a = one_triangle(full, upper);
            int info = 0;
            BlockSize guard("F07FDF", 8);
            F07FDF(upper ? 'U' : 'L', 40, a.data(), 40, info);
            EXPECT_EQ(info, 23);
            EXPECT_LT(a(23, 23), 0.0);
        }
        // Once every guard is out of scope, the block size reported for F07FDF is 1.
        int nb = 0;
        F07ZAZ(1, "F07FDF", nb, 0);
        EXPECT_EQ(nb, 1);
    });
}

TEST(F07FEF, SolvesAndOneOrTwoRightHandSides) {
    const int n = 90;
    const Matrix full = spd_matrix(n, n, 41);
    const Matrix b = random_matrix(n, 1, n + 2, 42);
    for (bool upper : {true, false}) {
        Matrix f = one_triangle(full, upper);
        int info = -1;
        F07FDF(upper ? 'U' : 'L', n, f.data(), n, info);
        ASSERT_EQ(info, 0);
        Matrix one = b;
        Matrix two(n, 2, n + 2);
        // Two copies of b: each column of the two-column solve must equal the one-column solve bit
        // for bit.
        for (int i = 1; i <= n; ++i) two(i, 1) = two(i, 2) = b(i, 1);
        F07FEF(upper ? 'U' : 'l', n, 1, f.data(), n, one.data(), one.ld, info);
        EXPECT_EQ(info, 0);
        F07FEF(upper ? 'u' : 'L', n, 2, f.data(), n, two.data(), two.ld, info);
        double r = 0.0, xn = 0.0;
        for (int i = 1; i <= n; ++i) {
            double s = 0.0;
            // The residual |A*x - b|_1 is formed from the full symmetric matrix, not the factor.
            for (int k = 1; k <= n; ++k) s += full(i, k) * one(k, 1);
            r += std::fabs(s - b(i, 1));
            xn += std::fabs(one(i, 1));
            EXPECT_EQ(two(i, 1), one(i, 1)) << (upper ? "U" : "L") << " row " << i;
            EXPECT_EQ(two(i, 2), one(i, 1)) << (upper ? "U" : "L") << " row " << i;
        }
        EXPECT_LT(r / (n * eps() * norm1(full) * xn), 30.0);
        EXPECT_TRUE(two.padding_intact());
    }
    int info = -1;
    // With no right-hand sides, null A and B are accepted and INFO is 0.
    F07FEF('U', 3, 0, nullptr, 3, nullptr, 3, info);  // nothing to solve: A not read
    EXPECT_EQ(info, 0);
}

TEST(LuCholeskyArguments, IllegalValuesAreReportedByNumber) {
    double a[16] = {};
    int info = 0;
    // Both UPLO and N are illegal here, and the number reported is 1, the earlier argument.
    expect_illegal("F07FDF/DPOTRF", 1, info, [&] { F07FDF('X', -1, a, 0, info); });
    expect_illegal("F07FDF/DPOTRF", 2, info, [&] { F07FDF('U', -1, a, 1, info); });
    expect_illegal("F07FDF/DPOTRF", 4, info, [&] { F07FDF('l', 3, a, 2, info); });
    expect_illegal("F07FDZ/DPOTF2", 1, info, [&] { F07FDZ(' ', 3, a, 3, info); });
    // LDA 0 is illegal even for n = 0, so argument 4 is reported.
    expect_illegal("F07FDZ/DPOTF2", 4, info, [&] { F07FDZ('U', 0, a, 0, info); });
    expect_illegal("F07FEF/DPOTRS", 1, info, [&] { F07FEF('N', 2, 1, a, 2, a, 2, info); });
    expect_illegal("F07FEF/DPOTRS", 2, info, [&] { F07FEF('U', -2, 1, a, 2, a, 2, info); });
    expect_illegal("F07FEF/DPOTRS", 3, info, [&] { F07FEF('L', 2, -1, a, 2, a, 2, info); });
    expect_illegal("F07FEF/DPOTRS", 5, info, [&] { F07FEF('L', 2, 1, a, 1, a, 2, info); });
    expect_illegal("F07FEF/DPOTRS", 7, info, [&] { F07FEF('U', 2, 1, a, 2, a, 1, info); });
}

}  // namespace
