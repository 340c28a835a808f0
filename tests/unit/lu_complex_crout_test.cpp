// SPDX-License-Identifier: BSD-3-Clause
// Complex Crout LU with scaled pivoting: F07ARG, F07ARH, F07ARJ, F07ASG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lu_testing.hpp"
#include "orven/lu.hpp"
#include "orven/detail/blocksize.hpp"
#include "orven/detail/lu.hpp"

using namespace orven;
using namespace lu_test;
using orven_test::Rng;

namespace {

// A complex m by n matrix inside an array with leading dimension ld >= m,
// 1-based; the rows beyond m hold a sentinel.
struct ZMatrix {
    int m, n, ld;
    std::vector<Complex> v;
    static constexpr Complex kPad{-777.25, 3.5};
    ZMatrix(int rows, int cols, int lead)
        : m(rows), n(cols), ld(lead), v(std::size_t(lead) * std::max(cols, 1), kPad) {
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= m; ++i) (*this)(i, j) = Complex{};
    }
    Complex& operator()(int i, int j) { return v[std::size_t(i - 1) + std::size_t(j - 1) * ld]; }
    Complex operator()(int i, int j) const { return v[std::size_t(i - 1) + std::size_t(j - 1) * ld]; }
    Complex* data() { return v.data(); }
    bool padding_intact() const {
        for (int j = 1; j <= n; ++j)
            for (int i = m + 1; i <= ld; ++i)
                if ((*this)(i, j) != kPad) return false;
        return true;
    }
};

ZMatrix random_zmatrix(int m, int n, int ld, std::uint64_t seed) {
    ZMatrix a(m, n, ld);
    Rng g(seed);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= m; ++i) a(i, j) = Complex{g.next(), g.next()};
    return a;
}

// Exact zeros in every seventh element of column 3 onwards (a zero real or
// imaginary part alone in some others), one infinity and one NaN late in
// the matrix.
void sprinkle_specials(ZMatrix& a) {
    for (int j = 3; j <= a.n; ++j)
        for (int i = 1 + j % 7; i <= a.m; i += 7) a(i, j) = Complex{};
    for (int j = 2; j <= a.n; j += 5) a(1 + j % a.m, j).im = 0.0;
    a(a.m - 2, a.n - 1) = Complex{HUGE_VAL, 1.0};
    a(a.m - 1, a.n - 3) = Complex{0.5, std::nan("")};
}

double abs1(Complex z) { return std::fabs(z.re) + std::fabs(z.im); }

// ---------------------------------------------------------------- reference
// Column-by-column complex Crout steps written out with plain loops in the
// order of the description: the library must agree with them bit for bit.

double ref_modulus(Complex z) {
    double a = std::fabs(z.re), b = std::fabs(z.im);
    if (b > a) std::swap(a, b);
    if (b == 0.0) return a;
    return a * std::sqrt(1.0 + (b / a) * (b / a));
}

std::vector<double> ref_row_scales(const ZMatrix& A) {
    std::vector<double> r(A.m, 0.0);
    for (int j = 1; j <= A.n; ++j)
        for (int i = 1; i <= A.m; ++i) r[i - 1] += A(i, j).re * A(i, j).re + A(i, j).im * A(i, j).im;
    for (double& x : r) x = 1.0 / std::sqrt(x);
    return r;
}

int ref_crout(ZMatrix& A, std::vector<double>& rpiv) {
    const int mn = std::min(A.m, A.n);
    for (int j = 1; j <= mn; ++j) {
        double best = 0.0;
        int p = j;
        for (int i = j; i <= A.m; ++i) {
            const double v = ref_modulus(A(i, j)) * rpiv[i - 1];
            if (v > best) best = v, p = i;
        }
        rpiv[p - 1] = rpiv[j - 1];
        rpiv[j - 1] = p;
        if (best == 0.0) return j;
        if (p != j)
            for (int c = 1; c <= A.n; ++c) std::swap(A(j, c), A(p, c));
        const Complex r = Complex{1.0, 0.0} / A(j, j);
        for (int c = j + 1; c <= A.n; ++c) A(j, c) = r * A(j, c);
        if (j == mn) continue;
        for (int c = j + 1; c <= A.n; ++c) {
            if (A(j, c) == Complex{}) continue;
            const Complex t = Complex{-1.0, 0.0} * A(j, c);
            for (int i = j + 1; i <= A.m; ++i) A(i, c) = A(i, c) + A(i, j) * t;
        }
    }
    return 0;
}

std::vector<int> pivots_of(const std::vector<double>& rpiv, int k) {
    std::vector<int> p;
    for (int i = 0; i < k; ++i) p.push_back(int(std::lround(rpiv[i])));
    return p;
}

// ||P*A - L*U||_1 / (max(m, n) * eps * ||A||_1) with |re| + |im| for the
// size of an element; L with its diagonal, U unit.
double crout_residual(const ZMatrix& A, const ZMatrix& F, const std::vector<int>& piv) {
    ZMatrix pa = A;
    const int mn = std::min(A.m, A.n);
    for (int i = 1; i <= mn; ++i)
        if (piv[i - 1] != i)
            for (int c = 1; c <= A.n; ++c) std::swap(pa(i, c), pa(piv[i - 1], c));
    double dn = 0.0, an = 0.0;
    for (int j = 1; j <= A.n; ++j) {
        double ds = 0.0, as = 0.0;
        for (int i = 1; i <= A.m; ++i) {
            Complex s{};
            for (int k = 1; k <= std::min({i, j, mn}); ++k)
                s += F(i, k) * (k == j ? Complex{1.0, 0.0} : F(k, j));
            ds += abs1(pa(i, j) - s);
            as += abs1(A(i, j));
        }
        dn = std::max(dn, ds);
        an = std::max(an, as);
    }
    return dn / (std::max(A.m, A.n) * eps() * an);
}

struct Shape {
    int m, n, lda;
};

// ---------------------------------------------------------------- F07ARH

// Panel-by-panel elimination of a large matrix gives the factors, the pivot
// and scale entries and INFO of plain Crout steps, bit for bit, on every
// instruction-set path; with zeros, an infinity and a NaN too.
TEST(F07ARH, MatchesCroutStepsBitForBit) {
    orven_test::on_every_isa([&] {
        const Shape shapes[] = {{4, 4, 4},      {7, 3, 9},     {3, 7, 3},      {9, 9, 9},
                                {20, 20, 21},   {60, 17, 60},  {49, 49, 49},   {130, 130, 133},
                                {150, 70, 150}, {70, 150, 75}, {200, 200, 200}};
        for (const Shape& s : shapes) {
            for (bool specials : {false, true}) {
                if (specials && (s.m < 4 || s.n < 4)) continue;
                ZMatrix a = random_zmatrix(s.m, s.n, s.lda, 40 + s.m + 3 * s.n);
                std::vector<double> rpiv = ref_row_scales(a);
                if (specials) sprinkle_specials(a);
                ZMatrix ref = a;
                std::vector<double> rref = rpiv;
                const int info_ref = ref_crout(ref, rref);
                int info = -1;
                F07ARH(s.m, s.n, a.data(), s.lda, rpiv.data(), info);
                EXPECT_EQ(info, info_ref);
                if (!specials) {
                    EXPECT_EQ(info, 0);
                }
                EXPECT_TRUE(same_bits(a.v, ref.v)) << s.m << "x" << s.n << (specials ? " with specials" : "");
                EXPECT_TRUE(same_bits(rpiv, rref));
                EXPECT_TRUE(a.padding_intact());
            }
        }
    });
}

// A step whose candidates are all exactly zero, in the middle of a panel
// or sub-panel, stops the elimination; the matrix and RPIV are left
// exactly as the plain steps leave them.
TEST(F07ARH, ZeroColumnStopsWhereThePlainStepsStop) {
    for (int n : {8, 30, 150}) {
        const int k = n == 8 ? 5 : n == 30 ? 21 : 70;
        ZMatrix a = random_zmatrix(n, n, n, 77);
        for (int i = 1; i <= n; ++i) a(i, k) = Complex{};
        std::vector<double> rpiv = ref_row_scales(a);
        ZMatrix ref = a;
        std::vector<double> rref = rpiv;
        EXPECT_EQ(ref_crout(ref, rref), k);
        int info = 0;
        F07ARH(n, n, a.data(), n, rpiv.data(), info);
        EXPECT_EQ(info, k);
        EXPECT_TRUE(same_bits(a.v, ref.v));
        EXPECT_TRUE(same_bits(rpiv, rref));
    }
}

// The complex steps are the real ones on a matrix with zero imaginary
// parts: the same pivots and, in the real parts, the same factors to the
// last bit (panels included).
TEST(F07ARH, RealMatrixGivesTheRealFactors) {
    for (int n : {9, 120}) {
        Matrix r = random_matrix(n, n, n, 5 + n);
        ZMatrix z(n, n, n);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) z(i, j) = Complex{r(i, j), 0.0};
        std::vector<double> rp = lu_test::ref_row_scales(r), zp = rp;
        int rinfo = -1, zinfo = -1;
        F07ADH(n, n, r.data(), n, rp.data(), rinfo);
        F07ARH(n, n, z.data(), n, zp.data(), zinfo);
        ASSERT_EQ(rinfo, 0);
        ASSERT_EQ(zinfo, 0);
        EXPECT_TRUE(same_bits(zp, rp));
        std::vector<double> re;
        for (const Complex& c : z.v) re.push_back(c.re);
        EXPECT_TRUE(same_bits(re, r.v)) << n;
    }
}

// ---------------------------------------------------------------- F07ARG

TEST(F07ARG, SmallCases) {
    double rpiv[3];
    int info = -1;
    // 1 by 1: (0, 2) is its own factor; (0, 0) is a zero row.
    Complex one{0.0, 2.0};
    F07ARG(1, 1, &one, 1, rpiv, info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(one, (Complex{0.0, 2.0}));
    EXPECT_EQ(rpiv[0], 1.0);
    Complex zero{};
    F07ARG(1, 1, &zero, 1, rpiv, info);
    EXPECT_EQ(info, 1);

    // Rows ((3,4), (0,0)) and ((1,0), (1,0)): relative sizes 5/5 and
    // 1/sqrt(2), so row 1 stays the pivot row.
    Complex a[4] = {{3, 4}, {1, 0}, {0, 0}, {1, 0}};
    F07ARG(2, 2, a, 2, rpiv, info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(rpiv[0], 1.0);
    EXPECT_EQ(rpiv[1], 2.0);
    EXPECT_EQ(a[0], (Complex{3, 4}));  // L(1,1)
    EXPECT_EQ(a[3], (Complex{1, 0}));  // L(2,2) = 1 - 1*U(1,2), U(1,2) = 0

    // A zero row: INFO names it and A is untouched.
    Complex z[4] = {{1, 1}, {0, 0}, {2, 0}, {0, 0}};
    const std::vector<Complex> before(z, z + 4);
    F07ARG(2, 2, z, 2, rpiv, info);
    EXPECT_EQ(info, 2);
    EXPECT_TRUE(same_bits(std::vector<Complex>(z, z + 4), before));

    // [[1, 2], [1, 2]]: the second pivot is exactly zero.
    Complex s[4] = {{1, 0}, {1, 0}, {2, 0}, {2, 0}};
    F07ARG(2, 2, s, 2, rpiv, info);
    EXPECT_EQ(info, 2);

    // Pivots tiny relative to their rows are accepted: no threshold.  The
    // real factorization refuses the same matrix.
    Complex t[4] = {{1, 0}, {1, 0}, {1, 1e-300}, {1, 0}};
    F07ARG(2, 2, t, 2, rpiv, info);
    EXPECT_EQ(info, 0);
    double tr[4] = {1, 1, 1, 1 + 1e-15};
    F07ADG(2, 2, tr, 2, rpiv, info);
    EXPECT_EQ(info, 2);

    F07ARG(0, 4, nullptr, 1, nullptr, info);
    EXPECT_EQ(info, 0);
}

// Scaled residual of the factors; the blocked driver (block size 2 or more)
// solves for the block row of U by division where the steps multiply by a
// reciprocal: the same pivots, factors equal to rounding.
TEST(F07ARG, ScaledResidualAndBlockedAgreement) {
    const Shape shapes[] = {{30, 30, 30}, {120, 120, 121}, {90, 50, 92}, {50, 90, 50}};
    for (const Shape& s : shapes) {
        const ZMatrix orig = random_zmatrix(s.m, s.n, s.lda, 100 + s.m + s.n);
        ZMatrix a = orig;
        std::vector<double> rpa(s.m);
        int info = -1;
        F07ARG(s.m, s.n, a.data(), s.lda, rpa.data(), info);
        ASSERT_EQ(info, 0);
        const int mn = std::min(s.m, s.n);
        const std::vector<int> pa = pivots_of(rpa, mn);
        EXPECT_LT(crout_residual(orig, a, pa), 30.0) << s.m << "x" << s.n;
        for (int nb : {2, 16, 64, 400}) {
            ZMatrix b = orig;
            std::vector<double> rpb(s.m);
            {
                BlockSize guard("F07ARG", nb);
                F07ARG(s.m, s.n, b.data(), s.lda, rpb.data(), info);
            }
            ASSERT_EQ(info, 0);
            EXPECT_EQ(pivots_of(rpb, mn), pa) << "nb " << nb;
            double diff = 0.0, size = 0.0;
            for (int j = 1; j <= s.n; ++j)
                for (int i = 1; i <= s.m; ++i) {
                    diff = std::max(diff, abs1(a(i, j) - b(i, j)));
                    size = std::max(size, abs1(a(i, j)));
                }
            EXPECT_LT(diff, 1000 * eps() * size) << "nb " << nb;
            EXPECT_TRUE(b.padding_intact());
        }
    }
    int nb = 0;
    F07ZAZ(1, "F07ARG", nb, 0);
    EXPECT_EQ(nb, 1);
}

// ---------------------------------------------------------------- F07ASG

// op(A)*x for op = "N", "T" or "C".
ZMatrix apply(const ZMatrix& A, char trans, const ZMatrix& x) {
    const int n = A.n;
    ZMatrix y(n, x.n, n);
    for (int c = 1; c <= x.n; ++c)
        for (int i = 1; i <= n; ++i) {
            Complex s{};
            for (int k = 1; k <= n; ++k) {
                const Complex e = trans == 'N' ? A(i, k) : trans == 'T' ? A(k, i) : conj(A(k, i));
                s += e * x(k, c);
            }
            y(i, c) = s;
        }
    return y;
}

// Solves with each letter: small scaled residuals, and a column solved
// alone equal to the same column solved twice over.
TEST(F07ASG, SolvesWithEachLetter) {
    const int n = 100;
    const ZMatrix A = random_zmatrix(n, n, n + 1, 61);
    ZMatrix f = A;
    std::vector<double> rpiv(n);
    int info = -1;
    F07ARG(n, n, f.data(), f.ld, rpiv.data(), info);
    ASSERT_EQ(info, 0);
    const ZMatrix b = random_zmatrix(n, 1, n + 4, 62);
    double anorm = 0.0;
    for (int j = 1; j <= n; ++j) {
        double s = 0.0;
        for (int i = 1; i <= n; ++i) s += abs1(A(i, j));
        anorm = std::max(anorm, s);
    }
    for (char trans : {'N', 'T', 'C', 'c'}) {
        ZMatrix one = b;
        ZMatrix two(n, 2, n + 4);
        for (int i = 1; i <= n; ++i) two(i, 1) = two(i, 2) = b(i, 1);
        F07ASG(trans, n, 1, f.data(), f.ld, rpiv.data(), one.data(), one.ld, info);
        EXPECT_EQ(info, 0);
        F07ASG(trans, n, 2, f.data(), f.ld, rpiv.data(), two.data(), two.ld, info);
        const ZMatrix ax = apply(A, trans == 'c' ? 'C' : trans, one);
        double r = 0.0, xn = 0.0;
        for (int i = 1; i <= n; ++i) {
            r += abs1(ax(i, 1) - b(i, 1));
            xn += abs1(one(i, 1));
            EXPECT_EQ(two(i, 1), one(i, 1)) << trans << " row " << i;
            EXPECT_EQ(two(i, 2), one(i, 1)) << trans << " row " << i;
        }
        EXPECT_LT(r / (n * eps() * anorm * xn), 30.0) << trans;
        EXPECT_TRUE(two.padding_intact());
    }
}

// With a Hermitian positive-definite matrix "C" solves the same system as
// "N" (up to rounding), "T" another one.
TEST(F07ASG, ConjugateTransposeOfAHermitianMatrix) {
    const int n = 12;
    const ZMatrix g = random_zmatrix(n, n, n, 9);
    ZMatrix h(n, n, n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            Complex s = i == j ? Complex{double(n), 0.0} : Complex{};
            for (int k = 1; k <= n; ++k) s += g(i, k) * conj(g(j, k));
            h(i, j) = s;
        }
    for (int i = 1; i <= n; ++i) h(i, i).im = 0.0;
    ZMatrix f = h;
    std::vector<double> rpiv(n);
    int info = -1;
    F07ARG(n, n, f.data(), n, rpiv.data(), info);
    ASSERT_EQ(info, 0);
    const ZMatrix b = random_zmatrix(n, 1, n, 10);
    ZMatrix xn = b, xc = b, xt = b;
    F07ASG('N', n, 1, f.data(), n, rpiv.data(), xn.data(), n, info);
    F07ASG('C', n, 1, f.data(), n, rpiv.data(), xc.data(), n, info);
    F07ASG('T', n, 1, f.data(), n, rpiv.data(), xt.data(), n, info);
    double dc = 0.0, dt = 0.0, size = 0.0;
    for (int i = 1; i <= n; ++i) {
        dc = std::max(dc, abs1(xc(i, 1) - xn(i, 1)));
        dt = std::max(dt, abs1(xt(i, 1) - xn(i, 1)));
        size = std::max(size, abs1(xn(i, 1)));
    }
    EXPECT_LT(dc, 100 * eps() * size);
    EXPECT_GT(dt, 1e-6 * size);
}

// ---------------------------------------------------------------- F07ARJ

TEST(F07ARJ, RealPivotsInterchangeAndUndo) {
    ZMatrix a = random_zmatrix(5, 70, 5, 3);  // more columns than one chunk
    const ZMatrix orig = a;
    const double rpiv[3] = {4.0, 2.0, 5.0};
    F07ARJ(70, a.data(), 5, 1, 3, rpiv, 1);
    const int order[5] = {4, 2, 5, 1, 3};
    for (int c : {1, 70})
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(a(i, c), orig(order[i - 1], c));
    F07ARJ(70, a.data(), 5, 1, 3, rpiv, -1);
    EXPECT_TRUE(same_bits(a.v, orig.v));
}

// ---------------------------------------------------------------- arguments

TEST(LuComplexCroutArguments, IllegalValuesAreReportedByNumber) {
    Complex a[16] = {}, b[4] = {};
    double rp[4] = {1, 2, 3, 4};
    int info = 0;
    expect_illegal("F07ARG       ", 1, info, [&] { F07ARG(-2, 1, a, 1, rp, info); });
    expect_illegal("F07ARG       ", 2, info, [&] { F07ARG(1, -2, a, 1, rp, info); });
    expect_illegal("F07ARG       ", 4, info, [&] { F07ARG(2, 2, a, 1, rp, info); });
    expect_illegal("F07ARH       ", 1, info, [&] { F07ARH(-1, 1, a, 1, rp, info); });
    expect_illegal("F07ARH       ", 2, info, [&] { F07ARH(1, -1, a, 1, rp, info); });
    expect_illegal("F07ARH       ", 4, info, [&] { F07ARH(3, 1, a, 2, rp, info); });
    expect_illegal("F07ASG       ", 1, info, [&] { F07ASG('Q', 2, 1, a, 2, rp, b, 2, info); });
    expect_illegal("F07ASG       ", 2, info, [&] { F07ASG('C', -1, 1, a, 2, rp, b, 2, info); });
    expect_illegal("F07ASG       ", 3, info, [&] { F07ASG('T', 2, -1, a, 2, rp, b, 2, info); });
    expect_illegal("F07ASG       ", 5, info, [&] { F07ASG('N', 2, 1, a, 1, rp, b, 2, info); });
    expect_illegal("F07ASG       ", 8, info, [&] { F07ASG('N', 2, 1, a, 2, rp, b, 1, info); });
    // Pivots that do not round to a row of B.
    for (double bad : {0.4, 4.6, -1.0, std::nan("")}) {
        double r[4] = {1, 2, bad, 4};
        expect_illegal("F07ASG       ", 6, info, [&] { F07ASG('N', 4, 1, a, 4, r, b, 4, info); });
    }
}

}  // namespace
