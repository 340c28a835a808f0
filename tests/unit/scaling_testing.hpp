// SPDX-License-Identifier: BSD-3-Clause
// Support of the drivers' scaling tests: a driver run on its data
// multiplied by s returns its code and its outputs, each with the power of s
// it goes with (an eigenvalue 1, an eigenvector 0, a Cholesky factor 1/2).
// Where the driver scales (data outside its safe range, given with their
// largest element in [1/2, 1)), every output is the unit-scale one times
// 2^(k*power), bit for bit; on subnormal data every output is finite and
// close to it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "orven/complex.hpp"
#include "test_support.hpp"

namespace scaling_test {

struct Output {
    std::vector<double> v;  // complex outputs as pairs of doubles
    double power;
    bool stable = true;  // determined by the data closely enough to compare on subnormal data
};

struct Outputs {
    int code = 0;
    std::vector<Output> out;
    void add(std::vector<double> v, double power) { out.push_back({std::move(v), power}); }
    // An output that rounding errors may change wholesale (a Schur form
    // after another number of iterations): compared bit for bit only.
    void add_exact(std::vector<double> v, double power) { out.push_back({std::move(v), power, false}); }
    template <class T, class = std::enable_if_t<std::is_same_v<T, orven::Complex>>>
    void add(const std::vector<T>& z, double power) {
        std::vector<double> v;
        for (const orven::Complex& c : z) {
            v.push_back(c.re);
            v.push_back(c.im);
        }
        add(std::move(v), power);
    }
};

using Run = std::function<Outputs(double s)>;

// Values in [-1, 1) with the largest of magnitude in [1/2, 1): data that
// the drivers leave as they are when they scale their multiples.
inline std::vector<double> unit_values(std::size_t n, unsigned seed) {
    orven_test::Rng g(seed);
    std::vector<double> v(n);
    for (double& x : v) x = g.next();
    v[seed % n] = -0.875;
    return v;
}

// Multiplies x by 2^(k*power): exact, rounded once where the product falls
// below the normal numbers.
inline std::vector<double> times(const std::vector<double>& x, int k, double power) {
    std::vector<double> y(x);
    for (double& e : y) e = std::ldexp(e, int(k * power));
    return y;
}

// RUN at unit scale, at 2^k for every k of KS (bit for bit), and at 1e-310
// when SUBNORMAL (finite, within TOL relative to each output's largest
// element).
inline void expect_scaled_exactly(const std::string& name, const Run& run, std::initializer_list<int> ks,
                                  bool subnormal, double tol = 1e-9) {
    SCOPED_TRACE(name);
    const Outputs base = run(1.0);
    ASSERT_EQ(base.code, 0);
    for (int k : ks) {
        SCOPED_TRACE("2^" + std::to_string(k));
        const Outputs o = run(std::ldexp(1.0, k));
        EXPECT_EQ(o.code, 0);
        ASSERT_EQ(o.out.size(), base.out.size());
        for (std::size_t j = 0; j < o.out.size(); ++j) {
            const double kp = k * base.out[j].power;
            if (kp != std::floor(kp)) continue;  // an odd k with a square root
            EXPECT_TRUE(orven_test::same_bits(o.out[j].v, times(base.out[j].v, k, base.out[j].power)))
                << "output " << j;
        }
    }
    if (!subnormal) return;
    const double s = 1e-310;
    const Outputs o = run(s);
    EXPECT_EQ(o.code, 0) << "subnormal data";
    ASSERT_EQ(o.out.size(), base.out.size());
    for (std::size_t j = 0; j < o.out.size(); ++j) {
        if (!base.out[j].stable) continue;
        const std::vector<double>& want = base.out[j].v;
        double big = 0.0, err = 0.0;
        for (std::size_t i = 0; i < want.size(); ++i) {
            const double got = o.out[j].v[i] / std::pow(s, base.out[j].power);
            EXPECT_TRUE(std::isfinite(o.out[j].v[i])) << "subnormal data, output " << j << " element " << i;
            big = std::max(big, std::fabs(want[i]));
            err = std::max(err, std::fabs(got - want[i]));
        }
        EXPECT_LE(err, tol * std::max(big, 1.0)) << "subnormal data, output " << j;
    }
}

}  // namespace scaling_test
