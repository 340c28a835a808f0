// SPDX-License-Identifier: BSD-3-Clause
// Support shared by the library's unit tests: seeded random data (with exact
// zeros, infinities and NaNs when asked), matrices inside padded arrays,
// bit-for-bit comparison, and runs of a test on every instruction-set path.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "orven/detail/isa.hpp"
#include "orven/complex.hpp"

namespace orven {
// How gtest shows a complex number in a failure message.
inline void PrintTo(const Complex& z, std::ostream* os) { *os << "(" << z.re << ", " << z.im << ")"; }
}  // namespace orven

namespace orven_test {

inline const double kInf = std::numeric_limits<double>::infinity();
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The element types of the real and complex twins, for typed tests.
using RealAndComplex = ::testing::Types<double, orven::Complex>;

// ---------------------------------------------------------------- data

// xorshift64*: a small seeded generator, the same sequence on every machine.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 88172645463325252ull) {}
    std::uint64_t bits() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [-1, 1).
    double next() { return double(bits() >> 11) * 0x1.0p-52 - 1.0; }
    // Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() + 1.0) / 2.0; }
    // Uniform in 0..n-1.
    unsigned below(unsigned n) { return unsigned((bits() >> 33) % n); }
};

// Values uniform in [-1, 1) with about 6% exact zeros (a third of them
// -0.0) and, with specials, about 0.3% each of +infinity, -infinity and NaN.
inline double random_value(Rng& g, bool specials) {
    const unsigned r = g.below(1000);
    const double v = g.next();
    if (r < 40) return 0.0;
    if (r < 60) return -0.0;
    if (specials && r < 63) return kInf;
    if (specials && r < 66) return -kInf;
    if (specials && r < 69) return kNaN;
    return v;
}

// n such values (for Complex, each part drawn as one value).
template <class T = double>
std::vector<T> random_vector(std::size_t n, std::uint64_t seed, bool specials = false) {
    Rng g(seed);
    std::vector<T> v(n);
    double* d = reinterpret_cast<double*>(v.data());
    for (std::size_t i = 0; i < n * sizeof(T) / sizeof(double); ++i) d[i] = random_value(g, specials);
    return v;
}

// A column-major m by n matrix inside an array with leading dimension
// ld >= m, 1-based; the rows beyond m hold a sentinel, so that a write
// outside the matrix shows.
struct Matrix {
    int m, n, ld;
    std::vector<double> v;
    static constexpr double kPad = -777.25;
    Matrix(int rows, int cols, int lead)
        : m(rows), n(cols), ld(lead), v(std::size_t(lead) * std::max(cols, 1), kPad) {
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= m; ++i) (*this)(i, j) = 0.0;
    }
    double& operator()(int i, int j) { return v[std::size_t(i - 1) + std::size_t(j - 1) * ld]; }
    double operator()(int i, int j) const { return v[std::size_t(i - 1) + std::size_t(j - 1) * ld]; }
    double* data() { return v.data(); }
    bool padding_intact() const {
        for (int j = 1; j <= n; ++j)
            for (int i = m + 1; i <= ld; ++i)
                if ((*this)(i, j) != kPad) return false;
        return true;
    }
};

// The largest column sum of magnitudes.
inline double norm1(const Matrix& a) {
    double best = 0.0;
    for (int j = 1; j <= a.n; ++j) {
        double s = 0.0;
        for (int i = 1; i <= a.m; ++i) s += std::fabs(a(i, j));
        best = std::max(best, s);
    }
    return best;
}

// A matrix of uniform values in [-1, 1) (no zeros or specials added).
inline Matrix random_matrix(int m, int n, int ld, std::uint64_t seed) {
    Matrix a(m, n, ld);
    Rng g(seed);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i) a(i, j) = g.next();
    return a;
}

// ---------------------------------------------------------------- paths

inline const char* isa_name(orven::detail::Isa level) {
    switch (level) {
        case orven::detail::Isa::Avx512:
            return "AVX-512 path";
        case orven::detail::Isa::Avx2:
            return "AVX2 path";
        default:
            return "baseline path";
    }
}

// Runs f once on every instruction-set level the processor supports, the
// widest first, and leaves the widest in use.
template <class F>
void on_every_isa(F f) {
    const orven::detail::Isa top = orven::detail::isa_supported();
    for (int level = static_cast<int>(top); level >= 0; --level) {
        const orven::detail::Isa now = orven::detail::force_isa(static_cast<orven::detail::Isa>(level));
        SCOPED_TRACE(isa_name(now));
        f();
    }
    orven::detail::force_isa(top);
}

// f's result on the plain paths: the plain step-by-step forms of the
// drivers that reorganise their steps, the reference of their tests.
template <class F>
auto on_plain_paths(F f) {
    orven::detail::force_plain_paths(true);
    auto result = f();
    orven::detail::force_plain_paths(false);
    return result;
}

// ---------------------------------------------------------------- bits

// The same bits, except that any two NaNs count as equal: which NaN an
// operation on two NaN operands returns depends on the order in which the
// compiler hands them to the processor.
inline bool same(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Element by element; names the first element that differs.
template <class T>
::testing::AssertionResult same_bits(const std::vector<T>& got, const std::vector<T>& want) {
    static_assert(sizeof(T) % sizeof(double) == 0, "arrays of doubles or of complex numbers");
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size();
    const double* g = reinterpret_cast<const double*>(got.data());
    const double* w = reinterpret_cast<const double*>(want.data());
    const std::size_t n = got.size() * sizeof(T) / sizeof(double);
    for (std::size_t i = 0; i < n; ++i)
        if (!same(g[i], w[i]))
            return ::testing::AssertionFailure() << "double " << i << ": " << g[i] << " vs " << w[i];
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult same_bits(const Matrix& got, const Matrix& want) {
    return same_bits(got.v, want.v);
}

// Runs f on the plain paths (the reference), then on the organised paths
// on every instruction-set level; f returns a list of output arrays, which
// must agree bit for bit.
template <class F>
void expect_same_as_plain(const std::string& what, F f) {
    const auto want = on_plain_paths(f);
    on_every_isa([&] {
        const auto got = f();
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_TRUE(same_bits(got[k], want[k])) << what << " output " << k;
    });
}

}  // namespace orven_test
