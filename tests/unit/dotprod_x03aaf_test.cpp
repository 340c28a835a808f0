// SPDX-License-Identifier: BSD-3-Clause
// Accurate inner product X03AAF / X03AAY and the many-row residual kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "orven/detail/residuals.hpp"
#include "capture.hpp"
#include "orven/dotprod.hpp"
#include "test_support.hpp"

using namespace orven;
using orven_test::LineCapture;
using orven_test::Rng;
using orven_test::same;

namespace {

struct Result {
    double hi = 1234.5, lo = 1234.5;
    int ifail = 0;
};

Result x03(const std::vector<double>& a, int lena, const std::vector<double>& b, int lenb, int n, int inca,
           int incb, double chi, double clo, int extra, int ifail = 1) {
    Result r;
    r.ifail = ifail;
    X03AAF(a.data(), lena, b.data(), lenb, n, inca, incb, chi, clo, r.hi, r.lo, extra, r.ifail);
    return r;
}

// ---------------------------------------------------------------- X03AAF

TEST(X03AAF, DoubleLengthKeepsWhatThePlainSumLoses) {
    const std::vector<double> a{1.0 + 0x1p-30}, b{1.0 - 0x1p-30};
    Result r = x03(a, 1, b, 1, 1, 1, 1, -1.0, 0.0, 1);
    EXPECT_EQ(r.ifail, 0);
    EXPECT_EQ(r.hi, -0x1p-60);
    EXPECT_EQ(r.lo, 0.0);
    r = x03(a, 1, b, 1, 1, 1, 1, -1.0, 0.0, 0);
    EXPECT_EQ(r.ifail, 0);
    EXPECT_EQ(r.hi, 0.0);
    EXPECT_EQ(r.lo, 0.0);
}

// N = 0 returns the starting value normalised: DHI = fl(CHI + CLO) and DLO
// the rounding error of that sum; the plain path ignores CLO.
TEST(X03AAF, NoTermsNormaliseTheStart) {
    const std::vector<double> none{0.0};
    Result r = x03(none, 1, none, 1, 0, 1, 1, 1e16, 1.5, 1);
    EXPECT_EQ(r.ifail, 0);
    EXPECT_EQ(r.hi, 1e16 + 2.0);
    EXPECT_EQ(r.lo, -0.5);
    r = x03(none, 1, none, 1, 0, 1, 1, 1e16, 1.5, 0);
    EXPECT_EQ(r.hi, 1e16);
    EXPECT_EQ(r.lo, 0.0);
    const std::vector<double> one{3.0};
    r = x03(one, 1, one, 1, 1, 1, 1, 1.0, 0.25, 0);
    EXPECT_EQ(r.hi, 10.0);
    EXPECT_EQ(r.lo, 0.0);
}

// Integer products below 2^52 summed with a huge cancelling start: the
// exact sum (held in 128 bits) is hi + lo exactly, hi its rounding.
TEST(X03AAF, IntegerSumsAreExact) {
    Rng rng(7);
    for (int trial = 0; trial < 50; ++trial) {
        const int n = 1 + trial * 7;
        std::vector<double> a(3 * n), b(2 * n);
        __int128 exact = 0;
        for (int i = 0; i < n; ++i) {
            const std::int64_t x = std::int64_t(rng.bits() >> 38) - (1 << 25);
            const std::int64_t y = std::int64_t(rng.bits() >> 38) - (1 << 25);
            a[3 * i] = double(x);
            b[2 * i] = double(y);
            exact += __int128(x) * y;
        }
        const double chi = 0x1p80, clo = -0x1p27;
        exact += (__int128(1) << 80) - (__int128(1) << 27);
        const Result r = x03(a, 3 * n, b, 2 * n, n, 3, 2, chi, clo, 1);
        ASSERT_EQ(r.ifail, 0);
        EXPECT_EQ(__int128(r.hi) + __int128(r.lo), exact) << "n = " << n;
        EXPECT_EQ(r.hi, double(exact)) << "n = " << n;
    }
}

// A factor so large that its split would overflow: the product and its
// error still come out exactly.
TEST(X03AAF, HugeFactorsAreSplitWithoutOverflow) {
    for (double big : {1e300, -3.1e307, 1.7976931348623157e308 / 4}) {
        const std::vector<double> a{big}, b{0.7};
        const Result r = x03(a, 1, b, 1, 1, 1, 1, 0.0, 0.0, 1);
        EXPECT_EQ(r.hi, big * 0.7);
        EXPECT_EQ(r.lo, std::fma(big, 0.7, -(big * 0.7)));
        const Result t = x03(b, 1, a, 1, 1, 1, 1, 0.0, 0.0, 1);
        EXPECT_EQ(t.hi, r.hi);
        EXPECT_EQ(t.lo, r.lo);
    }
}

TEST(X03AAF, ErrorCodes) {
    const std::vector<double> v(10, 1.0);
    struct Case {
        int lena, lenb, n, inca, incb, code;
    };
    const Case cases[] = {
        {10, 10, 3, 0, 1, 1},   // INCA = 0
        {10, 10, 3, 1, -2, 1},  // INCB < 0
        {2, 10, 3, 1, 1, 2},    // LENA < 3
        {10, 6, 4, 1, 2, 2},    // LENB < 7
        {0, 10, 3, 0, 0, 2},    // LENA too small replaces the code 1
        {10, 10, 3, 4, 1, 0},   // 4*2+1 = 9 <= 10
    };
    for (const Case& c : cases) {
        const Result r = x03(v, c.lena, v, c.lenb, c.n, c.inca, c.incb, 0.0, 0.0, 1);
        EXPECT_EQ(r.ifail, c.code) << c.lena << " " << c.lenb << " " << c.inca << " " << c.incb;
        if (c.code != 0) {
            EXPECT_EQ(r.hi, 1234.5);  // results not set
        }
    }
    LineCapture cap;
    const Result r = x03(v, 10, v, 10, 3, 0, 1, 0.0, 0.0, 1, -1);
    EXPECT_EQ(r.ifail, 1);
    const std::vector<std::string> want{" ** ABNORMAL EXIT from ORVEN Library routine X03AAF: IFAIL =     1",
                                        " ** ORVEN soft failure - control returned"};
    EXPECT_EQ(cap.shown(), want);
}

// ---------------------------------------------------------------- residuals

// The residual of one row the documented way: X03AAF, double length.
double ref_row(int n, const double* a, int lda, const double* x, double b) {
    double hi = 0, lo = 0;
    int ifail = 0;
    X03AAF(a, lda * (n - 1) + 1, x, n, n, lda, 1, -b, 0.0, hi, lo, 1, ifail);
    return -hi;
}

double ref_sym_row(int n, const double* a, int lda, const double* x, int j, double b) {
    double hi = 0, lo = 0, hi2 = 0, lo2 = 0;
    int ifail = 0;
    X03AAF(a + long(j - 1) * lda, j - 1, x, j - 1, j - 1, 1, 1, -b, 0.0, hi, lo, 1, ifail);
    X03AAF(a + (j - 1) + long(j - 1) * lda, lda * (n - j) + 1, x + (j - 1), n - j + 1, n - j + 1, lda, 1, hi,
           lo, hi2, lo2, 1, ifail);
    return -hi2;
}

// Data with the values the lanes must treat exactly as the plain loop:
// zeros of both signs, tiny and huge magnitudes (including ones whose
// split overflows), an infinity and a NaN in chosen places.
std::vector<double> test_matrix(int m, int n, int lda, std::uint64_t seed, bool specials) {
    Rng rng(seed);
    std::vector<double> a(std::size_t(lda) * n, std::nan(""));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            double v = rng.next();
            if (specials) {
                const std::uint64_t k = rng.bits() % 23;
                if (k == 0) v = 0.0;
                if (k == 1) v = -0.0;
                if (k == 2) v *= 1e-310;
                if (k == 3) v *= 1e300;
                if (k == 4) v *= 0x1p-60;
            }
            a[i + std::size_t(j) * lda] = v;
        }
    if (specials && m > 5 && n > 5) {
        a[3 + 4 * std::size_t(lda)] = HUGE_VAL;
        a[(m - 2) + 2 * std::size_t(lda)] = std::nan("");
    }
    return a;
}

// Every instruction-set path gives the row-by-row X03AAF results bit for
// bit, for every remainder of rows and columns over the vector widths.
TEST(Residuals, EveryPathMatchesRowByRowX03AAF) {
    const int shapes[][2] = {{1, 1},  {3, 5},   {8, 8},   {9, 4},   {17, 30}, {31, 31},
                             {32, 1}, {33, 40}, {64, 64}, {71, 50}, {100, 97}};
    orven_test::on_every_isa([&] {
        for (const auto& sh : shapes) {
            const int m = sh[0], n = sh[1], lda = m + 3;
            for (bool specials : {false, true}) {
                const std::vector<double> a = test_matrix(m, n, lda, 11 + m + n, specials);
                const std::vector<double> x = test_matrix(n, 1, n, 5 + n, specials);
                const std::vector<double> b = test_matrix(m, 1, m, 3 + m, specials);
                std::vector<double> r(m, 99.0);
                dd::residual_rows(m, n, a.data(), lda, x.data(), b.data(), r.data());
                for (int i = 0; i < m; ++i)
                    ASSERT_TRUE(same(r[i], ref_row(n, a.data() + i, lda, x.data(), b[i])))
                        << m << "x" << n << ", row " << i + 1 << (specials ? ", specials" : "");
            }
        }
    });
}

TEST(Residuals, SymmetricUpperEveryPathMatchesX03AAF) {
    orven_test::on_every_isa([&] {
        for (int n : {1, 2, 5, 8, 9, 16, 31, 32, 33, 40, 64, 77, 130}) {
            const int lda = n + 2;
            for (bool specials : {false, true}) {
                std::vector<double> a = test_matrix(n, n, lda, 21 + n, specials);
                for (int j = 0; j < n; ++j)  // the strictly lower triangle is never read
                    for (int i = j + 1; i < n; ++i) a[i + std::size_t(j) * lda] = std::nan("");
                const std::vector<double> x = test_matrix(n, 1, n, 8 + n, specials);
                const std::vector<double> b = test_matrix(n, 1, n, 9 + n, specials);
                std::vector<double> r(n, 99.0);
                dd::residual_sym_upper(n, a.data(), lda, x.data(), b.data(), r.data());
                for (int j = 1; j <= n; ++j) {
                    const double want = ref_sym_row(n, a.data(), lda, x.data(), j, b[j - 1]);
                    ASSERT_TRUE(same(r[j - 1], want))
                        << "n " << n << ", row " << j << (specials ? ", specials" : "");
                    if (!specials) {
                        ASSERT_TRUE(std::isfinite(want));
                    }
                }
            }
        }
    });
}

}  // namespace
