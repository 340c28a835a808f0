// SPDX-License-Identifier: BSD-3-Clause
// The QZ algorithm on a pencil of two constant matrices of order 21, large
// enough for the vector paths of the reflection kernels (their row windows
// once read through a garbage pointer when the compiler did not inline
// them, as in the unoptimised sanitizer build).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "orven/geneig.hpp"

namespace {

TEST(ConstantPencil, QzEndsWithEveryResultSet) {
    const int n = 21;
    std::vector<double> a(n * n, 3.0), b(n * n, 3.0), v(n * n), alpr(n), alpi(n), beta(n);
    std::vector<int> iter(n);
    int ifail = 1;
    orven::F02BJF(n, a.data(), n, b.data(), n, 0.0, alpr.data(), alpi.data(), beta.data(), true, v.data(), n,
                  iter.data(), ifail);
    EXPECT_EQ(ifail, 0);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(beta[i])) << i;
}

}  // namespace
