// Matrix utilities: trapezoidal copy and set, permutations by a pivot vector.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "orven/rotations.hpp"

using namespace orven;

namespace {

// A 3 by 3 matrix (lda 4) holding 10*i + j, and a blank target.
std::vector<double> numbered(int m, int n, int lda, int parts = 1) {
    std::vector<double> a(static_cast<size_t>(parts) * lda * n, -1.0);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i)
            for (int p = 0; p < parts; ++p) a[parts * ((i - 1) + (j - 1) * lda) + p] = 10 * i + j + 0.5 * p;
    return a;
}

TEST(F06QFF, CopiesThePart) {
    struct Case {
        char part;
        int m, n;
        std::vector<double> want;  // B as 3 by 2 (ldb 3), -1 where untouched
    };
    const Case cases[] = {
        {'U', 3, 2, {11, -1, -1, 12, 22, -1}},  // A(1,1), A(1,2), A(2,2) only
        {'u', 3, 2, {11, -1, -1, 12, 22, -1}},
        {'L', 3, 2, {11, 21, 31, -1, 22, 32}},
        {'G', 3, 2, {11, 21, 31, 12, 22, 32}},
        {'G', 2, 2, {11, 21, -1, 12, 22, -1}},
        {'U', 1, 2, {11, -1, -1, 12, -1, -1}},
        {'L', 2, 2, {11, 21, -1, -1, 22, -1}},
        {'X', 3, 2, {-1, -1, -1, -1, -1, -1}},
        {'G', 0, 2, {-1, -1, -1, -1, -1, -1}},
    };
    const auto a = numbered(3, 2, 4);
    for (const Case& k : cases) {
        std::vector<double> b(6, -1.0);
        F06QFF(k.part, k.m, k.n, a.data(), 4, b.data(), 3);
        EXPECT_EQ(b, k.want) << k.part << k.m << k.n;
        // The complex copy moves both parts of the same elements.
        const auto ac = numbered(3, 2, 4, 2);
        std::vector<double> bc(12, -1.0);
        F06TFF(k.part, k.m, k.n, ac.data(), 4, bc.data(), 3);
        for (int e = 0; e < 6; ++e) {
            EXPECT_EQ(bc[2 * e], k.want[e]);
            EXPECT_EQ(bc[2 * e + 1], k.want[e] == -1 ? -1 : k.want[e] + 0.5);
        }
    }
}

TEST(F06QHF, SetsThePartAndDiagonal) {
    struct Case {
        char part;
        int m, n;
        double val, dval;
        std::vector<double> want;  // 2 by 3, lda 2; 9 where untouched
    };
    const Case cases[] = {
        {'G', 2, 3, 0.0, 1.0, {1, 0, 0, 1, 0, 0}},
        {'g', 2, 3, 2.0, 2.0, {2, 2, 2, 2, 2, 2}},
        {'U', 2, 3, 0.0, 1.0, {1, 9, 0, 1, 0, 0}},
        {'L', 2, 3, 0.0, 5.0, {5, 0, 9, 5, 9, 9}},
        {'L', 2, 1, 3.0, 3.0, {3, 3, 9, 9, 9, 9}},
        {'Q', 2, 3, 0.0, 1.0, {9, 9, 9, 9, 9, 9}},
    };
    for (const Case& k : cases) {
        std::vector<double> a(6, 9.0);
        F06QHF(k.part, k.m, k.n, k.val, k.dval, a.data(), 2);
        EXPECT_EQ(a, k.want) << k.part << k.m << k.n;
    }
    // Complex: the diagonal is set when either part differs.
    std::vector<double> c(12, 9.0);
    F06THF('G', 2, 3, {0, 0}, {0, 1}, c.data(), 2);
    EXPECT_EQ(c, (std::vector<double>{0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    std::fill(c.begin(), c.end(), 9.0);
    F06THF('U', 2, 2, {1, 2}, {1, 2}, c.data(), 2);
    EXPECT_EQ(c, (std::vector<double>{1, 2, 9, 9, 1, 2, 1, 2, 9, 9, 9, 9}));
}

// Rows 1..4 of a 4 by 2 matrix (or columns of a 2 by 4 one).
TEST(F06QKF, PermutesAndRestores) {
    const double rperm[4] = {3.0, 3.9, 3.0, 4.0};  // 3.9 truncates to 3
    const auto b0 = numbered(4, 4, 4);
    struct Case {
        char side, trans;
        std::vector<double> col1;  // first column ("L") or first row ("R") after the call
    };
    // "L","T" (i = 1..4): swap 1,3: (31,21,11,41); swap 2,3: (31,11,21,41).
    // "L","N" (i = 4..1): swap 2,3: (11,31,21,41); swap 1,3: (21,31,11,41).
    const Case cases[] = {{'L', 'T', {31, 11, 21, 41}}, {'l', 'n', {21, 31, 11, 41}},
                          {'R', 'N', {13, 11, 12, 14}}, {'r', 't', {12, 13, 11, 14}}};
    for (const Case& k : cases) {
        auto b = b0;
        F06QKF(k.side, k.trans, 4, rperm, 4, b.data(), 4);
        for (int i = 0; i < 4; ++i) {
            const double got = (k.side == 'L' || k.side == 'l') ? b[i] : b[i * 4];
            EXPECT_EQ(got, k.col1[i]) << k.side << k.trans << i;
        }
        // The other transposition option undoes it.
        const char back = (k.trans == 'T' || k.trans == 't') ? 'N' : 'T';
        F06QKF(k.side, back, 4, rperm, 4, b.data(), 4);
        EXPECT_EQ(b, b0);
    }
    // Quick returns and unknown letters.
    auto b = b0;
    F06QKF('L', 'T', 0, rperm, 4, b.data(), 4);
    F06QKF('L', 'T', 4, rperm, 0, b.data(), 4);
    F06QKF('X', 'T', 4, rperm, 4, b.data(), 4);
    F06QKF('L', 'X', 4, rperm, 4, b.data(), 4);
    EXPECT_EQ(b, b0);
    // Entries that name no row of the n permuted ones are ignored rather
    // than addressing outside B.
    const double bad[4] = {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), 1e9};
    F06QKF('L', 'T', 4, bad, 4, b.data(), 4);
    F06QKF('R', 'N', 4, bad, 4, b.data(), 4);
    EXPECT_EQ(b, b0);
}

TEST(F06VKF, PermutesComplexRows) {
    const double rperm[3] = {2, 3, 3};
    const auto b0 = numbered(3, 2, 3, 2);
    auto b = b0;
    F06VKF('L', 'T', 3, rperm, 2, b.data(), 3);
    // swap 1,2 then 2,3: rows (21, 31, 11).
    EXPECT_EQ(b[0], 21);
    EXPECT_EQ(b[1], 21.5);
    EXPECT_EQ(b[2], 31);
    EXPECT_EQ(b[4], 11);
    EXPECT_EQ(b[5], 11.5);
    EXPECT_EQ(b[6], 22);
    F06VKF('L', 'N', 3, rperm, 2, b.data(), 3);
    EXPECT_EQ(b, b0);
    F06VKF('R', 'N', 2, rperm, 3, b.data(), 3);  // columns 1 <-> 2
    EXPECT_EQ(b[0], 12);
    EXPECT_EQ(b[1], 12.5);
    EXPECT_EQ(b[6], 11);
}

}  // namespace
