// SPDX-License-Identifier: BSD-3-Clause
// Simultaneous iteration on operators given by C++ functions: a diagonal
// operator with known eigenvalues, the argument checks, a stopping flag,
// and the Chebyshev sweep against its recurrence evaluated directly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "orven/detail/chebyshev.hpp"
#include "orven/services.hpp"
#include "orven/simiter.hpp"

namespace {

std::vector<double> g_lambda;  // the diagonal operator of the current test
int g_dot_flag = 0;            // what DOT sets its flag to
int g_monit_calls = 0, g_last_state = -1;

double dot(int& flag, int n, const double* z, const double* w, double*, int, int*, int) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += z[i] * w[i];
    if (g_dot_flag) flag = g_dot_flag;
    return s;
}

void image(int&, int n, const double* z, double* w, double*, int, int*, int) {
    for (int i = 0; i < n; ++i) w[i] = g_lambda[i] * z[i];
}

void monit(int state, int, int, int, int, const double*, const double*) {
    ++g_monit_calls;
    g_last_state = state;
}

struct Problem {
    int n, m, k, noits = 200;
    double tol = 1e-10;
    int ifail = 1;
    std::vector<double> x, eval, work;
    double rwork[1] = {};
    int iwork[2] = {};

    Problem(int n_, int m_, int k_)
        : n(n_), m(m_), k(k_), x(n_ * k_), eval(k_), work(3 * k_ + std::max(k_ * k_, 2 * n_)) {}
    void go(int lwork = -1, int nrx = -1) {
        orven::F02FJF(n, m, k, noits, tol, dot, image, monit, 0, x.data(), nrx < 0 ? n : nrx, eval.data(),
                      work.data(), lwork < 0 ? static_cast<int>(work.size()) : lwork, rwork, 1, iwork, 1,
                      ifail);
    }
};

TEST(SimIter, DiagonalOperator) {
    const int n = 60;
    g_lambda.assign(n, 0.0);
    for (int i = 0; i < n; ++i) g_lambda[i] = (i % 2 ? -1.0 : 1.0) * 100.0 * std::pow(0.8, i);
    g_monit_calls = 0;
    Problem r(n, 4, 8);
    r.go();
    EXPECT_EQ(r.ifail, 0);
    EXPECT_EQ(r.m, 4);
    EXPECT_GT(g_monit_calls, 1);
    EXPECT_EQ(g_last_state, 4);  // the last report comes before the final step
    EXPECT_LE(r.noits, 200);
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(r.eval[j], g_lambda[j], 1e-9 * 100.0) << j;
        // The vector is +-e_j.
        EXPECT_NEAR(std::fabs(r.x[j + j * n]), 1.0, 1e-8) << j;
    }
    EXPECT_GE(r.eval[7], std::fabs(g_lambda[7]) * 0.9);  // the bound of the rest
}

TEST(SimIter, ArgumentChecksAndStops) {
    const int n = 20;
    g_lambda.assign(n, 1.0);
    for (int i = 0; i < n; ++i) g_lambda[i] = n - i;
    struct Case {
        int m, k, lwork_less, nrx_less;
    };
    for (Case c :
         {Case{4, 4, 0, 0}, Case{0, 4, 0, 0}, Case{3, 21, 0, 0}, Case{3, 6, 1, 0}, Case{3, 6, 0, 1}}) {
        Problem r(n, c.m, c.k);
        const std::vector<double> x0 = r.x;
        r.go(static_cast<int>(r.work.size()) - c.lwork_less, n - c.nrx_less);
        EXPECT_EQ(r.ifail, 1) << c.m << " " << c.k;
        EXPECT_EQ(r.x, x0);
    }
    // A DOT that sets its flag to -7 stops the routine with that code.
    g_dot_flag = -7;
    Problem r(n, 2, 4);
    r.go();
    g_dot_flag = 0;
    EXPECT_EQ(r.ifail, -7);
    // NOITS < 0 stands for 100; with 2 iterations allowed the count runs out.
    Problem a(n, 2, 4);
    a.noits = -5;
    a.go();
    EXPECT_LE(a.noits, 100);
    Problem b(n, 3, 5);
    b.noits = 2;
    b.go();
    EXPECT_EQ(b.ifail, 4);
}

TEST(SimIter, ChebyshevSweepFollowsTheRecurrence) {
    // On a diagonal operator each element follows the scalar recurrence
    // y(k+1) = c*(lambda*y(k)) - y(k-1), rounding for rounding, and grows
    // like the Chebyshev polynomial T_k(c*lambda/2).
    const std::vector<double> lambda = {0.3, 0.9, 1.2, 1.5, 2.5, -1.7};
    const int n = static_cast<int>(lambda.size());
    const double c = 2.0 / 1.0, c1 = 0.51 * c;
    auto apply = [&](const double* z, double* w) {
        for (int i = 0; i < n; ++i) w[i] = lambda[i] * z[i];
    };
    for (int nstep : {2, 4, 6, 8, 12, 20}) {
        std::vector<double> u(n, 1.0), s1(n), s2(n);
        orven::simiter::chebyshev_sweep(n, u.data(), s1.data(), s2.data(), c, c1, nstep, apply);
        for (int i = 0; i < n; ++i) {
            double y0 = 1.0, y1 = c1 * (lambda[i] * y0);
            for (int k = 1; k < nstep; ++k) {
                const double y2 = c * (lambda[i] * y1) - y0;
                y0 = y1;
                y1 = y2;
            }
            EXPECT_EQ(u[i], y1) << "nstep " << nstep << " lambda " << lambda[i];
            const double t = std::fabs(c * lambda[i] / 2.0);
            if (t > 1.2) {
                const double tk = std::cosh(nstep * std::acosh(t));
                EXPECT_GT(std::fabs(u[i]) / tk, 0.95) << nstep << " " << lambda[i];
                EXPECT_LT(std::fabs(u[i]) / tk, 1.1) << nstep << " " << lambda[i];
            } else if (t < 1.0) {
                EXPECT_LT(std::fabs(u[i]), 2.0);  // the damped part stays bounded
            }
        }
    }
}

}  // namespace
