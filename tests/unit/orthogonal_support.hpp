// SPDX-License-Identifier: BSD-3-Clause
// Helpers of the orthogonal-factorization tests: random and structured
// matrices, products, norms and orthogonality measures.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "test_support.hpp"

namespace orth_test {

using Matrix = std::vector<double>;  // column-major, leading dimension = rows

inline Matrix random_matrix(int m, int n, unsigned seed, double lo = -1.0, double hi = 1.0) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(lo, hi);
    Matrix a(static_cast<std::size_t>(std::max(m, 1)) * std::max(n, 1));
    for (double& x : a) x = u(gen);
    return a;
}

// C = op(A) op(B) in plain double loops (the reference side of a check).
inline Matrix multiply(const Matrix& a, int lda, bool ta, const Matrix& b, int ldb, bool tb, int m, int n,
                       int k) {
    Matrix c(static_cast<std::size_t>(m) * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            double s = 0.0;
            for (int l = 0; l < k; ++l) {
                const double x = ta ? a[l + static_cast<std::size_t>(i) * lda]
                                    : a[i + static_cast<std::size_t>(l) * lda];
                const double y = tb ? b[j + static_cast<std::size_t>(l) * ldb]
                                    : b[l + static_cast<std::size_t>(j) * ldb];
                s += x * y;
            }
            c[i + static_cast<std::size_t>(j) * m] = s;
        }
    return c;
}

// Largest absolute difference of two m by n matrices with leading
// dimensions lda and ldb.
inline double max_diff(const double* a, int lda, const double* b, int ldb, int m, int n) {
    double d = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            d = std::max(d, std::fabs(a[i + static_cast<std::size_t>(j) * lda] -
                                      b[i + static_cast<std::size_t>(j) * ldb]));
    return d;
}

inline double max_abs(const double* a, int lda, int m, int n) {
    double d = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) d = std::max(d, std::fabs(a[i + static_cast<std::size_t>(j) * lda]));
    return d;
}

// max |Q'Q - I| for the m by n matrix Q (orthonormal columns).
inline double orthogonality(const double* q, int ldq, int m, int n) {
    double d = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double s = 0.0;
            for (int l = 0; l < m; ++l)
                s += q[l + static_cast<std::size_t>(i) * ldq] * q[l + static_cast<std::size_t>(j) * ldq];
            d = std::max(d, std::fabs(s - (i == j ? 1.0 : 0.0)));
        }
    return d;
}

// Bitwise equality of two arrays (any two NaNs equal), reporting the first
// difference.
inline ::testing::AssertionResult same_bits(const double* a, const double* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!orven_test::same(a[i], b[i]))
            return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i];
    return ::testing::AssertionSuccess();
}

}  // namespace orth_test
