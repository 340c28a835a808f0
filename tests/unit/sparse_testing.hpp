// Shared pieces of the tridiagonal, envelope and sparse LU tests: a seeded
// generator, dense column-major matrices and their products, and bitwise
// comparison of vectors.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sparse_test {

// xorshift64*: uniform reals in [-1, 1).
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 2654435761u + 88172645463325252ull) {}
    double next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        const std::uint64_t r = s * 2685821657736338717ull;
        return double(r >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }
    // Uniform integer in lo..hi.
    int between(int lo, int hi) { return lo + int((next() + 1.0) * 0.5 * (hi - lo + 1)) % (hi - lo + 1); }
};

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

inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

inline constexpr double kEps = 2.220446049250313e-16;

}  // namespace sparse_test
