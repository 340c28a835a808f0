// SPDX-License-Identifier: BSD-3-Clause
// Shared pieces of the tridiagonal, envelope and sparse LU tests: dense
// column-major matrices and their products, relative differences; the
// generator and the bitwise comparison come from the common test support.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_support.hpp"

namespace sparse_test {

using orven_test::Rng;
using orven_test::same_bits;

// Dense n by n, column-major, 1-based access.
struct Dense {
    int n;
    std::vector<double> v;
    explicit Dense(int order) : n(order), v(std::size_t(order) * order, 0.0) {}
    double& operator()(int i, int j) { return v[std::size_t(i - 1) + std::size_t(j - 1) * n]; }
    double operator()(int i, int j) const { return v[std::size_t(i - 1) + std::size_t(j - 1) * n]; }
};

inline std::vector<double> times(const Dense& a, const std::vector<double>& x, bool transposed = false) {
    std::vector<double> y(a.n, 0.0);
    for (int i = 1; i <= a.n; ++i)
        for (int j = 1; j <= a.n; ++j) y[i - 1] += (transposed ? a(j, i) : a(i, j)) * x[j - 1];
    return y;
}

// max |x - y| / max |y|.
inline double rel_diff(const std::vector<double>& x, const std::vector<double>& y) {
    double d = 0.0, m = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        d = std::fmax(d, std::fabs(x[i] - y[i]));
        m = std::fmax(m, std::fabs(y[i]));
    }
    return d / m;
}

inline constexpr double kEps = 2.220446049250313e-16;

}  // namespace sparse_test
