// SPDX-License-Identifier: BSD-3-Clause
// Elementary reflector generators.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "orven/rotations.hpp"
#include "orven/services.hpp"
#include "test_support.hpp"

using namespace orven;
using cplx = std::complex<double>;

namespace {

// P*v for the real reflector (zeta, z), P = I - u*u', u = (zeta; z).
std::vector<double> apply_real(double zeta, const std::vector<double>& z, std::vector<double> v) {
    if (zeta == 0) return v;
    double w = zeta * v[0];
    for (size_t i = 0; i < z.size(); ++i) w += z[i] * v[i + 1];
    v[0] -= w * zeta;
    for (size_t i = 0; i < z.size(); ++i) v[i + 1] -= w * z[i];
    return v;
}

TEST(F06FRF, Examples) {
    {  // alpha = 3, x = (4): beta = -5, zeta = sqrt(8/5), z = 4/(5 zeta).
        double alpha = 3, x[1] = {4}, zeta = -1;
        F06FRF(1, alpha, x, 1, 0.0, zeta);
        EXPECT_EQ(alpha, -5.0);
        EXPECT_NEAR(zeta, std::sqrt(8.0 / 5.0), 2e-16);
        EXPECT_NEAR(x[0], 4.0 / (5.0 * zeta), 2e-16);
        const auto r = apply_real(zeta, {x[0]}, {3, 4});
        EXPECT_NEAR(r[0], -5, 1e-14);
        EXPECT_NEAR(r[1], 0, 1e-14);
    }
    {  // alpha = 0, x = (0, 3, 4): zeta = 1, beta = 5, z = (0, -0.6, -0.8).
        double alpha = 0, x[3] = {0, 3, 4}, zeta = -1;
        F06FRF(3, alpha, x, 1, 0.0, zeta);
        EXPECT_EQ(zeta, 1.0);
        EXPECT_EQ(alpha, 5.0);
        EXPECT_EQ(x[0], 0.0);
        EXPECT_NEAR(x[1], -0.6, 2e-16);
        EXPECT_NEAR(x[2], -0.8, 2e-16);
    }
    {  // Negligible x: zeta = 0, alpha and x unchanged.
        double alpha = 1, x[1] = {1e-20}, zeta = -1;
        F06FRF(1, alpha, x, 1, 0.0, zeta);
        EXPECT_EQ(zeta, 0.0);
        EXPECT_EQ(alpha, 1.0);
        EXPECT_EQ(x[0], 1e-20);
    }
    {  // A tolerance makes a larger x negligible; N > 1 path.
        double alpha = 1, x[2] = {1e-3, -2e-3}, zeta = -1;
        F06FRF(2, alpha, x, 1, 5e-3, zeta);
        EXPECT_EQ(zeta, 0.0);
        EXPECT_EQ(x[1], -2e-3);
    }
    {  // N = 1, alpha = 0: alpha = |x1|, zeta = 1, x1 = -sign(x1).
        double alpha = 0, x[1] = {-2.5}, zeta = -1;
        F06FRF(1, alpha, x, 1, 0.0, zeta);
        EXPECT_EQ(alpha, 2.5);
        EXPECT_EQ(zeta, 1.0);
        EXPECT_EQ(x[0], 1.0);
    }
    {  // Trivial: N < 1, x = (0), x all zero.
        double alpha = 2, x[3] = {0, 0, 0}, zeta = -1;
        F06FRF(0, alpha, x, 1, 0.0, zeta);
        EXPECT_EQ(zeta, 0.0);
        zeta = -1;
        F06FRF(1, alpha, x, 1, 0.0, zeta);
        EXPECT_EQ(zeta, 0.0);
        zeta = -1;
        F06FRF(3, alpha, x, 1, 0.0, zeta);
        EXPECT_EQ(zeta, 0.0);
        EXPECT_EQ(alpha, 2.0);
    }
}

// P*(alpha; x) = (beta; 0), 1 <= zeta <= sqrt(2), u'u = 2, on a table of
// vectors including ones that would overflow or underflow if squared.
TEST(F06FRF, ReflectsOntoFirstAxis) {
    const std::vector<std::vector<double>> cases = {
        {2, 1, -1, 3}, {-2, 1, -1, 3}, {0.5, 4, 0, -7}, {1e200, 3e199, 4e199}, {1e-200, -3e-200, 2e-200},
        {-7, 1e-9},    {5, 0, 0, 1},
    };
    for (const auto& v : cases) {
        for (int inc : {1, 3}) {
            SCOPED_TRACE(testing::Message() << v[0] << " inc " << inc);
            const int n = static_cast<int>(v.size()) - 1;
            double alpha = v[0], zeta = -1;
            std::vector<double> x(1 + (n - 1) * inc, 99.0);
            for (int i = 0; i < n; ++i) x[i * inc] = v[i + 1];
            F06FRF(n, alpha, x.data(), inc, 0.0, zeta);
            std::vector<double> z(n);
            for (int i = 0; i < n; ++i) z[i] = x[i * inc];
            ASSERT_GE(zeta, 1.0);
            ASSERT_LE(zeta, std::sqrt(2.0) * (1 + 1e-15));
            double utu = zeta * zeta;
            for (double e : z) utu += e * e;
            EXPECT_NEAR(utu, 2.0, 1e-14);
            EXPECT_EQ(alpha<0, v[0]> 0);  // beta has the sign opposite to alpha
            const double s = std::fabs(alpha);
            std::vector<double> sv(v.size());
            for (size_t i = 0; i < v.size(); ++i) sv[i] = v[i] / s;
            const auto r = apply_real(zeta, z, sv);
            EXPECT_NEAR(r[0], alpha / s, 1e-14);
            for (int i = 1; i <= n; ++i) EXPECT_NEAR(r[i], 0.0, 1e-14);
            if (inc > 1 && n > 1) {
                EXPECT_EQ(x[1], 99.0);  // gaps untouched
            }
        }
    }
}

// P*v for the complex reflector (theta, z).
std::vector<cplx> apply_cplx(cplx theta, const std::vector<cplx>& z, std::vector<cplx> v) {
    if (theta == cplx(0, 0)) return v;
    if (theta.real() <= 0) {
        v[0] *= theta;
        return v;
    }
    const cplx gamma(1, theta.imag());
    std::vector<cplx> u = {theta.real()};
    u.insert(u.end(), z.begin(), z.end());
    cplx w = 0;  // u^H v
    for (size_t i = 0; i < u.size(); ++i) w += std::conj(u[i]) * v[i];
    for (size_t i = 0; i < u.size(); ++i) v[i] -= gamma * w * u[i];
    return v;
}

// The library's complex numbers and the std::complex of the checks above.
cplx of(Complex z) { return {z.re, z.im}; }
Complex to(cplx z) { return {z.real(), z.imag()}; }

TEST(F06HRF, Examples) {
    {  // alpha = (0, 1), x = (0): beta = -1, theta = (0, 1), theta*alpha = beta.
        Complex alpha{0, 1}, theta{9, 9};
        Complex x[1] = {{0, 0}};
        F06HRF(1, alpha, x, 1, 0.0, theta);
        EXPECT_EQ(alpha, (Complex{-1, 0}));
        EXPECT_EQ(theta, (Complex{0, 1}));
        EXPECT_EQ(of(theta) * cplx(0, 1), cplx(-1, 0));
    }
    {  // Negligible x with a real alpha: theta = 0, nothing changes.
        Complex alpha{2, 0}, theta{9, 9};
        Complex x[2] = {{1e-20, 0}, {0, -1e-20}};
        F06HRF(2, alpha, x, 1, 0.0, theta);
        EXPECT_EQ(theta, (Complex{0, 0}));
        EXPECT_EQ(alpha, (Complex{2, 0}));
        EXPECT_EQ(x[0].re, 1e-20);
    }
    {  // Negligible x, alpha with Re < 0: beta = +|alpha|, x unchanged.
        Complex alpha{-3, 4}, theta;
        Complex x[1] = {{0, 0}};
        F06HRF(1, alpha, x, 1, 0.0, theta);
        EXPECT_EQ(alpha, (Complex{5, 0}));
        EXPECT_NEAR(std::abs(of(theta)), 1.0, 1e-16);
        EXPECT_LE(theta.re, 0.0);
        EXPECT_NEAR(std::abs(of(theta) * cplx(-3, 4) - 5.0), 0, 1e-15);
    }
    {  // alpha = 0: theta = 1, beta = ||x||, z = -x/beta.
        Complex alpha{0, 0}, theta;
        Complex x[2] = {{3, 0}, {0, -4}};
        F06HRF(2, alpha, x, 1, 0.0, theta);
        EXPECT_EQ(theta, (Complex{1, 0}));
        EXPECT_EQ(alpha, (Complex{5, 0}));
        EXPECT_NEAR(x[0].re, -0.6, 2e-16);
        EXPECT_NEAR(x[1].im, 0.8, 2e-16);
    }
}

TEST(F06HRF, ReflectsOntoFirstAxis) {
    const std::vector<std::vector<cplx>> cases = {
        {{2, 0}, {1, 1}, {-1, 0}},
        {{-2, 0}, {0, 3}},
        {{1, 2}, {3, -1}, {0, 0}, {0.5, 0.5}},
        {{-1, 2}, {3, -1}},
        {{0, -2}, {1, 0}},
        {{1e200, 1e200}, {3e199, -4e199}},
        {{1e-200, 0}, {-3e-200, 1e-200}},
    };
    for (const auto& v : cases) {
        SCOPED_TRACE(testing::Message() << v[0]);
        const int n = static_cast<int>(v.size()) - 1;
        Complex alpha = to(v[0]), theta;
        std::vector<Complex> x(n);
        for (int i = 0; i < n; ++i) x[i] = to(v[i + 1]);
        F06HRF(n, alpha, x.data(), 1, 0.0, theta);
        EXPECT_EQ(alpha.im, 0.0);
        ASSERT_GT(theta.re, 0.0);
        EXPECT_GE(theta.re, 1.0);
        EXPECT_LE(theta.re, std::sqrt(2.0) * (1 + 1e-15));
        std::vector<cplx> z(n), sv(v.size());
        for (int i = 0; i < n; ++i) z[i] = of(x[i]);
        const double s = std::fabs(alpha.re);
        for (size_t i = 0; i < v.size(); ++i) sv[i] = v[i] / s;
        const auto r = apply_cplx(of(theta), z, sv);
        EXPECT_NEAR(std::abs(r[0] - of(alpha) / s), 0.0, 1e-14);
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(std::abs(r[i]), 0.0, 1e-14);
    }
}

}  // namespace
