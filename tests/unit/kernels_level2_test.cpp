// Level-2 kernels: argument checks, quick returns and exact zeros, and the
// fast paths against the plain loops of kernels_reference.hpp, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "capture.hpp"
#include "kernels_reference.hpp"
#include "orven/kernels.hpp"

using namespace orven;
using orven_test::LineCapture;

namespace {

// Runs call, which must fail an argument check; returns the line written.
std::string failure_record(const std::function<void()>& call) {
    LineCapture cap;
    try {
        call();
    } catch (const HardFailure& e) {
        EXPECT_EQ(e.code(), -1);
        auto shown = cap.shown();
        return shown.empty() ? std::string() : shown[0];
    }
    ADD_FAILURE() << "no hard failure";
    return {};
}

std::string record(const char* text, int n) {
    char buf[100];
    std::snprintf(buf, sizeof buf, " ** On entry to %s parameter number %2d had an illegal value", text, n);
    return buf;
}

TEST(Level2, ArgumentChecksInOrder) {
    double a[16] = {}, x[4] = {}, y[4] = {};
    std::complex<double> one(1, 0);
    struct Case {
        const char* text;
        int arg;
        std::function<void()> call;
    };
    const Case cases[] = {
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
        {"F06SAF/ZGEMV ", 1, [&] { F06SAF('z', 1, 1, one, a, 1, x, 1, one, y, 1); }},
        {"F06SAF/ZGEMV ", 6, [&] { F06SAF('c', 2, 1, one, a, 1, x, 1, one, y, 1); }},
        {"F06SAF/ZGEMV ", 11, [&] { F06SAF('c', 2, 1, one, a, 2, x, 1, one, y, 0); }},
        {"F06SJF/ZTRSV ", 3, [&] { F06SJF('U', 'C', 'z', 1, a, 1, x, 1); }},
        {"F06SJF/ZTRSV ", 8, [&] { F06SJF('U', 'C', 'u', 1, a, 1, x, 0); }},
        {"F06SNF/ZGERC ", 9, [&] { F06SNF(2, 1, one, x, 1, y, 1, a, 1); }},
        {"F06SMF/ZGERU ", 5, [&] { F06SMF(2, 1, one, x, 0, y, 1, a, 1); }},
    };
    for (const Case& c : cases) EXPECT_EQ(failure_record(c.call), record(c.text, c.arg)) << c.text << c.arg;
}

TEST(Level2, QuickReturnsReadNothing) {
    double y[2] = {NAN, 5};
    // ALPHA = 0, BETA = 1: neither A nor x nor y is touched.
    F06PAF('N', 2, 2, 0.0, nullptr, 2, nullptr, 1, 1.0, y, 1);
    F06PCF('U', 2, 0.0, nullptr, 2, nullptr, 1, 1.0, y, 1);
    F06PAF('T', 0, 2, 1.0, nullptr, 1, nullptr, 1, 0.0, nullptr, 1);
    F06PMF(2, 2, 0.0, nullptr, 1, nullptr, 1, nullptr, 2);
    F06PRF('L', 2, 0.0, nullptr, 1, nullptr, 1, nullptr, 2);
    F06PJF('U', 'N', 'N', 0, nullptr, 1, nullptr, 1);
    F06SAF('N', 2, 2, {0, 0}, nullptr, 2, nullptr, 1, {1, 0}, y, 1);
    EXPECT_TRUE(std::isnan(y[0]));
    // ALPHA = 0, BETA = 0: exact zeros without reading A, x or the old y.
    F06PAF('T', 3, 2, 0.0, nullptr, 3, nullptr, 1, 0.0, y, 1);
    EXPECT_TRUE(ref::same(y[0], 0.0) && ref::same(y[1], 0.0));
    double z[4] = {NAN, INFINITY, NAN, -1};
    F06SAF('C', 3, 2, {0, 0}, nullptr, 3, nullptr, 1, {0, 0}, z, 1);
    for (double v : z) EXPECT_TRUE(ref::same(v, 0.0));
}

TEST(Level2, BetaZeroDropsNaNsInY) {
    const double a[] = {1, 2, 3, 4};  // 2 by 2
    const double x[] = {1, 1};
    double y[] = {NAN, NAN};
    DGEMV('N', 2, 2, 2.0, a, 2, x, 1, 0.0, y, 1);
    EXPECT_EQ(y[0], 8.0);
    EXPECT_EQ(y[1], 12.0);
    // An x(j) = 0 column is skipped, so an infinity in it does not make NaN.
    const double b[] = {INFINITY, 1, 2, 3};
    const double x0[] = {0, 1};
    DGEMV('n', 2, 2, 1.0, b, 2, x0, 1, 0.0, y, 1);
    EXPECT_EQ(y[0], 2.0);
    EXPECT_EQ(y[1], 3.0);
}

// ---------------------------------------------------------------- fast paths

const int kSizes[] = {0, 1, 2, 3, 5, 8, 13, 31, 64, 67};
const int kIncs[] = {1, 2, -1, -3};
const double kScalars[][2] = {{1.0, 0.0}, {-0.75, 1.0}, {1.5, 0.5}, {0.0, 2.0}};

std::vector<double> vec_for(int n, int inc, unsigned seed, bool specials) {
    return ref::data(std::size_t(1 + (n > 0 ? (n - 1) * std::abs(inc) : 0)), seed, specials);
}

TEST(Level2Fast, GemvMatchesReference) {
    orven_test::on_every_isa([&] {
    unsigned seed = 1;
    for (bool specials : {false, true})
        for (char t : {'N', 't', 'c'})
            for (int m : kSizes)
                for (int n : {0, 1, 4, 7, 9, 33, 70}) {
                    const bool tr = t != 'N';
                    const int lenx = tr ? m : n, leny = tr ? n : m;
                    const int lda = m + 3;
                    auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                    for (int incx : kIncs)
                        for (int incy : {1, -2})
                            for (auto& s : kScalars) {
                                auto x = vec_for(lenx, incx, ++seed, specials);
                                auto y = vec_for(leny, incy, ++seed, specials);
                                auto want = y;
                                if (m > 0 && n > 0 && !(s[0] == 0.0 && s[1] == 1.0) ) {
                                    if (s[0] == 0.0) {
                                        for (int i = 1; i <= leny; ++i) {
                                            double& e = want[ref::pos(leny, incy, i)];
                                            e = s[1] == 0.0 ? 0.0 : (s[1] == 1.0 ? e : s[1] * e);
                                        }
                                    } else {
                                        ref::gemv(tr, m, n, s[0], {a.data(), lda}, {x.data(), lenx, incx}, s[1],
                                                  {want.data(), leny, incy});
                                    }
                                }
                                F06PAF(t, m, n, s[0], a.data(), lda, x.data(), incx, s[1], y.data(), incy);
                                ASSERT_TRUE(ref::same_bits(y, want))
                                    << t << " m=" << m << " n=" << n << " incx=" << incx << " incy=" << incy
                                    << " alpha=" << s[0] << " beta=" << s[1] << " specials=" << specials;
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
                            if (s[0] == 0.0) continue;
                            const int lda = n + 2;
                            auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                            auto x = vec_for(n, incx, ++seed, specials);
                            auto y = vec_for(n, incy, ++seed, specials);
                            auto want = y;
                            if (n > 0)
                                ref::symv(uplo == 'U', n, s[0], {a.data(), lda}, {x.data(), n, incx}, s[1],
                                          {want.data(), n, incy});
                            F06PCF(uplo, n, s[0], a.data(), lda, x.data(), incx, s[1], y.data(), incy);
                            ASSERT_TRUE(ref::same_bits(y, want)) << uplo << " n=" << n << " incx=" << incx
                                                                 << " incy=" << incy << " specials=" << specials;
                        }
    });
}

// The symmetric product has an AVX-512 path besides the AVX2 one: every
// path on orders with several full blocks of 16 columns, a last partial
// block, row remainders and (above 300) the prefetching variant.
TEST(Level2Fast, SymvWidePathsMatchReference) {
    unsigned seed = 150;
    orven_test::on_every_isa([&] {
        for (bool specials : {false, true})
            for (char uplo : {'u', 'L'})
                for (int n : {16, 17, 40, 100, 333})
                    for (int incx : {1, -2})
                        for (int incy : {1, -3}) {
                            const double alpha = -0.75, beta = specials ? 0.5 : 1.0;
                            const int lda = n + (n % 2);
                            auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                            auto x = vec_for(n, incx, ++seed, specials);
                            auto y = vec_for(n, incy, ++seed, specials);
                            auto want = y;
                            ref::symv(uplo == 'u', n, alpha, {a.data(), lda}, {x.data(), n, incx}, beta,
                                      {want.data(), n, incy});
                            F06PCF(uplo, n, alpha, a.data(), lda, x.data(), incx, beta, y.data(), incy);
                            ASSERT_TRUE(ref::same_bits(y, want)) << uplo << " n=" << n << " incx=" << incx
                                                                 << " incy=" << incy << " specials=" << specials;
                        }
    });
}

TEST(Level2Fast, TrsvMatchesReference) {
    orven_test::on_every_isa([&] {
    unsigned seed = 200;
    for (bool specials : {false, true})
        for (char uplo : {'U', 'L'})
            for (char t : {'N', 'T', 'c'})
                for (char diag : {'N', 'u'})
                    for (int n : kSizes)
                        for (int incx : kIncs) {
                            const int lda = n + 1;
                            auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                            for (int j = 0; j < n; ++j) a[j + std::size_t(j) * lda] += 4.0;  // well conditioned
                            auto x = vec_for(n, incx, ++seed, specials);
                            auto want = x;
                            if (n > 0)
                                ref::trsv(uplo == 'U', t != 'N', diag == 'N', n, {a.data(), lda},
                                          {want.data(), n, incx});
                            // The unused triangle (and a unit diagonal) is never read.
                            for (int j = 0; j < n; ++j)
                                for (int i = 0; i < n; ++i)
                                    if ((uplo == 'U' ? i > j : i < j) || (i == j && diag == 'u'))
                                        a[i + std::size_t(j) * lda] = NAN;
                            F06PJF(uplo, t, diag, n, a.data(), lda, x.data(), incx);
                            ASSERT_TRUE(ref::same_bits(x, want)) << uplo << t << diag << " n=" << n
                                                                 << " incx=" << incx << " specials=" << specials;
                        }
    });
}

TEST(Level2Fast, RankUpdatesMatchReference) {
    orven_test::on_every_isa([&] {
    unsigned seed = 300;
    for (bool specials : {false, true})
        for (int m : kSizes)
            for (int n : {0, 1, 3, 8, 33})
                for (int incx : kIncs)
                    for (int incy : {1, -2})
                        for (double alpha : {1.0, -0.5, 0.0}) {
                            const int lda = m + 1;
                            auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                            auto x = vec_for(m, incx, ++seed, specials);
                            auto y = vec_for(n, incy, ++seed, specials);
                            auto want = a;
                            if (alpha != 0.0)
                                ref::ger(m, n, alpha, {x.data(), m, incx}, {y.data(), n, incy}, {want.data(), lda});
                            F06PMF(m, n, alpha, x.data(), incx, y.data(), incy, a.data(), lda);
                            ASSERT_TRUE(ref::same_bits(a, want)) << "ger m=" << m << " n=" << n;
                        }
    for (bool specials : {false, true})
        for (char uplo : {'u', 'L'})
            for (int n : kSizes)
                for (int incx : kIncs)
                    for (int incy : {1, -2}) {
                        const int lda = n + 2;
                        auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                        auto x = vec_for(n, incx, ++seed, specials);
                        auto y = vec_for(n, incy, ++seed, specials);
                        auto want = a;
                        ref::syr2(uplo == 'u', n, 0.75, {x.data(), n, incx}, {y.data(), n, incy}, {want.data(), lda});
                        F06PRF(uplo, n, 0.75, x.data(), incx, y.data(), incy, a.data(), lda);
                        ASSERT_TRUE(ref::same_bits(a, want)) << "syr2 " << uplo << " n=" << n;
                    }
    });
}

// ---------------------------------------------------------------- complex

using C = std::complex<double>;

TEST(Level2Complex, GemvTransposeAndConjugate) {
    // A = [1+2i 3; -1i 2-1i] (2 by 2), x = (1, 1i).
    const double a[] = {1, 2, 0, -1, 3, 0, 2, -1};
    const double x[] = {1, 0, 0, 1};
    double y[4] = {NAN, NAN, NAN, NAN};
    F06SAF('N', 2, 2, {1, 0}, a, 2, x, 1, {0, 0}, y, 1);  // A x = (1+2i + 3i, -1i + 1+2i)
    EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{1, 5, 1, 1}));
    F06SAF('T', 2, 2, {1, 0}, a, 2, x, 1, {0, 0}, y, 1);  // A' x = (1+2i + 1, 3 + 1+2i)
    EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{2, 2, 4, 2}));
    F06SAF('c', 2, 2, {0, 1}, a, 2, x, 1, {2, 0}, y, 1);  // 1i*A^H x + 2y
    // A^H x = (1-2i + (1i)(1i), 3 + (2+1i)(1i)) = (-2i, 2+2i); times 1i: (2, -2+2i).
    EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{6, 4, 6, 6}));
}

TEST(Level2Complex, TrsvSolvesAndRankOneConjugates) {
    // Upper triangular A = [2 1+1i; . 1i]; solve A x = b, A' x = b, A^H x = b and check residuals.
    const double a[] = {2, 0, 99, 99, 1, 1, 0, 1};
    for (char t : {'N', 'T', 'C'})
        for (char d : {'N', 'U'}) {
            const C b0(1, 2), b1(-3, 0.5);
            double x[] = {b0.real(), b0.imag(), b1.real(), b1.imag()};
            F06SJF('U', t, d, 2, a, 2, x, 1);
            C A11 = d == 'N' ? C(2, 0) : C(1, 0), A12(1, 1), A22 = d == 'N' ? C(0, 1) : C(1, 0);
            if (t == 'C') A11 = std::conj(A11), A12 = std::conj(A12), A22 = std::conj(A22);
            const C x0(x[0], x[1]), x1(x[2], x[3]);
            C r0, r1;
            if (t == 'N') r0 = A11 * x0 + A12 * x1, r1 = A22 * x1;
            else r0 = A11 * x0, r1 = A12 * x0 + A22 * x1;
            EXPECT_NEAR(std::abs(r0 - b0), 0.0, 1e-14) << t << d;
            EXPECT_NEAR(std::abs(r1 - b1), 0.0, 1e-14) << t << d;
        }
    const double x[] = {1, 1}, y[] = {0, 2};
    double ac[2] = {0, 0}, au[2] = {0, 0};
    F06SNF(1, 1, {1, 0}, x, 1, y, 1, ac, 1);  // (1+i)*conj(2i) = 2 - 2i
    F06SMF(1, 1, {1, 0}, x, 1, y, 1, au, 1);  // (1+i)*2i = -2 + 2i
    EXPECT_EQ(ac[0], 2.0);
    EXPECT_EQ(ac[1], -2.0);
    EXPECT_EQ(au[0], -2.0);
    EXPECT_EQ(au[1], 2.0);
}

}  // namespace
