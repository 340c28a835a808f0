// SPDX-License-Identifier: BSD-3-Clause
// Level-1 kernels and the argument-error routine F06AAZ.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "capture.hpp"
#include "kernels_reference.hpp"
#include "orven/kernels.hpp"
#include "orven/services.hpp"
#include "orven/detail/kernels.hpp"

using namespace orven;
using orven_test::LineCapture;

namespace {

// For this F06 name the failure carries the routine name before the slash, code -1 rather than
// minus the parameter number, and no variable name; the F07 case below differs in both.
TEST(F06AAZ, KernelRecordAndCode) {
    LineCapture cap;
    try {
        F06AAZ("F06PAF/DGEMV ", 6);
        FAIL() << "F06AAZ returned";
    } catch (const HardFailure& e) {
        EXPECT_EQ(e.routine(), "F06PAF");
        EXPECT_EQ(e.code(), -1);
        EXPECT_EQ(e.variable(), "");
    }
    ASSERT_GE(cap.lines.size(), 1u);
    // The first captured record must be exactly 80 characters long, while shown() gives the three
    // message lines compared below.
    EXPECT_EQ(cap.lines[0].second.size(), 80u);
    auto shown = cap.shown();
    ASSERT_EQ(shown.size(), 3u);
    // The name is printed as passed, 13 characters with its trailing blank, which is why two
    // spaces come before "parameter"; the number is right-aligned in a field of two.
    EXPECT_EQ(shown[0], " ** On entry to F06PAF/DGEMV  parameter number  6 had an illegal value");
    EXPECT_EQ(shown[1], " ** ABNORMAL EXIT from ORVEN Library routine F06PAF");
    EXPECT_EQ(shown[2], " ** ORVEN hard failure - execution terminated");
}

// With an F07 name the code becomes minus the parameter number (4 gives -4), the variable is INFO,
// and the exit line reports INFO in a fixed-width field.
TEST(F06AAZ, F07RoutineUsesInfo) {
    LineCapture cap;
    try {
        F06AAZ("F07ADF/DGETRF", 4);
        FAIL() << "F06AAZ returned";
    } catch (const HardFailure& e) {
        EXPECT_EQ(e.routine(), "F07ADF");
        EXPECT_EQ(e.code(), -4);
        EXPECT_EQ(e.variable(), "INFO");
    }
    auto shown = cap.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], " ** On entry to F07ADF/DGETRF parameter number  4 had an illegal value");
    EXPECT_EQ(shown[1], " ** ABNORMAL EXIT from ORVEN Library routine F07ADF: INFO =    -4");
}

TEST(F06EAF, OrderAndIncrements) {
    const double x[] = {1, 2, 3}, y[] = {10, 20, 30};
    EXPECT_EQ(F06EAF(0, x, 1, y, 1), 0.0);
    EXPECT_EQ(F06EAF(-2, x, 1, y, 1), 0.0);
    EXPECT_EQ(F06EAF(3, x, 1, y, 1), 140.0);
    EXPECT_EQ(F06EAF(3, x, -1, y, 1), 3 * 10 + 2 * 20 + 1 * 30.0);  // x(N) pairs with y(1)
    // A zero increment reuses x(1) for every term: 1*10 + 1*20 + 1*30 = 60.
    EXPECT_EQ(F06EAF(3, x, 0, y, 1), 60.0);
    // x stride 2 takes x[0], x[2] = 1, 3; y stride -2 over two elements starts at y[2], so the
    // pairs are 1*30 and 3*10.
    EXPECT_EQ(DDOT(2, x, 2, y, -2), 1 * 30 + 3 * 10.0);
    // Summed in order from 0.0: (1e16 + 1) - 1e16 = 0, not 1.
    const double u[] = {1e16, 1, -1e16}, ones[] = {1, 1, 1};
    // Forward: 1e16 + 1 rounds back to 1e16, and subtracting 1e16 gives 0.
    EXPECT_EQ(F06EAF(3, u, 1, ones, 1), 0.0);
    // Backward, x(1) is u[2]: -1e16 + 1 rounds to -1e16, and adding 1e16 gives 0 again.
    EXPECT_EQ(F06EAF(3, u, -1, ones, 1), 0.0);
    const double w[] = {1, -1e16, 1e16};
    // Backward over w the two large values cancel first and the final 1 survives, which shows the
    // summation order.
    EXPECT_EQ(F06EAF(3, w, -1, ones, 1), 1.0);
}

TEST(Level1, StridedRealRoutines) {
    std::vector<double> x = {1, 2, 3, 4, 5, 6};
    std::vector<double> y = {0, 0, 0, 0, 0, 0};
    // With y stride -1 the elements land reversed: x[0] = 1 goes to y[2], x[2] = 3 to y[1] and
    // x[4] = 5 to y[0].
    F06EFF(3, x.data(), 2, y.data(), -1);  // y(1) = y[2] = x[0]
    EXPECT_EQ(y, (std::vector<double>{5, 3, 1, 0, 0, 0}));
    F06ECF(3, 2.0, x.data(), -2, y.data(), 1);  // y(i) += 2*x(i), x backwards
    // x stride -2 visits 5, 3, 1, so y becomes 5+10, 3+6, 1+2.
    EXPECT_EQ(y, (std::vector<double>{15, 9, 3, 0, 0, 0}));
    std::vector<double> yn = y;
    yn[0] = NAN;
    F06ECF(3, 0.0, x.data(), 1, yn.data(), 1);  // ALPHA = 0: nothing, NaN stays put
    EXPECT_TRUE(std::isnan(yn[0]));
    // With y stride -3, x(1) = x[0] = 1 trades with y(1) = y[3] = 0, and x(2) = x[1] = 2 trades
    // with y(2) = y[0] = 15.
    F06EGF(2, x.data(), 1, y.data(), -3);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_EQ(x[1], 15.0);
    EXPECT_EQ(y[0], 2.0);
    EXPECT_EQ(y[3], 1.0);
    // Zero increment: every element is X(1).
    std::vector<double> z(3, 0.0);
    F06EFF(3, x.data() + 1, 0, z.data(), 1);
    EXPECT_EQ(z, (std::vector<double>{15, 15, 15}));
}

TEST(F06EDF, SpecialScalars) {
    std::vector<double> x = {INFINITY, NAN, -0.0, 3};
    // ALPHA = 0 stores +0.0 over infinity, NaN and -0.0 instead of multiplying, which would have
    // left NaNs and a negative zero.
    F06EDF(4, 0.0, x.data(), 1);
    for (double v : x) EXPECT_TRUE(ref::same(v, 0.0));
    x = {1, 2, 3, 4};
    // Stride 2 over N = 2 negates only x[0] and x[2].
    F06EDF(2, -1.0, x.data(), 2);
    EXPECT_EQ(x, (std::vector<double>{-1, 2, -3, 4}));
    x = {NAN, 2};
    F06EDF(2, 1.0, x.data(), 1);  // nothing done, not even a multiplication
    EXPECT_TRUE(std::isnan(x[0]));
    F06EDF(1, 3.0, x.data() + 1, 1);
    EXPECT_EQ(x[1], 6.0);
    x = {1, 2};
    F06EDF(2, 5.0, x.data(), 0);  // outside the contract: nothing done
    F06EDF(2, 5.0, x.data(), -1);
    EXPECT_EQ(x, (std::vector<double>{1, 2}));
}

TEST(F06FDF, ZeroAlphaDoesNotReadX) {
    std::vector<double> x = {NAN, INFINITY, 1}, y = {7, 7, 7, 7, 7, 7};
    // ALPHA = 0 writes zeros without reading the NaN and infinity in x; y stride -2 over 3
    // elements hits y[4], y[2] and y[0].
    F06FDF(3, 0.0, x.data(), 1, y.data(), -2);
    EXPECT_EQ(y, (std::vector<double>{0, 7, 0, 7, 0, 7}));
    // x stride 0 from x[2] = 1 puts -2 in y[0], y[1] and y[2].
    F06FDF(3, -2.0, x.data() + 2, 0, y.data(), 1);
    EXPECT_EQ(y[2], -2.0);
    F06FDF(2, 3.0, x.data() + 1, 1, y.data(), -1);
    EXPECT_EQ(y[1], INFINITY);  // y(1) = 3*x(1)
    // y(2) is y[0] = 3*x[2] = 3.
    EXPECT_EQ(y[0], 3.0);
}

TEST(Level1, FillNegate) {
    std::vector<double> x(4, 1.0);
    // Filling with -0.0 leaves +0.0 in the two chosen elements, and the sign-sensitive same()
    // checks that.
    F06FBF(2, -0.0, x.data(), 2);
    EXPECT_TRUE(ref::same(x[0], 0.0));
    EXPECT_TRUE(ref::same(x[2], 0.0));
    EXPECT_EQ(x[1], 1.0);
    F06FBF(4, 2.5, x.data(), 1);
    // Negating with stride 3 over N = 2 flips x[0] and x[3].
    F06FGF(2, x.data(), 3);
    EXPECT_EQ(x, (std::vector<double>{-2.5, 2.5, 2.5, -2.5}));
}

TEST(F06FJF, ScaledSumOfSquares) {
    double scl = 0, ssq = 1;
    const double x[] = {3, 4};
    // Starting from scl 0, ssq 1: the 3 sets scl 3 with ssq 1; then 4 > 3 rescales ssq to 1 +
    // 1*(3/4)^2 = 1.5625 with scl 4, so scl^2*ssq = 25.
    F06FJF(2, x, 1, scl, ssq);
    EXPECT_EQ(scl, 4.0);
    EXPECT_EQ(ssq, 1.5625);
    EXPECT_EQ(scl * std::sqrt(ssq), 5.0);
    // Zeros skipped; an element equal to the scale adds (a/scl)^2 = 1.
    const double y[] = {0, 4, 0, -4};
    scl = 0;
    ssq = 1;
    F06FJF(4, y, 1, scl, ssq);
    EXPECT_EQ(scl, 4.0);
    EXPECT_EQ(ssq, 2.0);
    // No overflow in the squares.
    const double big[] = {1e300, 1e300};
    scl = 0;
    ssq = 1;
    // Squaring 1e300 would overflow, but each element is divided by the scale first, so ssq is 1 +
    // 1 = 2.
    F06FJF(2, big, 1, scl, ssq);
    EXPECT_EQ(scl, 1e300);
    EXPECT_EQ(ssq, 2.0);
    // Stride, and the complex version over 2N parts (re then im).
    const Complex z[] = {{3, 0}, {99, 99}, {0, 4}};
    scl = 0;
    ssq = 1;
    // Zero parts are skipped, so the result matches the real case {3, 4}.
    F06KJF(2, z, 2, scl, ssq);  // (3, 0) and (0, 4)
    EXPECT_EQ(scl, 4.0);
    EXPECT_EQ(ssq, 1.5625);
    scl = 0;
    ssq = 1;
    F06KJF(2, z, 1, scl, ssq);
    // Stride 1 reads z[0] and z[1], whose largest part, 99, becomes the scale.
    EXPECT_EQ(scl, 99.0);
    const double zr[] = {3, 0, 99, 99, 0, 4};
    scl = 0;
    ssq = 1;
    F06FJF(2, zr, 5, scl, ssq);  // elements 3 and 4
    EXPECT_EQ(scl, 4.0);
    EXPECT_EQ(ssq, 1.5625);
    scl = 2;
    ssq = 3;
    // N = 0 leaves the incoming scl and ssq unchanged.
    F06FJF(0, zr, 1, scl, ssq);
    EXPECT_EQ(scl, 2.0);
    EXPECT_EQ(ssq, 3.0);
}

TEST(F06JLF, FirstOfEqualMaxima) {
    struct Case {
        std::vector<double> x;
        int n, inc, want;
    };
    // Each case holds x, N, INCX and the expected 1-based index. Ties keep the first (|-3| = |3|
    // gives 2). A NaN after a number never wins ({0, NaN, 1} gives 3). A lone NaN still gives 1. N
    // <= 0 or a negative increment gives 0.
    const Case cases[] = {
        {{1, -3, 3}, 3, 1, 2}, {{1, -3, 3}, 0, 1, 0},  {{NAN}, 1, 1, 1},   {{1, 5, 2, 5, 7}, 3, 2, 3},
        {{-2, 2, 2}, 3, 1, 1}, {{0, NAN, 1}, 3, 1, 3}, {{1, 2}, -1, 1, 0}, {{4, 9, 4}, 2, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IDAMAX(c.n, c.x.data(), c.inc), c.want) << c.x[0];
    EXPECT_EQ(F06JLF(1, nullptr, 1), 1);  // N = 1 does not read X
    EXPECT_EQ(F06JLF(1, nullptr, 0), 1);
}

TEST(Level1, ComplexRoutines) {
    using Z = std::vector<Complex>;
    // ZSCAL: (2+3i)*(4+5i) = -7 + 22i; zero ALPHA stores exact zeros.
    Z x = {{4, 5}, {NAN, INFINITY}};
    // (2+3i)(4+5i) = 8 - 15 + (10 + 12)i = -7 + 22i.
    F06GDF(1, {2.0, 3.0}, x.data(), 1);
    EXPECT_EQ(x[0].re, -7.0);
    EXPECT_EQ(x[0].im, 22.0);
    F06GDF(2, {0.0, 0.0}, x.data(), 1);
    EXPECT_TRUE(orven_test::same_bits(x, Z(2, {0.0, 0.0})));
    // No shortcut for ALPHA = 1: a NaN part spreads into the other part.
    x = {{NAN, 1}};
    // ALPHA = 1 is still multiplied out: NaN*0 in the imaginary part makes it NaN.
    ZSCAL(1, {1.0, 0.0}, x.data(), 1);
    EXPECT_TRUE(std::isnan(x[0].im));
    // ZDSCAL.
    x = {{1, -2}, {3, 4}};
    F06JDF(2, -1.0, x.data(), 1);
    EXPECT_TRUE(orven_test::same_bits(x, Z{{-1, 2}, {-3, -4}}));
    F06JDF(1, 0.5, x.data(), 2);  // element 1 only (stride 2 over N = 1)
    EXPECT_TRUE(orven_test::same_bits(x, Z{{-0.5, 1}, {-3, -4}}));
    x = {{INFINITY, NAN}};
    // A real ALPHA of 0 stores exact zeros over the infinity and the NaN.
    F06JDF(1, 0.0, x.data(), 1);
    EXPECT_TRUE(orven_test::same_bits(x, Z{{0.0, 0.0}}));
    // Fill, negate, copy, swap, real-to-complex.
    Z y(3, {9.0, 9.0});
    // Filling with negative zeros stores +0.0 in both parts.
    F06HBF(3, {-0.0, -0.0}, y.data(), 1);
    EXPECT_TRUE(orven_test::same_bits(y, Z(3, {0.0, 0.0})));
    F06HBF(2, {1.0, -2.0}, y.data(), 2);
    EXPECT_TRUE(orven_test::same_bits(y, Z{{1, -2}, {0, 0}, {1, -2}}));
    F06HGF(1, y.data(), 1);
    EXPECT_EQ(y[0].re, -1.0);
    EXPECT_EQ(y[0].im, 2.0);
    Z a = {{1, 2}, {3, 4}, {5, 6}}, b(3, {0.0, 0.0});
    F06GFF(3, a.data(), 1, b.data(), -1);
    EXPECT_TRUE(orven_test::same_bits(b, Z{{5, 6}, {3, 4}, {1, 2}}));
    // a stride 2 swaps a[0] with b[0] and a[2] with b[1], so a[0] gets {5,6}, b[0] gets {1,2},
    // a[2] gets {3,4} and b[1] gets {5,6}.
    F06GGF(2, a.data(), 2, b.data(), 1);
    EXPECT_TRUE(orven_test::same_bits(a, Z{{5, 6}, {3, 4}, {3, 4}}));
    EXPECT_TRUE(orven_test::same_bits(b, Z{{1, 2}, {5, 6}, {1, 2}}));
    const double r[] = {7, 8, 9};
    Z c(3, {1.0, 1.0});
    // The real source with stride -1 fills c from the end of r, and each imaginary part is set to
    // 0 over the old 1s.
    F06KFF(3, r, -1, c.data(), 1);
    EXPECT_TRUE(orven_test::same_bits(c, Z{{9, 0}, {8, 0}, {7, 0}}));
}

}  // namespace
