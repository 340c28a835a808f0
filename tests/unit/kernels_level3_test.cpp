// SPDX-License-Identifier: BSD-3-Clause
// Level-3 kernels: argument checks, quick returns, exact zeros, the
// untouched triangle, and the fast real paths against the plain loops of
// kernels_reference.hpp, bit for bit.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "capture.hpp"
#include "kernels_reference.hpp"
#include "orven/kernels.hpp"

using namespace orven;

namespace {

// Each case names the routine and the argument position expected to be reported, and the first bad
// argument is the one reported: the first case has both TRANSA = 'x' and M = -1 and expects 1, not
// 3.
TEST(Level3, ArgumentChecksInOrder) {
    // Zero-filled buffers that are large enough for every shape below, so no case depends on
    // uninitialised memory.
    double a[64] = {}, b[64] = {}, c[64] = {};
    Complex za[32] = {}, zb[32] = {}, zc[32] = {};
    const Complex one{1, 0};
    // Traced leading-dimension rules: with TRANSA = 'T', A is K by M, so LDA = 4 < K = 5 gives 8;
    // TRANSB = 'C' with N = 2 needs LDB ≥ 2, so 1 gives 10; LDC = 0 fails even when M = 0, so the
    // bound is at least 1; for SYRK with 't', LDA must reach K = 4; for right-side TRSM, LDA must
    // reach N; and a DIAG of 'c' is rejected.
    const orven_test::IllegalArgumentCase cases[] = {
        {"F06YAF/DGEMM ", 1, [&] { F06YAF('x', 'N', -1, 1, 1, 1, a, 1, b, 1, 0, c, 1); }},
        {"F06YAF/DGEMM ", 2, [&] { F06YAF('n', 'x', 1, 1, 1, 1, a, 1, b, 1, 0, c, 1); }},
        {"F06YAF/DGEMM ", 3, [&] { F06YAF('n', 't', -1, 1, 1, 1, a, 1, b, 1, 0, c, 1); }},
        {"F06YAF/DGEMM ", 4, [&] { F06YAF('n', 't', 1, -1, 1, 1, a, 1, b, 1, 0, c, 1); }},
        {"F06YAF/DGEMM ", 5, [&] { F06YAF('n', 't', 1, 1, -1, 1, a, 1, b, 1, 0, c, 1); }},
        {"F06YAF/DGEMM ", 8, [&] { F06YAF('T', 'N', 3, 1, 5, 1, a, 4, b, 5, 0, c, 3); }},
        {"F06YAF/DGEMM ", 10, [&] { F06YAF('T', 'N', 3, 1, 5, 1, a, 5, b, 4, 0, c, 3); }},
        {"F06YAF/DGEMM ", 10, [&] { F06YAF('N', 'C', 3, 2, 5, 1, a, 3, b, 1, 0, c, 3); }},
        {"F06YAF/DGEMM ", 13, [&] { F06YAF('N', 'N', 3, 2, 5, 1, a, 3, b, 5, 0, c, 2); }},
        {"F06YAF/DGEMM ", 13, [&] { F06YAF('N', 'N', 0, 2, 0, 1, a, 1, b, 1, 0, c, 0); }},
        {"F06ZAF/ZGEMM ", 8, [&] { F06ZAF('C', 'N', 3, 1, 5, one, za, 3, zb, 5, one, zc, 3); }},
        {"F06ZAF/ZGEMM ", 13, [&] { F06ZAF('C', 'N', 3, 1, 5, one, za, 5, zb, 5, one, zc, 1); }},
        {"F06YJF/DTRSM ", 1, [&] { F06YJF('X', 'U', 'N', 'N', 1, 1, 1, a, 1, b, 1); }},
        {"F06YJF/DTRSM ", 2, [&] { F06YJF('l', 'X', 'N', 'N', 1, 1, 1, a, 1, b, 1); }},
        {"F06YJF/DTRSM ", 3, [&] { F06YJF('l', 'U', 'X', 'N', 1, 1, 1, a, 1, b, 1); }},
        {"F06YJF/DTRSM ", 4, [&] { F06YJF('l', 'U', 'N', 'X', 1, 1, 1, a, 1, b, 1); }},
        {"F06YJF/DTRSM ", 5, [&] { F06YJF('r', 'U', 'N', 'n', -1, 1, 1, a, 1, b, 1); }},
        {"F06YJF/DTRSM ", 6, [&] { F06YJF('r', 'U', 'N', 'n', 1, -1, 1, a, 1, b, 1); }},
        {"F06YJF/DTRSM ", 9, [&] { F06YJF('r', 'U', 'N', 'n', 4, 3, 1, a, 2, b, 4); }},
        {"F06YJF/DTRSM ", 9, [&] { F06YJF('L', 'U', 'N', 'n', 4, 3, 1, a, 3, b, 4); }},
        {"F06YJF/DTRSM ", 11, [&] { F06YJF('L', 'U', 'N', 'n', 0, 3, 1, a, 1, b, 0); }},
        {"F06ZJF/ZTRSM ", 4, [&] { F06ZJF('L', 'U', 'C', 'c', 1, 1, one, za, 1, zb, 1); }},
        {"F06ZJF/ZTRSM ", 11, [&] { F06ZJF('R', 'U', 'C', 'U', 3, 1, one, za, 1, zb, 2); }},
        {"F06YPF/DSYRK ", 1, [&] { F06YPF('x', 'N', 1, 1, 1, a, 1, 0, c, 1); }},
        {"F06YPF/DSYRK ", 2, [&] { F06YPF('u', 'x', 1, 1, 1, a, 1, 0, c, 1); }},
        {"F06YPF/DSYRK ", 3, [&] { F06YPF('u', 't', -1, 1, 1, a, 1, 0, c, 1); }},
        {"F06YPF/DSYRK ", 4, [&] { F06YPF('u', 't', 1, -1, 1, a, 1, 0, c, 1); }},
        {"F06YPF/DSYRK ", 7, [&] { F06YPF('u', 't', 3, 4, 1, a, 3, 0, c, 3); }},
        {"F06YPF/DSYRK ", 7, [&] { F06YPF('u', 'n', 3, 4, 1, a, 2, 0, c, 3); }},
        {"F06YPF/DSYRK ", 10, [&] { F06YPF('u', 'n', 3, 4, 1, a, 3, 0, c, 2); }},
    };
    // Runs every case and checks the routine and position it reports.
    orven_test::expect_illegal_arguments(cases);
    // Legal: TRANSA = "T", K = 5, LDA = 5.
    F06YAF('T', 'N', 3, 1, 5, 1, a, 5, b, 5, 0, c, 3);
}

TEST(Level3, QuickReturnsAndExactZeros) {
    // K = 0, BETA = 2 scales C and reads neither A nor B.
    double c[] = {1, 2, 3, 4};
    // Null A and B are passed because only the BETA scaling may touch memory here: {1,2,3,4} times
    // 2 gives {2,4,6,8}.
    F06YAF('N', 'T', 2, 2, 0, 1.0, nullptr, 2, nullptr, 2, 2.0, c, 2);
    EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{2, 4, 6, 8}));
    // With K = 0 and BETA = 1, nothing is computed and C keeps {2,4,6,8}.
    F06YAF('T', 'N', 2, 2, 0, 1.0, nullptr, 1, nullptr, 1, 1.0, c, 2);  // BETA = 1: nothing
    // ALPHA = 0 with BETA = 1 must also leave C alone and must not read A or B, even though K = 3.
    F06YAF('N', 'N', 2, 2, 3, 0.0, nullptr, 2, nullptr, 3, 1.0, c, 2);
    // c[3] still being 8 shows the ALPHA = 0 call changed nothing.
    EXPECT_EQ(c[3], 8.0);
    double cn[] = {NAN, INFINITY, 1, 2};
    // BETA = 0 must store zeros rather than multiply, since 0 times NaN or infinity would leave
    // NaN.
    F06YAF('N', 'N', 2, 2, 3, 0.0, nullptr, 2, nullptr, 3, 0.0, cn, 2);
    for (double v : cn) EXPECT_TRUE(ref::same(v, 0.0));
    // TRSM with ALPHA = 0: exact zeros, A not read (it may hold zero pivots).
    double b[] = {NAN, 1, 2, 3, INFINITY, 5};
    // B holds a NaN and an infinity, yet every entry must come out zero.
    F06YJF('L', 'U', 'N', 'N', 2, 3, 0.0, nullptr, 2, b, 2);
    for (double v : b) EXPECT_TRUE(ref::same(v, 0.0));
    // N = 0 returns at once, so neither null array is touched.
    F06YJF('R', 'L', 'T', 'N', 2, 0, 1.0, nullptr, 1, nullptr, 2);
    // SYRK: ALPHA = 0, BETA = 0 zeroes the triangle only.
    double s[] = {NAN, NAN, NAN, NAN};
    // In column-major order with LDC = 2, s[1] is the entry below the diagonal, so only s[0], s[2]
    // and s[3] belong to the upper triangle.
    F06YPF('U', 'N', 2, 5, 0.0, nullptr, 2, 0.0, s, 2);
    // The strictly lower entry s[1] must keep its NaN.
    EXPECT_TRUE(ref::same(s[0], 0.0) && std::isnan(s[1]) && ref::same(s[2], 0.0) && ref::same(s[3], 0.0));
    // Complex GEMM with ALPHA = 0, BETA = (0,0).
    std::vector<Complex> z = {{NAN, NAN}};
    // ALPHA and BETA both zero on a 1 by 1 C that starts as (NaN, NaN) with null A and B.
    F06ZAF('C', 'C', 1, 1, 4, {0, 0}, nullptr, 4, nullptr, 1, {0, 0}, z.data(), 1);
    // The result is compared bit for bit against (0, 0).
    EXPECT_TRUE(ref::same_bits(z, std::vector<Complex>{{0.0, 0.0}}));
}

TEST(Level3Complex, ConjugationAndSolve) {
    const Complex a[] = {{1, 2}}, b[] = {{3, 4}};  // 1 by 1
    Complex c[1];
    F06ZAF('T', 'N', 1, 1, 1, {1, 0}, a, 1, b, 1, {0, 0}, c, 1);  // (1+2i)(3+4i) = -5 + 10i
    EXPECT_EQ(c[0], (Complex{-5, 10}));
    F06ZAF('C', 'N', 1, 1, 1, {1, 0}, a, 1, b, 1, {0, 0}, c, 1);  // (1-2i)(3+4i) = 11 - 2i
    EXPECT_EQ(c[0], (Complex{11, -2}));
    // BETA = 1 adds this product to the 11 − 2i left in C, giving 22 + 0i.
    F06ZAF('N', 'C', 1, 1, 1, {1, 0}, a, 1, b, 1, {1, 0}, c, 1);  // + (1+2i)(3-4i) = 11 + 2i
    EXPECT_EQ(c[0], (Complex{22, 0}));
    // TRSM residual checks on a 2 by 2 lower triangle, all sides and ops.
    const Complex l[] = {{2, 1}, {1, -1}, {99, 99}, {0, 3}};  // L = [2+i 0; 1-i 3i]
    for (char side : {'L', 'R'})
        for (char t : {'N', 'T', 'C'}) {
            // Column-major, so X starts as [1, 2+2i; i, −1], matching B0 below.
            Complex x[] = {{1, 0}, {0, 1}, {2, 2}, {-1, 0}};  // 2 by 2 right-hand side
            const Complex alpha{0.5, 1};
            // l[2] is the entry above the diagonal, set to (99, 99); with UPLO = 'L' it must not
            // be read, or the residual would not vanish.
            F06ZJF(side, 'L', t, 'N', 2, 2, alpha, l, 2, x, 2);
            // Row-major copy of the lower triangle, with the unread entry as zero, used to rebuild
            // op(L).
            const Complex L[2][2] = {{{2, 1}, {0, 0}}, {{1, -1}, {0, 3}}};
            Complex op[2][2];
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    op[i][j] = t == 'N' ? L[i][j] : (t == 'T' ? L[j][i] : conj(L[j][i]));
            // Reorders the solved column-major x into row-major X[i][j].
            const Complex X[2][2] = {{x[0], x[2]}, {x[1], x[3]}};
            const Complex B0[2][2] = {{{1, 0}, {2, 2}}, {{0, 1}, {-1, 0}}};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    Complex r{0, 0};
                    // From the left the residual is op(L)·X, from the right X·op(L); either must
                    // equal ALPHA times the original right-hand side.
                    for (int k = 0; k < 2; ++k) r += side == 'L' ? op[i][k] * X[k][j] : X[i][k] * op[k][j];
                    const Complex e = r - alpha * B0[i][j];
                    // The residual passed through A02ABF must stay within 1e-14 of zero; SIDE, T,
                    // i and j name any entry that fails.
                    EXPECT_NEAR(A02ABF(e.re, e.im), 0.0, 1e-14) << side << t << i << j;
                }
        }
}

// ---------------------------------------------------------------- fast paths

// The real kernels on every instruction-set path and their complex twins,
// through the same tables.
void gemm(char ta, char tb, int m, int n, int k, double alpha, const double* a, int lda, const double* b,
          int ldb, double beta, double* c, int ldc) {
    // Overloads on the scalar type let the typed tests below call gemm and trsm with T, routing
    // double to F06YAF and F06YJF and Complex to F06ZAF and F06ZJF.
    F06YAF(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}
void gemm(char ta, char tb, int m, int n, int k, Complex alpha, const Complex* a, int lda, const Complex* b,
          int ldb, Complex beta, Complex* c, int ldc) {
    F06ZAF(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}
void trsm(char side, char uplo, char t, char diag, int m, int n, double alpha, const double* a, int lda,
          double* b, int ldb) {
    F06YJF(side, uplo, t, diag, m, n, alpha, a, lda, b, ldb);
}
void trsm(char side, char uplo, char t, char diag, int m, int n, Complex alpha, const Complex* a, int lda,
          Complex* b, int ldb) {
    F06ZJF(side, uplo, t, diag, m, n, alpha, a, lda, b, ldb);
}

template <class T>
class Level3RealAndComplex : public ::testing::Test {};
// Each TYPED_TEST below runs once for every type in orven_test::RealAndComplex.
TYPED_TEST_SUITE(Level3RealAndComplex, orven_test::RealAndComplex);

TYPED_TEST(Level3RealAndComplex, GemmMatchesReference) {
    using T = TypeParam;
    orven_test::on_every_isa([&] {
        // The seed is reset inside the lambda, so every pass of on_every_isa draws the same
        // sequence of data.
        unsigned seed = 1;
        const int dims[][3] = {{1, 1, 1},     {3, 2, 5},   {7, 9, 4},      {17, 5, 33}, {64, 64, 64},
                               {70, 67, 130}, {5, 130, 9}, {300, 20, 260}, {6, 530, 7}};
        // The lower-case 'c' and 'n' check that the kernel accepts either case, while the
        // reference gets upper case.
        for (bool specials : {false, true})
            for (char ta : {'N', 'T', 'c'})
                for (char tb : {'n', 't', 'C'})
                    for (auto& d : dims)
                        for (auto s : {std::pair{1.0, 0.0}, std::pair{-0.5, 1.0}, std::pair{2.0, 0.25},
                                       std::pair{-1.0, -1.0}}) {
                            const int m = d[0], n = d[1], k = d[2];
                            const char tau = char(std::toupper(ta)), tbu = char(std::toupper(tb));
                            // Leading dimensions are one, two and three beyond the least legal
                            // value; for TA = 'T' with m = 3 and k = 5, LDA = 6, so a kernel that
                            // used the row count as its stride would read the wrong entries.
                            const int lda = (tau == 'N' ? m : k) + 1, ldb = (tbu == 'N' ? k : n) + 2,
                                      ldc = m + 3;
                            const T alpha = ref::scalar<T>(s.first), beta = ref::scalar<T>(s.second);
                            // A has k columns of LDA entries when not transposed, and m columns
                            // otherwise.
                            auto a = ref::data<T>(std::size_t(lda) * (tau == 'N' ? k : m), ++seed, specials);
                            auto b = ref::data<T>(std::size_t(ldb) * (tbu == 'N' ? n : k), ++seed, specials);
                            for (std::size_t e = 3; e < b.size(); e += 11) b[e] = T{};  // skipped terms
                            auto c = ref::data<T>(std::size_t(ldc) * n, ++seed, specials);
                            // The reference updates want in place, starting from the same C the
                            // kernel gets.
                            auto want = c;
                            ref::gemm<T>(tau, tbu, m, n, k, alpha, {a.data(), lda}, {b.data(), ldb}, beta,
                                         {want.data(), ldc});
                            gemm(ta, tb, m, n, k, alpha, a.data(), lda, b.data(), ldb, beta, c.data(), ldc);
                            // The whole array, padding rows of C included, must match bit for bit;
                            // the first mismatch stops the test and prints the form and shape.
                            ASSERT_TRUE(ref::same_bits(c, want))
                                << ta << tb << " " << m << "x" << n << "x" << k << " specials=" << specials;
                        }
    });
}

TYPED_TEST(Level3RealAndComplex, TrsmMatchesReference) {
    using T = TypeParam;
    orven_test::on_every_isa([&] {
        unsigned seed = 500;
        // Filled into every entry of A the solve must not read, after the reference has run.
        const T nan = ref::nan_value<T>();
        for (bool specials : {false, true})
            for (char side : {'L', 'r'})
                for (char uplo : {'U', 'l'})
                    for (char t : {'N', 'T', 'C'})
                        for (char diag : {'N', 'U'})
                            for (auto d :
                                 {std::pair{1, 1}, std::pair{5, 3}, std::pair{33, 17}, std::pair{70, 65}})
                                for (double al : {1.0, -1.5, -1.0}) {
                                    const T alpha = ref::scalar<T>(al);
                                    // A has order m from the left and n from the right; side 'r'
                                    // with {5, 3} gives na = 3, LDA = 4 and LDB = 7.
                                    const int m = d.first, n = d.second, na = side == 'L' ? m : n;
                                    const int lda = na + 1, ldb = m + 2;
                                    auto a = ref::data<T>(std::size_t(lda) * na, ++seed, specials);
                                    for (std::size_t e = 1; e < a.size(); e += 9)
                                        a[e] = T{};  // skipped columns
                                    // Shifts each diagonal entry by 4, since with DIAG = 'N' the
                                    // solve divides by them.
                                    for (int j = 0; j < na; ++j)
                                        a[j + std::size_t(j) * lda] += orven::from_real<T>(4.0);
                                    auto b = ref::data<T>(std::size_t(ldb) * n, ++seed, specials);
                                    for (std::size_t e = 2; e < b.size(); e += 7)
                                        b[e] = T{};  // skipped steps
                                    auto want = b;
                                    // The reference runs on A before any NaN is written, taking
                                    // SIDE, UPLO and DIAG as booleans, so lower-case 'r' and 'l'
                                    // mean right and lower.
                                    ref::trsm<T>(side == 'L', uplo == 'U', t, diag == 'N', m, n, alpha,
                                                 {a.data(), lda}, {want.data(), ldb});
                                    // Overwrites the other triangle, and the diagonal when DIAG =
                                    // 'U', with NaN; a kernel that read any of them would spread
                                    // NaN into B and differ in bits.
                                    for (int j = 0; j < na; ++j)
                                        for (int i = 0; i < na; ++i)
                                            if ((uplo == 'U' ? i > j : i < j) || (i == j && diag == 'U'))
                                                a[i + std::size_t(j) * lda] = nan;
                                    // The kernel gets the mixed-case SIDE and UPLO exactly as
                                    // looped.
                                    trsm(side, uplo, t, diag, m, n, alpha, a.data(), lda, b.data(), ldb);
                                    ASSERT_TRUE(ref::same_bits(b, want))
                                        << side << uplo << t << diag << " " << m << "x" << n
                                        << " specials=" << specials;
                                }
    });
}

TEST(Level3Fast, SyrkMatchesReferenceAndKeepsOtherTriangle) {
    orven_test::on_every_isa([&] {
        unsigned seed = 900;
        for (bool specials : {false, true})
            for (char uplo : {'U', 'l'})
                for (char t : {'N', 't'})
                    for (auto d : {std::pair{1, 1}, std::pair{6, 3}, std::pair{33, 40}, std::pair{70, 9}})
                        for (double beta : {0.0, 1.0, -0.5}) {
                            const int n = d.first, k = d.second;
                            // A is n by k for 'N' and k by n otherwise; C gets one padding row.
                            const int lda = (t == 'N' ? n : k) + 1, ldc = n + 1;
                            auto a = ref::data(std::size_t(lda) * (t == 'N' ? k : n), ++seed, specials);
                            auto c = ref::data(std::size_t(ldc) * n, ++seed, specials);
                            auto want = c;
                            // The reference takes 't' as transposed through t != 'N', with ALPHA
                            // fixed at 1.25.
                            ref::syrk(uplo == 'U', t != 'N', n, k, 1.25, {a.data(), lda}, beta,
                                      {want.data(), ldc});
                            F06YPF(uplo, t, n, k, 1.25, a.data(), lda, beta, c.data(), ldc);
                            // All of C is compared, so the triangle outside UPLO and the padding
                            // rows must keep their exact bits.
                            ASSERT_TRUE(ref::same_bits(c, want)) << uplo << t << " n=" << n << " k=" << k;
                        }
    });
}

}  // namespace
