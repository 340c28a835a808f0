// SPDX-License-Identifier: BSD-3-Clause
// Matrix utilities: trapezoidal copy and set, permutations by a pivot
// vector; each real routine and its complex twin through the same tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <vector>

#include "orven/rotations.hpp"
#include "test_support.hpp"

using namespace orven;

namespace {

// The element a table entry w stands for: w itself, or the complex number
// (w, -w), whose parts show whether both were moved alike.
template <class T>
T value(double w) {
    if constexpr (std::is_same_v<T, double>)
        return w;
    else
        return T{w, -w};
}

template <class T>
std::vector<T> values(const std::vector<double>& w) {
    std::vector<T> out;
    for (double e : w) out.push_back(value<T>(e));
    return out;
}

// An m by n matrix (leading dimension lda) holding 10*i + j, -1 elsewhere.
template <class T>
std::vector<T> numbered(int m, int n, int lda) {
    std::vector<T> a(static_cast<size_t>(lda) * n, value<T>(-1.0));
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i) a[(i - 1) + (j - 1) * lda] = value<T>(10 * i + j);
    return a;
}

// The routines of each element type.
void copy_part(char part, int m, int n, const double* a, int lda, double* b, int ldb) {
    F06QFF(part, m, n, a, lda, b, ldb);
}
void copy_part(char part, int m, int n, const Complex* a, int lda, Complex* b, int ldb) {
    F06TFF(part, m, n, a, lda, b, ldb);
}
void set_part(char part, int m, int n, double val, double dval, double* a, int lda) {
    F06QHF(part, m, n, val, dval, a, lda);
}
void set_part(char part, int m, int n, Complex val, Complex dval, Complex* a, int lda) {
    F06THF(part, m, n, val, dval, a, lda);
}
void permute(char side, char trans, int n, const double* rperm, int k, double* b, int ldb) {
    F06QKF(side, trans, n, rperm, k, b, ldb);
}
void permute(char side, char trans, int n, const double* rperm, int k, Complex* b, int ldb) {
    F06VKF(side, trans, n, rperm, k, b, ldb);
}

template <class T>
class Utilities : public ::testing::Test {};
TYPED_TEST_SUITE(Utilities, orven_test::RealAndComplex);

TYPED_TEST(Utilities, CopiesThePart) {
    using T = TypeParam;
    struct Case {
        char part;
        int m, n;
        std::vector<double> want;  // B as 3 by 2 (ldb 3), -1 where untouched
    };
    const Case cases[] = {
        {'U', 3, 2, {11, -1, -1, 12, 22, -1}},  // A(1,1), A(1,2), A(2,2) only
        {'u', 3, 2, {11, -1, -1, 12, 22, -1}}, {'L', 3, 2, {11, 21, 31, -1, 22, 32}},
        {'G', 3, 2, {11, 21, 31, 12, 22, 32}}, {'G', 2, 2, {11, 21, -1, 12, 22, -1}},
        {'U', 1, 2, {11, -1, -1, 12, -1, -1}}, {'L', 2, 2, {11, 21, -1, -1, 22, -1}},
        {'X', 3, 2, {-1, -1, -1, -1, -1, -1}}, {'G', 0, 2, {-1, -1, -1, -1, -1, -1}},
    };
    const auto a = numbered<T>(3, 2, 4);
    for (const Case& k : cases) {
        std::vector<T> b(6, value<T>(-1.0));
        copy_part(k.part, k.m, k.n, a.data(), 4, b.data(), 3);
        EXPECT_TRUE(orven_test::same_bits(b, values<T>(k.want))) << k.part << k.m << k.n;
    }
}

TYPED_TEST(Utilities, SetsThePartAndDiagonal) {
    using T = TypeParam;
    struct Case {
        char part;
        int m, n;
        double val, dval;
        std::vector<double> want;  // 2 by 3, lda 2; 9 where untouched
    };
    const Case cases[] = {
        {'G', 2, 3, 0.0, 1.0, {1, 0, 0, 1, 0, 0}}, {'G', 2, 3, 0.5, 1.0, {1, 0.5, 0.5, 1, 0.5, 0.5}},
        {'g', 2, 3, 2.0, 2.0, {2, 2, 2, 2, 2, 2}}, {'U', 2, 3, 0.0, 1.0, {1, 9, 0, 1, 0, 0}},
        {'L', 2, 3, 0.0, 5.0, {5, 0, 9, 5, 9, 9}}, {'L', 2, 1, 3.0, 3.0, {3, 3, 9, 9, 9, 9}},
        {'Q', 2, 3, 0.0, 1.0, {9, 9, 9, 9, 9, 9}},
    };
    for (const Case& k : cases) {
        std::vector<T> a(6, value<T>(9.0));
        set_part(k.part, k.m, k.n, value<T>(k.val), value<T>(k.dval), a.data(), 2);
        EXPECT_TRUE(orven_test::same_bits(a, values<T>(k.want))) << k.part << k.m << k.n;
    }
}

TEST(F06THF, DiagonalSetWhenEitherPartDiffers) {
    std::vector<Complex> c(6, {9, 9});
    F06THF('G', 2, 3, {0, 0}, {0, 1}, c.data(), 2);
    EXPECT_EQ(c, (std::vector<Complex>{{0, 1}, {0, 0}, {0, 0}, {0, 1}, {0, 0}, {0, 0}}));
    std::fill(c.begin(), c.end(), Complex{9, 9});
    F06THF('U', 2, 2, {1, 2}, {1, 2}, c.data(), 2);
    EXPECT_EQ(c, (std::vector<Complex>{{1, 2}, {9, 9}, {1, 2}, {1, 2}, {9, 9}, {9, 9}}));
}

// Rows 1..4 of a 4 by 4 matrix (or its columns).
TYPED_TEST(Utilities, PermutesAndRestores) {
    using T = TypeParam;
    const double rperm[4] = {3.0, 3.9, 3.0, 4.0};  // 3.9 truncates to 3
    const auto b0 = numbered<T>(4, 4, 4);
    struct Case {
        char side, trans;
        std::vector<double> col1;  // first column ("L") or first row ("R") after the call
    };
    // "L","T" (i = 1..4): swap 1,3: (31,21,11,41); swap 2,3: (31,11,21,41).
    // "L","N" (i = 4..1): swap 2,3: (11,31,21,41); swap 1,3: (21,31,11,41).
    const Case cases[] = {{'L', 'T', {31, 11, 21, 41}},
                          {'l', 'n', {21, 31, 11, 41}},
                          {'R', 'N', {13, 11, 12, 14}},
                          {'r', 't', {12, 13, 11, 14}}};
    for (const Case& k : cases) {
        auto b = b0;
        permute(k.side, k.trans, 4, rperm, 4, b.data(), 4);
        std::vector<T> got;
        for (int i = 0; i < 4; ++i) got.push_back((k.side == 'L' || k.side == 'l') ? b[i] : b[i * 4]);
        EXPECT_TRUE(orven_test::same_bits(got, values<T>(k.col1))) << k.side << k.trans;
        // The other transposition option undoes it.
        const char back = (k.trans == 'T' || k.trans == 't') ? 'N' : 'T';
        permute(k.side, back, 4, rperm, 4, b.data(), 4);
        EXPECT_TRUE(orven_test::same_bits(b, b0));
    }
    // Quick returns and unknown letters.
    auto b = b0;
    permute('L', 'T', 0, rperm, 4, b.data(), 4);
    permute('L', 'T', 4, rperm, 0, b.data(), 4);
    permute('X', 'T', 4, rperm, 4, b.data(), 4);
    permute('L', 'X', 4, rperm, 4, b.data(), 4);
    EXPECT_TRUE(orven_test::same_bits(b, b0));
    // Entries that name no row of the n permuted ones are ignored rather
    // than addressing outside B.
    const double bad[4] = {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), 1e9};
    permute('L', 'T', 4, bad, 4, b.data(), 4);
    permute('R', 'N', 4, bad, 4, b.data(), 4);
    EXPECT_TRUE(orven_test::same_bits(b, b0));
}

}  // namespace
