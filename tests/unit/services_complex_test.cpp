// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "orven/complex.hpp"

using namespace orven;

namespace {

TEST(A02ABF, Modulus) {
    EXPECT_EQ(A02ABF(3, 4), 5.0);
    EXPECT_EQ(A02ABF(-4, 3), 5.0);
    EXPECT_EQ(A02ABF(0, 0), 0.0);
    // A zero part gives the other part's magnitude exactly.
    for (double x : {0.1, -1e-310, 7.25, -DBL_MAX}) {
        EXPECT_EQ(A02ABF(x, 0), std::fabs(x));
        EXPECT_EQ(A02ABF(0, x), std::fabs(x));
    }
    // Parts near the largest number: the squares would overflow, the
    // modulus does not.
    const double big = DBL_MAX / 2;
    const double m = A02ABF(big * 0.6, big * 0.8);
    EXPECT_TRUE(std::isfinite(m));
    EXPECT_NEAR(m / big, 1.0, 4 * DBL_EPSILON);
    // Tiny parts do not underflow to zero.
    EXPECT_NEAR(A02ABF(3e-310, 4e-310) / 5e-310, 1.0, 1e-9);
}

TEST(A02AAF, SquareRoots) {
    struct Case {
        double xr, xi, yr, yi;
    };
    const Case cases[] = {
        {-4, 0, 0, 2}, {0, 0, 0, 0},      {3, 4, 2, 1}, {3, -4, 2, -1}, {-3, -4, 1, -2},    {-3, 4, 1, 2},
        {4, 0, 2, 0},  {0.25, 0, 0.5, 0}, {0, 2, 1, 1}, {0, -2, 1, -1}, {-0.25, 0, 0, 0.5},
    };
    for (const Case& c : cases) {
        double yr = -99, yi = -99;
        A02AAF(c.xr, c.xi, yr, yi);
        EXPECT_NEAR(yr, c.yr, 4 * DBL_EPSILON) << c.xr << " " << c.xi;
        EXPECT_NEAR(yi, c.yi, 4 * DBL_EPSILON) << c.xr << " " << c.xi;
        EXPECT_GE(yr, 0.0);
    }
    // Exact where the formulas are exact.
    double yr, yi;
    A02AAF(3, 4, yr, yi);
    EXPECT_EQ(yr, 2.0);
    EXPECT_EQ(yi, 1.0);
    A02AAF(-4, 0, yr, yi);
    EXPECT_EQ(yr, 0.0);
    EXPECT_EQ(yi, 2.0);
    // Huge and tiny arguments: the square of the result gives the argument back.
    for (double s : {1e300, DBL_MAX / 4, 1e-300, 4 * DBL_MIN}) {
        for (auto [xr, xi] : {std::pair{s, s}, std::pair{-s, s}, std::pair{-s, -0.5 * s}}) {
            A02AAF(xr, xi, yr, yi);
            ASSERT_TRUE(std::isfinite(yr) && std::isfinite(yi)) << xr;
            // (yr + i yi)^2 = yr^2 - yi^2 + 2 i yr yi, compared in scaled form.
            const double sc = std::max(std::fabs(yr), std::fabs(yi));
            const double ar = (yr / sc) * (yr / sc) - (yi / sc) * (yi / sc);
            const double ai = 2 * (yr / sc) * (yi / sc);
            EXPECT_NEAR(ar * (sc / s) * sc, xr / s, 1e-12) << xr;
            EXPECT_NEAR(ai * (sc / s) * sc, xi / s, 1e-12) << xr;
        }
    }
}

TEST(A02ACF, Division) {
    double zr, zi;
    A02ACF(1, 0, 0, 1, zr, zi);
    EXPECT_EQ(zr, 0.0);
    EXPECT_EQ(zi, -1.0);
    // (3 + 4i)/(1 + 2i) = 2.2 - 0.4i; (3+4i)/(2+i) = 2 + i.
    A02ACF(3, 4, 1, 2, zr, zi);
    EXPECT_NEAR(zr, 2.2, 4 * DBL_EPSILON);
    EXPECT_NEAR(zi, -0.4, 4 * DBL_EPSILON);
    A02ACF(3, 4, 2, 1, zr, zi);
    EXPECT_EQ(zr, 2.0);
    EXPECT_EQ(zi, 1.0);
    // |YR| = |YI|: the first branch, h = YR/YI.  With YR = -YI, h = -1 and
    // d = 1/(YR*h + YI) = 1/(2 YI): check the exact values of that branch.
    A02ACF(5, 3, 2, -2, zr, zi);
    // h = -1, d = 1/(-2 - 2) = -0.25, ZR = (5*-1 + 3)*-0.25 = 0.5,
    // ZI = (3*-1 - 5)*-0.25 = 2.
    EXPECT_EQ(zr, 0.5);
    EXPECT_EQ(zi, 2.0);
    // Large divisor parts do not overflow.
    A02ACF(1e300, 1e300, 1e300, 1e300, zr, zi);
    EXPECT_EQ(zr, 1.0);
    EXPECT_EQ(zi, 0.0);
    // A zero divisor is not detected.
    A02ACF(1, 1, 0, 0, zr, zi);
    EXPECT_FALSE(std::isfinite(zr) && std::isfinite(zi));
}

}  // namespace
