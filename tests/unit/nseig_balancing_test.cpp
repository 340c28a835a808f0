// SPDX-License-Identifier: BSD-3-Clause
// Balancing ends on matrices whose norms lie among the subnormal numbers,
// where scaling by the radix is inexact and two rows could trade a factor
// for ever.
#include <gtest/gtest.h>

#include <cmath>

#include "orven/nseig.hpp"

namespace {

TEST(Balancing, EndsOnSubnormalOffDiagonals) {
    // Off-diagonal elements of 2 and 1 units of the smallest subnormal.
    double a[4] = {1.2950795854289125e-307, 9.8813129168249309e-324, 4.9406564584124654e-324,
                   3.4714205906118268e-306};
    double scale[2];
    int klow = 0, khigh = 0;
    orven::F01ATF(2, 2, a, 2, klow, khigh, scale);
    EXPECT_EQ(klow, 1);
    EXPECT_EQ(khigh, 2);
    for (double s : scale) {
        int e = 0;
        EXPECT_EQ(std::frexp(s, &e), 0.5) << s;  // a power of 2
    }
}

TEST(Balancing, DriverReturnsOnSubnormalOffDiagonals) {
    double a[4] = {1.2950795854289125e-307, 9.8813129168249309e-324, 4.9406564584124654e-324,
                   3.4714205906118268e-306};
    double wr[2], wi[2];
    int its[2], ifail = 1;
    orven::F02AFF(a, 2, 2, wr, wi, its, ifail);
    EXPECT_EQ(ifail, 0);
}

}  // namespace
