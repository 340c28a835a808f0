// SPDX-License-Identifier: BSD-3-Clause
// F02FJF with an operator of any size: one outside 2^-450..2^450, measured
// by the first power step, is worked on scaled by a power of two, and its
// estimates come back, to MONIT and in EVAL, at the operator's own scale;
// a value from DOT or IMAGE that is not finite ends the routine with
// code 5.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "orven/simiter.hpp"

using namespace orven;

namespace {

constexpr int kN = 12, kK = 5, kM = 3;

// The operator diag(s * d) in the identity's inner product; the largest
// estimate of every report is kept.
double g_s = 1.0;
double g_last_report = 0.0;
bool g_overflow = false;
const double kD[kN] = {9, -7, 5, 3, 2, 1.5, 1, 0.75, 0.5, 0.25, 0.125, 0.0625};

double dot(int&, int n, const double* z, const double* w, double*, int, int*, int) {
    double v = 0.0;
    for (int i = 0; i < n; ++i) v += z[i] * w[i];
    return v;
}
void image(int&, int n, const double* z, double* w, double*, int, int*, int) {
    for (int i = 0; i < n; ++i) w[i] = (g_s * kD[i]) * z[i];
    if (g_overflow) w[0] = std::numeric_limits<double>::infinity();
}
void monit(int, int, int, int, int, const double*, const double* d) { g_last_report = d[0]; }

struct Result {
    int ifail, m;
    std::vector<double> eval;
};

Result run(double s, bool overflow = false) {
    g_s = s;
    g_overflow = overflow;
    g_last_report = 0.0;
    int m = kM, noits = 300, ifail = 1;
    std::vector<double> x(kN * kK, 0.0), eval(kK), work(3 * kK + std::max(kK * kK, 2 * kN)), rwork(1);
    std::vector<int> iwork(1);
    for (int j = 0; j < kK; ++j) x[j + j * kN] = 1.0;
    for (double& v : x) v += 0.125;
    F02FJF(kN, m, kK, noits, 1e-12, dot, image, monit, kK, x.data(), kN, eval.data(), work.data(),
           int(work.size()), rwork.data(), 1, iwork.data(), 1, ifail);
    return {ifail, m, eval};
}

TEST(SimIterScaling, OperatorsOfAnySize) {
    for (double s :
         {std::ldexp(1.0, -1000), std::ldexp(1.0, -600), 1.0, std::ldexp(1.0, 600), std::ldexp(1.0, 1010)}) {
        SCOPED_TRACE(testing::Message() << "operator times " << s);
        const Result r = run(s);
        EXPECT_EQ(r.ifail, 0);
        ASSERT_EQ(r.m, kM);
        for (int i = 0; i < kM; ++i) EXPECT_NEAR(r.eval[i] / s, kD[i], 1e-10 * 9);
        EXPECT_GT(r.eval[kK - 1] / s, 1.0);  // the bound of the rest
        EXPECT_NEAR(g_last_report / s, kD[0], 1e-3 * 9);
    }
    const Result r = run(1.0, true);
    EXPECT_EQ(r.ifail, 5);
}

}  // namespace
