// SPDX-License-Identifier: BSD-3-Clause
// Level-2 kernels: argument checks, quick returns and exact zeros, and the
// fast paths against the plain loops of kernels_reference.hpp, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "capture.hpp"
#include "kernels_reference.hpp"
#include "orven/kernels.hpp"

using namespace orven;

namespace {

// Each case gives the routine name as the error routine prints it and the parameter number that
// must be reported. Several calls break two parameters at once, so the lowest-numbered failing
// check must win; an invalid TRANS with M = -1 reports 1.
TEST(Level2, ArgumentChecksInOrder) {
    double a[16] = {}, x[4] = {}, y[4] = {};
    Complex za[8] = {}, zx[2] = {}, zy[2] = {};
    const Complex one{1, 0};
    // Leading dimensions must reach max(1, M) or max(1, N). LDA 2 with M = 3 and LDA 0 with M = 0
    // both report the LDA position, ahead of the zero increments in the same call.
    const orven_test::IllegalArgumentCase cases[] = {
        {"F06PAF/DGEMV ", 1, [&] { F06PAF('x', 1, 1, 1, a, 1, x, 1, 0, y, 1); }},
        {"F06PAF/DGEMV ", 1, [&] { F06PAF('x', -1, 1, 1, a, 1, x, 1, 0, y, 1); }},
        {"F06PAF/DGEMV ", 2, [&] { F06PAF('N', -1, 1, 1, a, 1, x, 1, 0, y, 1); }},
        {"F06PAF/DGEMV ", 3, [&] { F06PAF('t', 1, -1, 1, a, 1, x, 1, 0, y, 1); }},
        {"F06PAF/DGEMV ", 6, [&] { F06PAF('N', 3, 1, 1, a, 2, x, 0, 0, y, 1); }},
        {"F06PAF/DGEMV ", 6, [&] { F06PAF('N', 0, 1, 1, a, 0, x, 1, 0, y, 1); }},
        {"F06PAF/DGEMV ", 8, [&] { F06PAF('C', 3, 1, 1, a, 3, x, 0, 0, y, 0); }},
        {"F06PAF/DGEMV ", 11, [&] { F06PAF('N', 3, 1, 1, a, 3, x, 1, 0, y, 0); }},
        {"F06PCF/DSYMV ", 1, [&] { F06PCF('N', 1, 1, a, 1, x, 1, 0, y, 1); }},
        {"F06PCF/DSYMV ", 2, [&] { F06PCF('u', -1, 1, a, 1, x, 1, 0, y, 1); }},
        {"F06PCF/DSYMV ", 5, [&] { F06PCF('L', 2, 1, a, 1, x, 0, 0, y, 1); }},
        {"F06PCF/DSYMV ", 7, [&] { F06PCF('L', 2, 1, a, 2, x, 0, 0, y, 0); }},
        {"F06PCF/DSYMV ", 10, [&] { F06PCF('L', 2, 1, a, 2, x, 1, 0, y, 0); }},
        {"F06PJF/DTRSV ", 1, [&] { F06PJF('X', 'N', 'N', 1, a, 1, x, 1); }},
        {"F06PJF/DTRSV ", 2, [&] { F06PJF('U', 'X', 'N', 1, a, 1, x, 1); }},
        {"F06PJF/DTRSV ", 3, [&] { F06PJF('U', 'N', 'X', 1, a, 1, x, 1); }},
        {"F06PJF/DTRSV ", 4, [&] { F06PJF('U', 'N', 'u', -1, a, 1, x, 1); }},
        {"F06PJF/DTRSV ", 6, [&] { F06PJF('l', 't', 'n', 0, a, 0, x, 1); }},
        {"F06PJF/DTRSV ", 8, [&] { F06PJF('l', 't', 'n', 1, a, 1, x, 0); }},
        {"F06PMF/DGER  ", 1, [&] { F06PMF(-1, 1, 1, x, 1, y, 1, a, 1); }},
        {"F06PMF/DGER  ", 2, [&] { F06PMF(1, -1, 1, x, 1, y, 1, a, 1); }},
        {"F06PMF/DGER  ", 5, [&] { F06PMF(3, 1, 1, x, 0, y, 1, a, 2); }},
        {"F06PMF/DGER  ", 7, [&] { F06PMF(3, 1, 1, x, 1, y, 0, a, 2); }},
        {"F06PMF/DGER  ", 9, [&] { F06PMF(3, 1, 1, x, 1, y, 1, a, 2); }},
        {"F06PRF/DSYR2 ", 1, [&] { F06PRF('a', 1, 1, x, 1, y, 1, a, 1); }},
        {"F06PRF/DSYR2 ", 2, [&] { F06PRF('U', -1, 1, x, 1, y, 1, a, 1); }},
        {"F06PRF/DSYR2 ", 5, [&] { F06PRF('U', 2, 1, x, 0, y, 0, a, 1); }},
        {"F06PRF/DSYR2 ", 7, [&] { F06PRF('U', 2, 1, x, 1, y, 0, a, 1); }},
        {"F06PRF/DSYR2 ", 9, [&] { F06PRF('U', 2, 1, x, 1, y, 1, a, 1); }},
        {"F06SAF/ZGEMV ", 1, [&] { F06SAF('z', 1, 1, one, za, 1, zx, 1, one, zy, 1); }},
        {"F06SAF/ZGEMV ", 6, [&] { F06SAF('c', 2, 1, one, za, 1, zx, 1, one, zy, 1); }},
        {"F06SAF/ZGEMV ", 11, [&] { F06SAF('c', 2, 1, one, za, 2, zx, 1, one, zy, 0); }},
        {"F06SJF/ZTRSV ", 3, [&] { F06SJF('U', 'C', 'z', 1, za, 1, zx, 1); }},
        {"F06SJF/ZTRSV ", 8, [&] { F06SJF('U', 'C', 'u', 1, za, 1, zx, 0); }},
        {"F06SNF/ZGERC ", 9, [&] { F06SNF(2, 1, one, zx, 1, zy, 1, za, 1); }},
        {"F06SMF/ZGERU ", 5, [&] { F06SMF(2, 1, one, zx, 0, zy, 1, za, 1); }},
    };
    orven_test::expect_illegal_arguments(cases);
}

// A read through these null pointers would crash, so the calls pass only if each quick return
// touches none of A, x or y; y[0] keeps its NaN when BETA = 1.
TEST(Level2, QuickReturnsReadNothing) {
    double y[2] = {NAN, 5};
    // ALPHA = 0, BETA = 1: neither A nor x nor y is touched.
    F06PAF('N', 2, 2, 0.0, nullptr, 2, nullptr, 1, 1.0, y, 1);
    F06PCF('U', 2, 0.0, nullptr, 2, nullptr, 1, 1.0, y, 1);
    // M = 0 returns at once, even with BETA = 0 and a null y.
    F06PAF('T', 0, 2, 1.0, nullptr, 1, nullptr, 1, 0.0, nullptr, 1);
    F06PMF(2, 2, 0.0, nullptr, 1, nullptr, 1, nullptr, 2);
    F06PRF('L', 2, 0.0, nullptr, 1, nullptr, 1, nullptr, 2);
    // N = 0 makes the triangular solve return without touching A or x.
    F06PJF('U', 'N', 'N', 0, nullptr, 1, nullptr, 1);
    Complex zy[2] = {{NAN, 5}, {1, 2}};
    F06SAF('N', 2, 2, {0, 0}, nullptr, 2, nullptr, 1, {1, 0}, zy, 1);
    EXPECT_TRUE(std::isnan(y[0]) && std::isnan(zy[0].re));
    // ALPHA = 0, BETA = 0: exact zeros without reading A, x or the old y.
    F06PAF('T', 3, 2, 0.0, nullptr, 3, nullptr, 1, 0.0, y, 1);
    EXPECT_TRUE(ref::same(y[0], 0.0) && ref::same(y[1], 0.0));
    std::vector<Complex> z = {{NAN, INFINITY}, {NAN, -1}};
    F06SAF('C', 3, 2, {0, 0}, nullptr, 3, nullptr, 1, {0, 0}, z.data(), 1);
    EXPECT_TRUE(ref::same_bits(z, std::vector<Complex>(2, {0.0, 0.0})));
}

TEST(Level2, BetaZeroDropsNaNsInY) {
    const double a[] = {1, 2, 3, 4};  // 2 by 2
    const double x[] = {1, 1};
    double y[] = {NAN, NAN};
    // y = 2*A*x with A column-major [1 3; 2 4]: the rows sum to 4 and 6, giving 8 and 12, and the
    // old NaNs are not multiplied by zero.
    DGEMV('N', 2, 2, 2.0, a, 2, x, 1, 0.0, y, 1);
    EXPECT_EQ(y[0], 8.0);
    EXPECT_EQ(y[1], 12.0);
    // An x(j) = 0 column is skipped, so an infinity in it does not make NaN.
    const double b[] = {INFINITY, 1, 2, 3};
    const double x0[] = {0, 1};
    // Column 0 holds the infinity but x(1) = 0, so only column 1, (2, 3), is added.
    DGEMV('n', 2, 2, 1.0, b, 2, x0, 1, 0.0, y, 1);
    EXPECT_EQ(y[0], 2.0);
    EXPECT_EQ(y[1], 3.0);
}

// ---------------------------------------------------------------- fast paths

// The real kernels on every instruction-set path and their complex twins,
// through the same tables, against the plain loops of kernels_reference.hpp.
// The kernel of each element type:
void gemv(char t, int m, int n, double alpha, const double* a, int lda, const double* x, int incx,
          double beta, double* y, int incy) {
    // These overloads let the typed tests call one name and reach the real or the complex routine.
    F06PAF(t, m, n, alpha, a, lda, x, incx, beta, y, incy);
}
void gemv(char t, int m, int n, Complex alpha, const Complex* a, int lda, const Complex* x, int incx,
          Complex beta, Complex* y, int incy) {
    F06SAF(t, m, n, alpha, a, lda, x, incx, beta, y, incy);
}
void trsv(char uplo, char t, char diag, int n, const double* a, int lda, double* x, int incx) {
    F06PJF(uplo, t, diag, n, a, lda, x, incx);
}
void trsv(char uplo, char t, char diag, int n, const Complex* a, int lda, Complex* x, int incx) {
    F06SJF(uplo, t, diag, n, a, lda, x, incx);
}
// ger: t = 'T' for x*y' (F06PMF, F06SMF), 'C' for x*y^H (F06SNF).
void ger(char t, int m, int n, double alpha, const double* x, int incx, const double* y, int incy, double* a,
         int lda) {
    // The real rank-one update is the same for 'T' and 'C', so t is not used.
    F06PMF(m, n, alpha, x, incx, y, incy, a, lda);
    (void)t;
}
void ger(char t, int m, int n, Complex alpha, const Complex* x, int incx, const Complex* y, int incy,
         Complex* a, int lda) {
    // For complex, 'C' conjugates y (F06SNF) and any other letter does not (F06SMF).
    if (t == 'C')
        F06SNF(m, n, alpha, x, incx, y, incy, a, lda);
    else
        F06SMF(m, n, alpha, x, incx, y, incy, a, lda);
}

template <class T>
class Level2RealAndComplex : public ::testing::Test {};
// Each TYPED_TEST below runs once for every type in orven_test::RealAndComplex.
TYPED_TEST_SUITE(Level2RealAndComplex, orven_test::RealAndComplex);

// The orders include 0, which exercises the quick returns, and sizes just below and above powers
// of two.
const int kSizes[] = {0, 1, 2, 3, 5, 8, 13, 31, 64, 67};
// Negative increments walk the vector from its far end.
const int kIncs[] = {1, 2, -1, -3};
// Each pair is {ALPHA, BETA}. The list includes BETA = 0, ALPHA = 0 with BETA = 2, and negative
// values.
const double kScalars[][2] = {{1.0, 0.0}, {-0.75, 1.0}, {1.5, 0.5}, {0.0, 2.0}, {-1.0, -1.0}};

template <class T>
std::vector<T> vec_for(int n, int inc, unsigned seed, bool specials) {
    // A length of 1 + (n-1)*|inc| holds every strided element; for example n = 5 and inc = -3 give
    // 13. For n = 0 the vector still gets one element.
    return ref::data<T>(std::size_t(1 + (n > 0 ? (n - 1) * std::abs(inc) : 0)), seed, specials);
}

TYPED_TEST(Level2RealAndComplex, GemvMatchesReference) {
    using T = TypeParam;
    // seed starts inside the lambda, so every instruction-set path sees the same inputs.
    orven_test::on_every_isa([&] {
        unsigned seed = 1;
        for (bool specials : {false, true})
            for (char t : {'N', 't', 'c'})
                for (int m : kSizes)
                    for (int n : {0, 1, 4, 7, 9, 33, 70}) {
                        const char tu = char(std::toupper(t));
                        // For 'T' and 'C', x runs over the M rows and y over the N columns.
                        const int lenx = tu != 'N' ? m : n, leny = tu != 'N' ? n : m;
                        // LDA = M + 3 adds three padding rows of data per column, which the
                        // product must not use.
                        const int lda = m + 3;
                        auto a = ref::data<T>(std::size_t(lda) * n, ++seed, specials);
                        for (int incx : kIncs)
                            for (int incy : {1, -2})
                                for (auto& s : kScalars) {
                                    const T alpha = ref::scalar<T>(s[0]), beta = ref::scalar<T>(s[1]);
                                    auto x = vec_for<T>(lenx, incx, ++seed, specials);
                                    auto y = vec_for<T>(leny, incy, ++seed, specials);
                                    auto want = y;
                                    // The expected y follows the quick-return rules. It is left
                                    // untouched when a size is 0, or when ALPHA = 0 with BETA = 1.
                                    // It is only scaled by BETA when ALPHA = 0, so specials in A
                                    // or x cannot spread. Otherwise it is the full reference
                                    // product.
                                    if (m > 0 && n > 0 && !(s[0] == 0.0 && s[1] == 1.0)) {
                                        if (s[0] == 0.0)
                                            ref::scale(leny, beta, ref::V<T>{want.data(), leny, incy});
                                        else
                                            ref::gemv<T>(tu, m, n, alpha, {a.data(), lda},
                                                         {x.data(), lenx, incx}, beta,
                                                         {want.data(), leny, incy});
                                    }
                                    gemv(t, m, n, alpha, a.data(), lda, x.data(), incx, beta, y.data(), incy);
                                    // Bitwise equality requires the fast path to round exactly as
                                    // the plain loop does; ASSERT stops at the first mismatch.
                                    ASSERT_TRUE(ref::same_bits(y, want))
                                        << t << " m=" << m << " n=" << n << " incx=" << incx
                                        << " incy=" << incy << " alpha=" << s[0] << " beta=" << s[1]
                                        << " specials=" << specials;
                                }
                    }
    });
}

TEST(Level2Fast, SymvMatchesReference) {
    orven_test::on_every_isa([&] {
        unsigned seed = 100;
        for (bool specials : {false, true})
            for (char uplo : {'U', 'l'})
                for (int n : kSizes)
                    for (int incx : kIncs)
                        for (int incy : {1, -2})
                            for (auto& s : kScalars) {
                                // Cases with ALPHA = 0 are not compared here.
                                if (s[0] == 0.0) continue;
                                const int lda = n + 2;
                                auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                                auto x = vec_for<double>(n, incx, ++seed, specials);
                                auto y = vec_for<double>(n, incy, ++seed, specials);
                                auto want = y;
                                if (n > 0)
                                    ref::symv(uplo == 'U', n, s[0], {a.data(), lda}, {x.data(), n, incx},
                                              s[1], {want.data(), n, incy});
                                F06PCF(uplo, n, s[0], a.data(), lda, x.data(), incx, s[1], y.data(), incy);
                                ASSERT_TRUE(ref::same_bits(y, want))
                                    << uplo << " n=" << n << " incx=" << incx << " incy=" << incy
                                    << " specials=" << specials;
                            }
    });
}

// The symmetric product has an AVX-512 path besides the AVX2 one: every
// path on orders with several full blocks of 16 columns, a last partial
// block, row remainders and (above 300) the prefetching variant.
TEST(Level2Fast, SymvWidePathsMatchReference) {
    // seed lives outside the lambda, so each instruction-set path gets new data instead of
    // repeating the same inputs.
    unsigned seed = 150;
    orven_test::on_every_isa([&] {
        for (bool specials : {false, true})
            for (char uplo : {'u', 'L'})
                for (int n : {16, 17, 40, 100, 333})
                    for (int incx : {1, -2})
                        for (int incy : {1, -3}) {
                            // BETA is 1 on plain data and 0.5 when specials are present.
                            const double alpha = -0.75, beta = specials ? 0.5 : 1.0;
                            // LDA is n rounded up to even: 17 becomes 18 and 333 becomes 334,
                            // while 16, 40 and 100 use LDA = n.
                            const int lda = n + (n % 2);
                            auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                            auto x = vec_for<double>(n, incx, ++seed, specials);
                            auto y = vec_for<double>(n, incy, ++seed, specials);
                            auto want = y;
                            ref::symv(uplo == 'u', n, alpha, {a.data(), lda}, {x.data(), n, incx}, beta,
                                      {want.data(), n, incy});
                            F06PCF(uplo, n, alpha, a.data(), lda, x.data(), incx, beta, y.data(), incy);
                            ASSERT_TRUE(ref::same_bits(y, want))
                                << uplo << " n=" << n << " incx=" << incx << " incy=" << incy
                                << " specials=" << specials;
                        }
    });
}

TYPED_TEST(Level2RealAndComplex, TrsvMatchesReference) {
    using T = TypeParam;
    orven_test::on_every_isa([&] {
        unsigned seed = 200;
        const T nan = ref::nan_value<T>();
        for (bool specials : {false, true})
            for (char uplo : {'U', 'L'})
                for (char t : {'N', 'T', 'c'})
                    for (char diag : {'N', 'u'})
                        for (int n : kSizes)
                            for (int incx : kIncs) {
                                const int lda = n + 1;
                                auto a = ref::data<T>(std::size_t(lda) * n, ++seed, specials);
                                for (int j = 0; j < n; ++j)
                                    a[j + std::size_t(j) * lda] += orven::from_real<T>(
                                        4.0);  // well conditioned
                                auto x = vec_for<T>(n, incx, ++seed, specials);
                                auto want = x;
                                if (n > 0)
                                    ref::trsv<T>(uplo == 'U', char(std::toupper(t)), diag == 'N', n,
                                                 {a.data(), lda}, {want.data(), n, incx});
                                // The unused triangle (and a unit diagonal) is never read.
                                for (int j = 0; j < n; ++j)
                                    for (int i = 0; i < n; ++i)
                                        if ((uplo == 'U' ? i > j : i < j) || (i == j && diag == 'u'))
                                            a[i + std::size_t(j) * lda] = nan;
                                // The NaNs were written after the reference solve. Any read of the
                                // unused triangle, or of the diagonal when DIAG is 'u', would make
                                // x differ from want.
                                trsv(uplo, t, diag, n, a.data(), lda, x.data(), incx);
                                ASSERT_TRUE(ref::same_bits(x, want))
                                    << uplo << t << diag << " n=" << n << " incx=" << incx
                                    << " specials=" << specials;
                            }
    });
}

TYPED_TEST(Level2RealAndComplex, RankOneUpdateMatchesReference) {
    using T = TypeParam;
    orven_test::on_every_isa([&] {
        unsigned seed = 300;
        for (char t : {'T', 'C'})
            for (bool specials : {false, true})
                for (int m : kSizes)
                    for (int n : {0, 1, 3, 8, 33})
                        for (int incx : kIncs)
                            for (int incy : {1, -2})
                                for (double al : {1.0, -0.5, 0.0, -1.0}) {
                                    const T alpha = ref::scalar<T>(al);
                                    const int lda = m + 1;
                                    auto a = ref::data<T>(std::size_t(lda) * n, ++seed, specials);
                                    auto x = vec_for<T>(m, incx, ++seed, specials);
                                    auto y = vec_for<T>(n, incy, ++seed, specials);
                                    auto want = a;
                                    // With ALPHA = 0 the update must leave A as it is, so want
                                    // stays a plain copy of a.
                                    if (al != 0.0)
                                        ref::ger<T>(t, m, n, alpha, {x.data(), m, incx}, {y.data(), n, incy},
                                                    {want.data(), lda});
                                    // For real T the letter t goes to the overload that ignores
                                    // it.
                                    ger(t, m, n, alpha, x.data(), incx, y.data(), incy, a.data(), lda);
                                    ASSERT_TRUE(ref::same_bits(a, want)) << t << " m=" << m << " n=" << n;
                                }
    });
}

TEST(Level2Fast, RankTwoUpdateMatchesReference) {
    orven_test::on_every_isa([&] {
        unsigned seed = 400;
        for (bool specials : {false, true})
            for (char uplo : {'u', 'L'})
                for (int n : kSizes)
                    for (int incx : kIncs)
                        for (int incy : {1, -2}) {
                            // LDA = n + 2 keeps two padding rows per column that the update must
                            // leave bit for bit unchanged.
                            const int lda = n + 2;
                            auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                            auto x = vec_for<double>(n, incx, ++seed, specials);
                            auto y = vec_for<double>(n, incy, ++seed, specials);
                            auto want = a;
                            ref::syr2(uplo == 'u', n, 0.75, {x.data(), n, incx}, {y.data(), n, incy},
                                      {want.data(), lda});
                            F06PRF(uplo, n, 0.75, x.data(), incx, y.data(), incy, a.data(), lda);
                            ASSERT_TRUE(ref::same_bits(a, want)) << "syr2 " << uplo << " n=" << n;
                        }
    });
}

// ---------------------------------------------------------------- complex

TEST(Level2Complex, GemvTransposeAndConjugate) {
    // A = [1+2i 3; -1i 2-1i] (2 by 2), x = (1, 1i).
    const Complex a[] = {{1, 2}, {0, -1}, {3, 0}, {2, -1}};
    const Complex x[] = {{1, 0}, {0, 1}};
    // y starts as NaN to show that BETA = 0 discards it.
    std::vector<Complex> y(2, {NAN, NAN});
    F06SAF('N', 2, 2, {1, 0}, a, 2, x, 1, {0, 0}, y.data(), 1);  // A x = (1+2i + 3i, -1i + 1+2i)
    EXPECT_EQ(y, (std::vector<Complex>{{1, 5}, {1, 1}}));
    F06SAF('T', 2, 2, {1, 0}, a, 2, x, 1, {0, 0}, y.data(), 1);  // A' x = (1+2i + 1, 3 + 1+2i)
    EXPECT_EQ(y, (std::vector<Complex>{{2, 2}, {4, 2}}));
    // Adding 2y, with y = (2+2i, 4+2i) from the previous call, gives (2 + 4+4i, -2+2i + 8+4i) =
    // (6+4i, 6+6i).
    F06SAF('c', 2, 2, {0, 1}, a, 2, x, 1, {2, 0}, y.data(), 1);  // 1i*A^H x + 2y
    // A^H x = (1-2i + (1i)(1i), 3 + (2+1i)(1i)) = (-2i, 2+2i); times 1i: (2, -2+2i).
    EXPECT_EQ(y, (std::vector<Complex>{{6, 4}, {6, 6}}));
}

// |a - b| for a residual check.
double distance(Complex a, Complex b) { return A02ABF(a.re - b.re, a.im - b.im); }

TEST(Level2Complex, TrsvSolvesAndRankOneConjugates) {
    // Upper triangular A = [2 1+1i; . 1i]; solve A x = b, A' x = b, A^H x = b and check residuals.
    const Complex a[] = {{2, 0}, {99, 99}, {1, 1}, {0, 1}};
    // a[1] = 99+99i lies in the lower triangle of the column-major upper matrix and must not
    // affect the solve.
    for (char t : {'N', 'T', 'C'})
        for (char d : {'N', 'U'}) {
            const Complex b0{1, 2}, b1{-3, 0.5};
            Complex x[] = {b0, b1};
            // The solve overwrites x in place with the solution.
            F06SJF('U', t, d, 2, a, 2, x, 1);
            // With DIAG = 'U' the residual uses ones on the diagonal, since the stored 2 and 1i
            // are not to be read.
            Complex A11 = d == 'N' ? Complex{2, 0} : Complex{1, 0}, A12{1, 1};
            Complex A22 = d == 'N' ? Complex{0, 1} : Complex{1, 0};
            // For 'C' every coefficient is conjugated before the residual is formed.
            if (t == 'C') A11 = conj(A11), A12 = conj(A12), A22 = conj(A22);
            Complex r0, r1;
            // For a transpose the off-diagonal A12 multiplies x[0] in the second row, instead of
            // x[1] in the first.
            if (t == 'N')
                r0 = A11 * x[0] + A12 * x[1], r1 = A22 * x[1];
            else
                r0 = A11 * x[0], r1 = A12 * x[0] + A22 * x[1];
            // The residual allows 1e-14 for rounding, unlike the bit-exact comparisons above.
            EXPECT_NEAR(distance(r0, b0), 0.0, 1e-14) << t << d;
            EXPECT_NEAR(distance(r1, b1), 0.0, 1e-14) << t << d;
        }
    const Complex x[] = {{1, 1}}, y[] = {{0, 2}};
    Complex ac[1] = {{0, 0}}, au[1] = {{0, 0}};
    F06SNF(1, 1, {1, 0}, x, 1, y, 1, ac, 1);  // (1+i)*conj(2i) = 2 - 2i
    F06SMF(1, 1, {1, 0}, x, 1, y, 1, au, 1);  // (1+i)*2i = -2 + 2i
    EXPECT_EQ(ac[0], (Complex{2, -2}));
    EXPECT_EQ(au[0], (Complex{-2, 2}));
}

}  // namespace
