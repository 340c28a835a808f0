// SPDX-License-Identifier: BSD-3-Clause
// Standard LU: F07ADF, F07ADZ, F07ADY, F07AEF.
#include <gtest/gtest.h>

#include "lu_testing.hpp"
#include "orven/lu.hpp"
#include "orven/detail/blocksize.hpp"
#include "orven/detail/lu.hpp"

using namespace orven;
using namespace lu_test;

namespace {

// ||P*A - L*U||_1 / (max(m, n) * eps * ||A||_1) for the factors in F of A.
double factor_residual(const Matrix& A, const Matrix& F, const std::vector<int>& ipiv) {
    Matrix pa = A;
    const int mn = std::min(A.m, A.n);
    for (int i = 1; i <= mn; ++i)
        if (ipiv[i - 1] != i) ref_swap_rows(pa, i, ipiv[i - 1]);
    Matrix d(A.m, A.n, A.m);
    for (int j = 1; j <= A.n; ++j)
        for (int i = 1; i <= A.m; ++i) {
            double s = 0.0;
            for (int k = 1; k <= std::min({i, j, mn}); ++k) s += (k == i ? 1.0 : F(i, k)) * F(k, j);
            d(i, j) = pa(i, j) - s;
        }
    return norm1(d) / (std::max(A.m, A.n) * eps() * norm1(A));
}

// ||A*X - B||_1 / (n * eps * ||A||_1 * ||X||_1), op(A) = A or A'.
double solve_residual(const Matrix& A, const Matrix& X, const Matrix& B, bool trans) {
    const int n = A.n;
    Matrix r(n, B.n, n);
    for (int c = 1; c <= B.n; ++c)
        for (int i = 1; i <= n; ++i) {
            double s = 0.0;
            for (int k = 1; k <= n; ++k) s += (trans ? A(k, i) : A(i, k)) * X(k, c);
            r(i, c) = s - B(i, c);
        }
    return norm1(r) / (n * eps() * norm1(A) * norm1(X));
}

struct Shape {
    int m, n, lda;
};

// The panel-by-panel elimination of a large matrix must give the factors,
// pivots and INFO of plain column-by-column elimination, bit for bit, and
// leave the rows beyond M alone.
TEST(F07ADZ, MatchesColumnByColumnEliminationBitForBit) {
    orven_test::on_every_isa([&] {
        const Shape shapes[] = {{1, 1, 1},       {5, 3, 7},       {3, 5, 3},       {48, 48, 48}, {49, 49, 50},
                                {200, 200, 203}, {230, 120, 231}, {120, 230, 125}, {97, 300, 97}};
        for (const Shape& s : shapes) {
            for (bool specials : {false, true}) {
                Matrix a = random_matrix(s.m, s.n, s.lda, 11 + s.m * 7 + s.n);
                if (specials) {
                    if (s.m < 4 || s.n < 4) continue;
                    sprinkle_specials(a);
                }
                Matrix ref = a;
                std::vector<int> ipiv_ref;
                const int info_ref = ref_getf2(ref, ipiv_ref);
                std::vector<int> ipiv(std::min(s.m, s.n), -1);
                int info = -99;
                F07ADZ(s.m, s.n, a.data(), s.lda, ipiv.data(), info);
                EXPECT_EQ(info, info_ref) << s.m << "x" << s.n;
                if (!specials) {
                    EXPECT_EQ(info, 0);
                }
                EXPECT_EQ(ipiv, ipiv_ref) << s.m << "x" << s.n;
                EXPECT_TRUE(same_bits(a, ref)) << s.m << "x" << s.n << (specials ? " with specials" : "");
                EXPECT_TRUE(a.padding_intact());
            }
        }
    });
}

// A zero column inside the second panel: INFO names it, the elimination goes
// on, and the result is still that of column-by-column elimination.
TEST(F07ADZ, ZeroColumnGivesInfoAndTheRestIsFactored) {
    for (int n : {6, 150}) {
        const int k = n == 6 ? 4 : 70;
        Matrix a = random_matrix(n, n, n + 1, 5);
        for (int i = 1; i <= n; ++i) a(i, k) = 0.0;
        const Matrix orig = a;
        Matrix ref = a;
        std::vector<int> ipiv_ref;
        EXPECT_EQ(ref_getf2(ref, ipiv_ref), k);
        std::vector<int> ipiv(n);
        int info = 0;
        F07ADZ(n, n, a.data(), a.ld, ipiv.data(), info);
        EXPECT_EQ(info, k);
        EXPECT_EQ(ipiv, ipiv_ref);
        EXPECT_TRUE(same_bits(a, ref));
        EXPECT_EQ(a(k, k), 0.0);
        EXPECT_LT(factor_residual(orig, a, ipiv), 30.0);
    }
}

TEST(F07ADF, SmallCases) {
    // The permutation matrix: rows swapped once, L = I, U = I.
    double a[4] = {0, 1, 1, 0};
    int ipiv[2] = {0, 0};
    int info = -1;
    F07ADF(2, 2, a, 2, ipiv, info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(ipiv[0], 2);
    EXPECT_EQ(ipiv[1], 2);
    EXPECT_EQ(std::vector<double>(a, a + 4), (std::vector<double>{1, 0, 0, 1}));

    // Candidates 3 and -3: the first is kept, no interchange.
    double b[4] = {3, -3, 1, 2};
    F07ADF(2, 2, b, 2, ipiv, info);
    EXPECT_EQ(ipiv[0], 1);
    EXPECT_EQ(b[1], -1.0);
    EXPECT_EQ(b[3], 3.0);

    // M = 0 or N = 0: nothing is read or written.
    F07ADF(0, 3, nullptr, 1, nullptr, info);
    EXPECT_EQ(info, 0);
    F07ADF(3, 0, nullptr, 3, nullptr, info);
    EXPECT_EQ(info, 0);
}

TEST(F07ADF, ScaledResidualOfRandomMatrices) {
    const Shape shapes[] = {{1, 1, 1}, {10, 10, 10}, {37, 23, 40}, {23, 37, 30}, {150, 150, 151}};
    for (const Shape& s : shapes) {
        const Matrix orig = random_matrix(s.m, s.n, s.lda, 3 * s.m + s.n);
        Matrix a = orig;
        std::vector<int> ipiv(std::min(s.m, s.n));
        int info = -1;
        F07ADF(s.m, s.n, a.data(), s.lda, ipiv.data(), info);
        EXPECT_EQ(info, 0);
        EXPECT_LT(factor_residual(orig, a, ipiv), 30.0) << s.m << "x" << s.n;
        for (int i = 1; i <= std::min(s.m, s.n); ++i) {
            EXPECT_GE(ipiv[i - 1], i);
            EXPECT_LE(ipiv[i - 1], s.m);
        }
    }
}

// With a block size above 1 the blocked loop runs; its factors and pivots
// agree with those of the unblocked path (here to the last bit: each element
// receives the same updates in the same order), also with a zero pivot
// inside a panel and with a block larger than the matrix.
TEST(F07ADF, BlockedPathAgreesWithUnblocked) {
    orven_test::on_every_isa([&] {
        const Shape shapes[] = {{60, 60, 61}, {90, 41, 90}, {41, 90, 45}, {130, 130, 130}};
        for (int nb : {2, 7, 32, 64, 500}) {
            for (const Shape& s : shapes) {
                Matrix a = random_matrix(s.m, s.n, s.lda, nb + s.m);
                if (s.m == 130) {
                    for (int i = 1; i <= s.m; ++i) a(i, 20) = 0.0;
                }
                Matrix b = a;
                std::vector<int> ipa(std::min(s.m, s.n)), ipb(ipa.size());
                int infoa = -1, infob = -1;
                F07ADF(s.m, s.n, a.data(), s.lda, ipa.data(), infoa);
                {
                    BlockSize guard("F07ADF", nb);
                    F07ADF(s.m, s.n, b.data(), s.lda, ipb.data(), infob);
                }
                EXPECT_EQ(infob, infoa) << "nb " << nb;
                EXPECT_EQ(infoa, s.m == 130 ? 20 : 0);
                EXPECT_EQ(ipb, ipa) << "nb " << nb << " " << s.m << "x" << s.n;
                EXPECT_TRUE(same_bits(a, b)) << "nb " << nb << " " << s.m << "x" << s.n;
                EXPECT_TRUE(b.padding_intact());
            }
        }
        int nb = 0;
        F07ZAZ(1, "F07ADF", nb, 0);
        EXPECT_EQ(nb, 1);
    });
}

TEST(F07ADY, InterchangesAndTheirUndoing) {
    Matrix a = random_matrix(6, 3, 6, 9);
    const Matrix orig = a;
    const int ipiv[4] = {3, 2, 6, 5};
    F07ADY(3, a.data(), 6, 1, 4, ipiv, 1);
    // Rows after the swaps (1,3), (3,6), (4,5): orig rows 3,2,6,5,4,1.
    const int order[6] = {3, 2, 6, 5, 4, 1};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(a(i, j), orig(order[i - 1], j));
    F07ADY(3, a.data(), 6, 1, 4, ipiv, -1);
    EXPECT_TRUE(same_bits(a, orig));
    F07ADY(3, a.data(), 6, 1, 4, ipiv, 0);
    EXPECT_TRUE(same_bits(a, orig));

    // Steps 2..3 with pivots read at stride 2 from position K1: 3 and 6
    // at positions 2 and 4; backwards from K2 with INCX = -2 the positions
    // are 1 + (1 - 3)*(-2) = 5 (pivot 6 for step 3), then 3 (pivot 5 for
    // step 2).
    const int strided[6] = {0, 3, 5, 6, 6, 0};
    Matrix b = orig;
    F07ADY(3, b.data(), 6, 2, 3, strided, 2);
    const int order2[6] = {1, 3, 6, 4, 5, 2};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(b(i, 1), orig(order2[i - 1], 1));
    Matrix c = orig;
    F07ADY(3, c.data(), 6, 2, 3, strided, -2);
    const int order3[6] = {1, 5, 6, 4, 2, 3};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(c(i, 1), orig(order3[i - 1], 1));
}

TEST(F07AEF, SolvesEachTransposition) {
    const int n = 120, nrhs = 3;
    const Matrix A = random_matrix(n, n, n + 2, 21);
    Matrix f = A;
    std::vector<int> ipiv(n);
    int info = -1;
    F07ADF(n, n, f.data(), f.ld, ipiv.data(), info);
    ASSERT_EQ(info, 0);
    const Matrix B = random_matrix(n, nrhs, n + 3, 22);
    for (char trans : {'N', 'T', 'C', 'n', 't', 'c'}) {
        Matrix x = B;
        F07AEF(trans, n, nrhs, f.data(), f.ld, ipiv.data(), x.data(), x.ld, info);
        EXPECT_EQ(info, 0);
        const bool t = trans != 'N' && trans != 'n';
        EXPECT_LT(solve_residual(A, x, B, t), 30.0) << trans;
        EXPECT_TRUE(x.padding_intact());
    }
}

// One right-hand side goes through the matrix-vector solves, several through
// the matrix solves: the same column gives the same bits either way.
TEST(F07AEF, OneAndTwoRightHandSidesGiveIdenticalColumns) {
    const int n = 70;
    Matrix f = random_matrix(n, n, n, 31);
    std::vector<int> ipiv(n);
    int info = -1;
    F07ADF(n, n, f.data(), n, ipiv.data(), info);
    const Matrix b = random_matrix(n, 1, n, 32);
    for (char trans : {'N', 'T'}) {
        Matrix one = b;
        Matrix two(n, 2, n);
        for (int i = 1; i <= n; ++i) two(i, 1) = two(i, 2) = b(i, 1);
        F07AEF(trans, n, 1, f.data(), n, ipiv.data(), one.data(), n, info);
        F07AEF(trans, n, 2, f.data(), n, ipiv.data(), two.data(), n, info);
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(two(i, 1), one(i, 1)) << trans << " row " << i;
            EXPECT_EQ(two(i, 2), one(i, 1)) << trans << " row " << i;
        }
    }
}

TEST(F07AEF, EmptyProblemsReadNothing) {
    int info = -1;
    F07AEF('N', 5, 0, nullptr, 5, nullptr, nullptr, 5, info);
    EXPECT_EQ(info, 0);
    F07AEF('T', 0, 2, nullptr, 1, nullptr, nullptr, 1, info);
    EXPECT_EQ(info, 0);
}

TEST(LuStandardArguments, IllegalValuesAreReportedByNumber) {
    double a[16] = {};
    int ipiv[4] = {1, 2, 3, 4};
    int info = 0;
    expect_illegal("F07ADF/DGETRF", 1, info, [&] { F07ADF(-1, 2, a, 1, ipiv, info); });
    expect_illegal("F07ADF/DGETRF", 2, info, [&] { F07ADF(2, -1, a, 2, ipiv, info); });
    expect_illegal("F07ADF/DGETRF", 4, info, [&] { F07ADF(3, 3, a, 2, ipiv, info); });
    expect_illegal("F07ADF/DGETRF", 4, info, [&] { F07ADF(0, 3, a, 0, ipiv, info); });
    expect_illegal("F07ADZ/DGETF2", 1, info, [&] { F07ADZ(-1, -1, a, 0, ipiv, info); });
    expect_illegal("F07ADZ/DGETF2", 2, info, [&] { F07ADZ(2, -3, a, 2, ipiv, info); });
    expect_illegal("F07ADZ/DGETF2", 4, info, [&] { F07ADZ(4, 1, a, 3, ipiv, info); });
    expect_illegal("F07AEF/DGETRS", 1, info, [&] { F07AEF('X', -1, 1, a, 4, ipiv, a, 4, info); });
    expect_illegal("F07AEF/DGETRS", 2, info, [&] { F07AEF('n', -1, 1, a, 4, ipiv, a, 4, info); });
    expect_illegal("F07AEF/DGETRS", 3, info, [&] { F07AEF('T', 4, -1, a, 4, ipiv, a, 4, info); });
    expect_illegal("F07AEF/DGETRS", 5, info, [&] { F07AEF('C', 4, 1, a, 3, ipiv, a, 2, info); });
    expect_illegal("F07AEF/DGETRS", 8, info, [&] { F07AEF('N', 4, 1, a, 4, ipiv, a, 3, info); });
    expect_illegal("F07AEF/DGETRS", 8, info, [&] { F07AEF('N', 0, 1, a, 1, ipiv, a, 0, info); });
}

// Pivots handed in by a caller that name no row of B are refused before B is
// touched.
TEST(LuStandardArguments, PivotsOutsideTheRowsAreRefused) {
    double a[4] = {1, 0, 0, 1};
    double b[2] = {5, 6};
    for (int bad : {0, 3, -7}) {
        int ipiv[2] = {1, bad};
        int info = 0;
        expect_illegal("F07AEF/DGETRS", 6, info, [&] { F07AEF('N', 2, 1, a, 2, ipiv, b, 2, info); });
        EXPECT_EQ(b[0], 5.0);
        EXPECT_EQ(b[1], 6.0);
    }
}

}  // namespace
