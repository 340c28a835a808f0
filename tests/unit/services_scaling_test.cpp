// SPDX-License-Identifier: BSD-3-Clause
// The power-of-two scaling of the drivers (scaling.hpp): the exponent chosen
// for a norm, the norms of matrix parts, and the exact scaling itself.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "orven/complex.hpp"
#include "orven/detail/scaling.hpp"
#include "test_support.hpp"

using namespace orven;
using namespace orven::scaling;
using orven_test::kInf;
using orven_test::kNaN;

namespace {

// The exponent of a norm: 0 inside the range and for norms that cannot be
// brought into it; otherwise the one that brings the norm into [1/2, 1)
// ([1/4, 1) with an even exponent).
TEST(Scaling, ExponentOfANorm) {
    struct Case {
        double norm;
        Range r;
        bool even;
        int want;
    };
    const Case cases[] = {
        {1.0, kSafe, false, 0},
        {std::ldexp(1.0, 500), kSafe, false, 0},  // the ends belong to the range
        {std::ldexp(1.0, -500), kSafe, false, 0},
        {std::ldexp(1.5, 500), kSafe, false, -501},  // 1.5*2^500 -> 0.75
        {std::ldexp(1.0, -501), kSafe, false, 500},  // 2^-501 -> 1/2
        {std::ldexp(0.75, -600), kSafe, false, 600},
        {std::ldexp(0.75, -600), kSafe, true, 600},
        {std::ldexp(0.75, -601), kSafe, true, 600},  // even: 0.375
        {std::ldexp(0.75, 601), kSafe, true, -602},  // even: 0.375
        {DBL_MAX, kNormal, false, -1024},
        {DBL_MIN, kNormal, false, 1021},
        {4.9406564584124654e-324, kNormal, false, 1073},  // the smallest subnormal -> 1/2
        {1e-310, kNormal, false, 1029},
        {1e-310, kNormal, true, 1028},
        {1e150, kNormal, false, 0},
        {0.0, kSafe, false, 0},
        {kInf, kSafe, false, 0},
        {kNaN, kSafe, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.norm << (c.even ? " even" : ""));
        const int e = exponent(c.norm, c.r, c.even);
        EXPECT_EQ(e, c.want);
        if (e != 0) {
            const double scaled = std::ldexp(c.norm, e);
            EXPECT_LT(scaled, 1.0);
            EXPECT_GE(scaled, c.even ? 0.25 : 0.5);
            if (c.even) {
                EXPECT_EQ(e % 2, 0);
            }
        }
    }
}

// Multiplying by 2^e is exact, and rounds once (as ldexp) where the result
// is subnormal, for exponents beyond those of the normal powers of two too.
TEST(Scaling, TimesPowerOfTwo) {
    const double xs[] = {1.0, -0.75, 3.0 * std::ldexp(1.0, -1070), 1e-310, 0.9 * DBL_MAX, 0.0, -0.0, kInf};
    for (double x : xs)
        for (int e : {-2098, -1100, -1074, -1023, -1022, -7, 0, 5, 1023, 1024, 1100, 2098}) {
            SCOPED_TRACE(testing::Message() << x << " * 2^" << e);
            const double y = times_pow2(x, e);
            const double want = std::ldexp(x, e);
            EXPECT_TRUE(orven_test::same(y, want)) << y << " vs " << want;
        }
    const Complex z = times_pow2(Complex{1e-310, -3e-300}, 1029);
    EXPECT_EQ(z.re, std::ldexp(1e-310, 1029));
    EXPECT_EQ(z.im, std::ldexp(-3e-300, 1029));
}

// The norm of each part of a matrix (1-based (i, j) holds 10*i + j, one
// element per part made the largest), of a complex matrix (both parts
// count), and a NaN anywhere in the part.
TEST(Scaling, NormsOfParts) {
    const int m = 4, n = 3, ld = 6;
    std::vector<double> a(ld * n, 1e300);  // padding rows are never read
    auto at = [&](int i, int j) -> double& { return a[(i - 1) + (j - 1) * ld]; };
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i) at(i, j) = 10 * i + j;
    at(3, 1) = -500;  // strictly lower
    at(2, 2) = 400;   // diagonal
    at(1, 3) = -300;  // strictly upper
    EXPECT_EQ(norm(Part::All, m, n, a.data(), ld), 500);
    EXPECT_EQ(norm(Part::Lower, m, n, a.data(), ld), 500);
    EXPECT_EQ(norm(Part::StrictLower, m, n, a.data(), ld), 500);
    EXPECT_EQ(norm(Part::Upper, m, n, a.data(), ld), 400);
    EXPECT_EQ(norm(Part::StrictUpper, m, n, a.data(), ld), 300);
    EXPECT_EQ(norm(Part::All, 0, n, a.data(), ld), 0.0);
    EXPECT_EQ(norm(3, a.data() + 3, ld), 43.0);  // row 4 with stride ld

    at(4, 3) = kNaN;
    EXPECT_TRUE(std::isnan(norm(Part::Lower, m, n, a.data(), ld)));
    EXPECT_EQ(norm(Part::Upper, m, n, a.data(), ld), 400);
    at(4, 3) = -kInf;
    EXPECT_EQ(norm(Part::All, m, n, a.data(), ld), kInf);

    const std::vector<Complex> z{{1, -7}, {-2, 3}, {0, 0.5}};
    EXPECT_EQ(norm(3, z.data()), 7.0);
    EXPECT_EQ(norm(Part::All, 1, 1, z.data() + 1, 1), 3.0);
}

// Scaling a part changes that part only, by exactly 2^e; 0 leaves all.
TEST(Scaling, ScalesOnlyThePart) {
    const int n = 4, ld = 5;
    for (Part p : {Part::All, Part::Lower, Part::Upper, Part::StrictLower, Part::StrictUpper}) {
        std::vector<double> a(ld * n), b;
        for (int k = 0; k < ld * n; ++k) a[k] = k + 1.0;
        b = a;
        scale(-3, p, n, n, b.data(), ld);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= ld; ++i) {
                const bool in = i <= n &&
                                (p == Part::All || (p == Part::Lower && i >= j) ||
                                 (p == Part::Upper && i <= j) || (p == Part::StrictLower && i > j) ||
                                 (p == Part::StrictUpper && i < j));
                const long k = (i - 1) + (j - 1) * ld;
                EXPECT_EQ(b[k], in ? a[k] / 8 : a[k]) << int(p) << " at " << i << ", " << j;
            }
        std::vector<double> c = a;
        scale(0, p, n, n, c.data(), ld);
        EXPECT_EQ(c, a);
    }
    std::vector<Complex> z{{1e-310, 2}, {-4, 0}};
    scale(1029, 2, z.data());
    EXPECT_EQ(z[0].re, std::ldexp(1e-310, 1029));
    EXPECT_EQ(z[0].im, kInf);
    EXPECT_EQ(z[1].re, -kInf);
}

}  // namespace
