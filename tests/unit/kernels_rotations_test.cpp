// SPDX-License-Identifier: BSD-3-Clause
// Plane rotation generators and rotation sequences.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "orven/rotations.hpp"
#include "orven/services.hpp"
#include "test_support.hpp"

using namespace orven;
using cplx = std::complex<double>;

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

char up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The library's complex numbers and the std::complex of the checks.
cplx of(Complex z) { return {z.re, z.im}; }
Complex to(cplx z) { return {z.real(), z.imag()}; }

// ---------------------------------------------------------------- generators

TEST(F06BLF, SafeQuotient) {
    const double big = 1.0 / X02AMF();
    int ovfl = -1;
    EXPECT_EQ(F06BLF(1, 0, ovfl), big);
    EXPECT_EQ(ovfl, 1);
    EXPECT_EQ(F06BLF(-1, 0, ovfl), -big);
    EXPECT_EQ(ovfl, 1);
    EXPECT_EQ(F06BLF(0, 0, ovfl), 0.0);
    EXPECT_EQ(ovfl, 1);
    EXPECT_EQ(F06BLF(0, 5, ovfl), 0.0);
    EXPECT_EQ(ovfl, 0);
    EXPECT_EQ(F06BLF(3, 4, ovfl), 0.75);
    EXPECT_EQ(ovfl, 0);
    // Quotient below |b|*small underflows to 0 without a flag.
    EXPECT_EQ(F06BLF(1e-300, 1e10, ovfl), 0.0);
    EXPECT_EQ(ovfl, 0);
    // Overflow: saturated, sign negative when exactly one operand is.
    EXPECT_EQ(F06BLF(1e300, 1e-300, ovfl), big);
    EXPECT_EQ(ovfl, 1);
    EXPECT_EQ(F06BLF(-1e300, 1e-300, ovfl), -big);
    EXPECT_EQ(F06BLF(1e300, -1e-300, ovfl), -big);
    EXPECT_EQ(F06BLF(-1e300, -1e-300, ovfl), big);
    // Small divisor, representable quotient.
    EXPECT_EQ(F06BLF(1e-10, 0.5, ovfl), 2e-10);
    EXPECT_EQ(ovfl, 0);
}

TEST(F06BCF, FromTangent) {
    const double rteps = std::sqrt(X02AJF());
    double c, s;
    F06BCF(0.5 * rteps, c, s);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(s, 0.5 * rteps);
    F06BCF(-4.0 / rteps, c, s);
    EXPECT_EQ(c, rteps / 4.0);
    EXPECT_EQ(s, -1.0);
    F06BCF(4.0 / 3.0, c, s);
    EXPECT_EQ(c, 1.0 / std::sqrt(1.0 + (4.0 / 3.0) * (4.0 / 3.0)));
    EXPECT_EQ(s, c * (4.0 / 3.0));
    EXPECT_NEAR(c, 0.6, 2e-16);
    EXPECT_NEAR(s, 0.8, 2e-16);
}

TEST(F06BAF, Examples) {
    const double big = 1.0 / X02AMF();
    struct Case {
        double a, b;
        double c, s, r, t;
    };
    const Case cases[] = {
        {0, 2, 1 / big, 1, 2, big},  // tangent saturated at big
        {3, 4, 0.6, 0.8, 5, 4.0 / 3.0},
        {-3, 4, 0.6, -0.8, -5, -4.0 / 3.0},
        {7, 0, 1, 0, 7, 0},  // b = 0: identity, a and b unchanged
        {0, -2, 1 / big, -1, 2, -big},
    };
    for (const Case& k : cases) {
        double a = k.a, b = k.b, c = -9, s = -9;
        F06BAF(a, b, c, s);
        SCOPED_TRACE(testing::Message() << "a=" << k.a << " b=" << k.b);
        EXPECT_NEAR(c, k.c, 2e-16 * std::fabs(k.c));
        EXPECT_NEAR(s, k.s, 2e-16);
        EXPECT_NEAR(a, k.r, 4e-16 * std::fabs(k.r));
        EXPECT_NEAR(b, k.t, 4e-16 * std::fabs(k.t));
        // The stored tangent rebuilds the rotation exactly.
        double c2, s2;
        F06BCF(b, c2, s2);
        if (k.b != 0) {
            EXPECT_EQ(c2, c);
            EXPECT_EQ(s2, s);
        }
    }
}

TEST(F06CLF, SafeComplexQuotient) {
    const double big = 1.0 / X02AMF();
    int ovfl = -1;
    Complex q = F06CLF({1, 0}, {0, 1}, ovfl);
    EXPECT_EQ(q, (Complex{0, -1}));
    EXPECT_EQ(ovfl, 0);
    q = F06CLF({0, 0}, {0, 0}, ovfl);
    EXPECT_EQ(q, (Complex{0, 0}));
    EXPECT_EQ(ovfl, 1);
    q = F06CLF({0, 0}, {1, 2}, ovfl);
    EXPECT_EQ(ovfl, 0);
    q = F06CLF({-2, 3}, {0, 0}, ovfl);
    EXPECT_EQ(q, (Complex{-big, big}));
    EXPECT_EQ(ovfl, 1);
    q = F06CLF({1e300, -1e300}, {1e-300, 0}, ovfl);
    EXPECT_EQ(q, (Complex{big, -big}));
    EXPECT_EQ(ovfl, 1);
    q = F06CLF({3, 4}, {1, 2}, ovfl);  // (3+4i)/(1+2i) = 2.2 - 0.4i
    EXPECT_NEAR(q.re, 2.2, 1e-15);
    EXPECT_NEAR(q.im, -0.4, 1e-15);
    EXPECT_EQ(ovfl, 0);
    // Parts near the largest number are halved first: no overflow.
    q = F06CLF({DBL_MAX, 0}, {DBL_MAX, 0}, ovfl);
    EXPECT_EQ(q, (Complex{1, 0}));
    EXPECT_EQ(ovfl, 0);
}

TEST(F06CCF, FromComplexTangent) {
    const double rteps = std::sqrt(X02AJF());
    double c;
    Complex s;
    F06CCF({0.25 * rteps, 0}, c, s);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(s, (Complex{0.25 * rteps, 0}));
    F06CCF({3 / rteps, 4 / rteps}, c, s);
    EXPECT_NEAR(c, rteps / 5, 1e-16 * rteps);
    EXPECT_NEAR(s.re, 0.6, 1e-15);
    EXPECT_NEAR(s.im, 0.8, 1e-15);
    F06CCF({1e308, 1e308}, c, s);  // beyond 1/(2*small): c = 0
    EXPECT_EQ(c, 0.0);
    F06CCF({0.75, 1.0}, c, s);  // |t| = 1.25
    EXPECT_NEAR(c, 1 / std::sqrt(1 + 1.5625), 1e-16);
    EXPECT_NEAR(c * c + std::norm(of(s)), 1.0, 2e-16);
}

TEST(F06CAF, AnnihilatesB) {
    struct Case {
        cplx a, b;
    };
    const Case cases[] = {
        {{3, 0}, {4, 0}}, {{1, 2}, {-3, 0.5}}, {{0, 0}, {2, -1}}, {{-1, 0}, {0, 2}}, {{2, 3}, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << " " << k.b);
        Complex a = to(k.a), b = to(k.b), s;
        double c;
        F06CAF(a, b, c, s);
        if (k.b == cplx(0, 0)) {
            EXPECT_EQ(c, 1.0);
            EXPECT_EQ(s, (Complex{0, 0}));
            EXPECT_EQ(of(a), k.a);
            continue;
        }
        EXPECT_GE(c, 0.0);
        EXPECT_NEAR(c * c + std::norm(of(s)), 1.0, 4e-16);
        // r = c*a + conj(s)*b, and -s*a + c*b = 0.
        const cplx r = c * k.a + std::conj(of(s)) * k.b;
        EXPECT_NEAR(std::abs(r - of(a)), 0.0, 4e-15 * std::abs(r));
        EXPECT_NEAR(std::abs(-of(s) * k.a + c * k.b), 0.0, 4e-15 * std::abs(r));
        if (k.a.imag() == 0) {
            EXPECT_EQ(a.im, 0.0);  // a real a stays real
        }
        double c2;
        Complex s2;
        F06CCF(b, c2, s2);  // the tangent rebuilds the rotation
        EXPECT_EQ(c2, c);
        EXPECT_EQ(s2, s);
    }
    // a = 0, b real: the saturated tangent keeps the direction of b.
    Complex a{0, 0}, b{0, 2}, s;
    double c;
    F06CAF(a, b, c, s);
    EXPECT_EQ(b.re, 0.0);
    EXPECT_GT(b.im, 0.0);
    EXPECT_NEAR(std::abs(of(a)), 2.0, 1e-15);
}

// ---------------------------------------------------------------- sequences

// Plain application of a rotation sequence, rotation by rotation, exactly as
// the data model writes it.
void ref_qxf(char side, char piv, char dir, int m, int n, int k1, int k2, const double* c, const double* s,
             double* a, int lda) {
    side = up(side), piv = up(piv), dir = up(dir);
    if (std::min({m, n, k1}) < 1 || k1 >= k2) return;
    if (side == 'L' ? k2 > m : side == 'R' ? k2 > n : true) return;
    if ((piv != 'V' && piv != 'T' && piv != 'B') || (dir != 'F' && dir != 'B')) return;
    for (int t = 0; t < k2 - k1; ++t) {
        const int k = dir == 'F' ? k1 + t : k2 - 1 - t;
        const int p = piv == 'T' ? k1 : k;
        const int q = piv == 'B' ? k2 : k + 1;
        const double ck = c[k - 1], sk = s[k - 1];
        if (ck == 1.0 && sk == 0.0) continue;
        const int len = side == 'L' ? n : m;
        for (int l = 1; l <= len; ++l) {
            double& x = side == 'L' ? a[(p - 1) + (l - 1) * (long)lda] : a[(l - 1) + (p - 1) * (long)lda];
            double& y = side == 'L' ? a[(q - 1) + (l - 1) * (long)lda] : a[(l - 1) + (q - 1) * (long)lda];
            const double xo = x;
            x = ck * xo + sk * y;
            y = -sk * xo + ck * y;
        }
    }
}

// Random data with zeros of both signs, infinities and NaNs sprinkled in.
struct Gen {
    orven_test::Rng rng{12345};
    // Zeros of both signs always; with specials, about one element in 300
    // is an infinity, a NaN or a subnormal (rarely enough that most rows and
    // columns stay finite through a long sequence).
    double value(bool specials) {
        const unsigned pick = rng.below(3000);
        if (pick < 60) return 0.0;
        if (pick < 100) return -0.0;
        if (specials) {
            if (pick < 103) return inf;
            if (pick < 106) return -inf;
            if (pick < 109) return nan;
            if (pick < 112) return 1e-310;
        }
        return rng.uniform(-2, 2);
    }
    // A rotation; now and then an identity, a swap, or (with specials,
    // rarely) a non-finite one.
    void rotation(double& c, double& s, bool specials) {
        const unsigned pick = rng.below(1000);
        if (pick < 80) {
            c = 1.0;
            s = pick < 40 ? 0.0 : -0.0;
            return;
        }
        if (pick < 110) {
            c = 0.0;
            s = 1.0;
            return;
        }
        if (specials && pick < 113) {
            c = pick == 110 ? nan : 1.0;
            s = pick == 110 ? 0.5 : inf;
            return;
        }
        const double th = rng.uniform(-3.2, 3.2);
        c = std::fabs(std::cos(th));
        s = std::sin(th);
    }
};

TEST(F06QXF, EdgeCases) {
    // K1 = K2, bad bounds and unknown letters change nothing.
    std::vector<double> a = {1, 2, 3, 4, 5, 6}, a0 = a;
    const double c[3] = {0, 0, 0}, s[3] = {1, 1, 1};
    F06QXF('L', 'V', 'F', 2, 3, 1, 1, c, s, a.data(), 2);
    F06QXF('L', 'V', 'F', 2, 3, 1, 3, c, s, a.data(), 2);  // K2 > M
    F06QXF('R', 'V', 'F', 2, 3, 1, 4, c, s, a.data(), 2);  // K2 > N
    F06QXF('R', 'V', 'F', 2, 3, 0, 2, c, s, a.data(), 2);  // K1 < 1
    F06QXF('R', 'V', 'F', 0, 3, 1, 2, c, s, a.data(), 2);  // M < 1
    F06QXF('X', 'V', 'F', 2, 3, 1, 2, c, s, a.data(), 2);
    F06QXF('L', 'X', 'F', 2, 3, 1, 2, c, s, a.data(), 2);
    F06QXF('L', 'V', 'X', 2, 3, 1, 2, c, s, a.data(), 2);
    EXPECT_EQ(a, a0);
    // c = 0, s = 1 from the left in the plane (1, 2): rows (r1, r2) -> (r2, -r1).
    F06QXF('l', 'v', 'f', 2, 3, 1, 2, c, s, a.data(), 2);
    EXPECT_EQ(a, (std::vector<double>{2, -1, 4, -3, 6, -5}));
    // From the right: columns (c1, c2) -> (c2, -c1).
    a = a0;
    F06QXF('r', 'b', 'b', 2, 3, 1, 2, c, s, a.data(), 2);
    EXPECT_EQ(a, (std::vector<double>{3, 4, -1, -2, 5, 6}));
    // An identity rotation from the right leaves NaNs and -0 alone.
    std::vector<double> z = {nan, -0.0, inf, -0.0};
    const double ci[1] = {1}, si[1] = {-0.0};
    orven_test::on_every_isa([&] {
        std::vector<double> w = z;
        F06QXF('R', 'V', 'F', 2, 2, 1, 2, ci, si, w.data(), 2);
        EXPECT_TRUE(orven_test::same_bits(w, z));
        F06QXF('L', 'T', 'B', 2, 2, 1, 2, ci, si, w.data(), 2);
        EXPECT_TRUE(orven_test::same_bits(w, z));
    });
}

// Planes and directions, on a case small enough to follow by hand: three
// quarter turns (c = 0, s = 1) on the columns of a 1 by 4 matrix.
TEST(F06QXF, PlanesAndDirections) {
    const double c[3] = {0, 0, 0}, s[3] = {1, 1, 1};
    struct Case {
        char piv, dir;
        std::vector<double> want;
    };
    // Each quarter turn maps (p, q) to (q, -p).
    const Case cases[] = {
        {'V', 'F', {2, 3, 4, -1}},    // (1,2) (2,3) (3,4)
        {'V', 'B', {4, -1, -2, -3}},  // (3,4) (2,3) (1,2)
        {'T', 'F', {4, -1, -2, -3}},  // (1,2) (1,3) (1,4)
        {'T', 'B', {2, -3, -4, -1}},  // (1,4) (1,3) (1,2)
        {'B', 'F', {4, -1, -2, -3}},  // (1,4) (2,4) (3,4)
        {'B', 'B', {-2, -3, 4, -1}},  // (3,4) (2,4) (1,4)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(1, k.piv) + k.dir);
        std::vector<double> r = {1, 2, 3, 4}, l = r;
        std::vector<double> plain = {1, 2, 3, 4};
        ref_qxf('R', k.piv, k.dir, 1, 4, 1, 4, c, s, plain.data(), 1);
        F06QXF('R', k.piv, k.dir, 1, 4, 1, 4, c, s, r.data(), 1);
        EXPECT_EQ(r, plain);
        // Left side on the transposed (4 by 1) matrix gives the same.
        F06QXF('L', k.piv, k.dir, 4, 1, 1, 4, c, s, l.data(), 4);
        EXPECT_EQ(l, plain);
        EXPECT_EQ(r, k.want);
    }
}

// Every option combination and every instruction-set path agrees bit for bit
// with the plain loop, on data with zeros, infinities and NaNs, over sizes
// that exercise every block width, sub-blocks and chunks of rotations.
TEST(F06QXF, MatchesPlainLoopBitForBit) {
    Gen g;
    const char sides[] = {'L', 'R', 'l', 'r'};
    const char pivs[] = {'V', 'T', 'B'};
    const char dirs[] = {'F', 'B'};
    struct Shape {
        int m, n, k1, k2, lda;
    };
    const Shape shapes[] = {{1, 5, 1, 5, 1},       {7, 9, 2, 8, 8},       {37, 41, 1, 41, 40},
                            {64, 130, 3, 121, 67}, {133, 60, 1, 60, 133}, {19, 3, 1, 3, 19}};
    int cases = 0;
    long finite = 0, total = 0;
    orven_test::on_every_isa([&] {
        for (const Shape& sh : shapes)
            for (bool specials : {false, true})
                for (char side : sides)
                    for (char piv : pivs)
                        for (char dir : dirs) {
                            const bool left = up(side) == 'L';
                            const int m = left ? std::max(sh.m, sh.k2) : sh.m;
                            const int n = left ? sh.n : std::max(sh.n, sh.k2);
                            const int lda = std::max(sh.lda, m);
                            std::vector<double> a(static_cast<size_t>(lda) * n), c(sh.k2), s(sh.k2);
                            for (double& v : a) v = g.value(specials);
                            for (int k = 0; k < sh.k2; ++k) g.rotation(c[k], s[k], specials);
                            std::vector<double> want = a;
                            ref_qxf(side, piv, dir, m, n, sh.k1, sh.k2, c.data(), s.data(), want.data(), lda);
                            F06QXF(side, piv, dir, m, n, sh.k1, sh.k2, c.data(), s.data(), a.data(), lda);
                            EXPECT_TRUE(orven_test::same_bits(a, want))
                                << side << piv << dir << " m=" << m << " n=" << n << " specials " << specials;
                            for (double v : want) finite += std::isfinite(v) ? 1 : 0;
                            total += static_cast<long>(want.size());
                            ++cases;
                        }
    });
    // The comparison means something only if most results stay finite.
    EXPECT_GT(static_cast<double>(finite) / static_cast<double>(total), 0.8);
    EXPECT_GT(cases, 0);
}

// F06VXF rotates the real and imaginary parts of a complex matrix exactly as
// F06QXF rotates two real matrices.
TEST(F06VXF, MatchesRealPartsBitForBit) {
    Gen g;
    orven_test::on_every_isa([&] {
        for (char side : {'L', 'R'})
            for (char piv : {'V', 'T', 'B'})
                for (char dir : {'F', 'B'}) {
                    const int m = 23, n = 21, lda = 25, k1 = 2, k2 = 20;
                    std::vector<double> a(2L * lda * n), c(k2), s(k2);
                    for (double& v : a) v = g.value(true);
                    for (int k = 0; k < k2; ++k) g.rotation(c[k], s[k], true);
                    std::vector<double> re(lda * n), im(lda * n);
                    for (int i = 0; i < lda * n; ++i) re[i] = a[2 * i], im[i] = a[2 * i + 1];
                    ref_qxf(side, piv, dir, m, n, k1, k2, c.data(), s.data(), re.data(), lda);
                    ref_qxf(side, piv, dir, m, n, k1, k2, c.data(), s.data(), im.data(), lda);
                    F06VXF(side, piv, dir, m, n, k1, k2, c.data(), s.data(),
                           reinterpret_cast<Complex*>(a.data()), lda);
                    std::vector<double> want(a.size());
                    for (int i = 0; i < lda * n; ++i) want[2 * i] = re[i], want[2 * i + 1] = im[i];
                    EXPECT_TRUE(orven_test::same_bits(a, want)) << side << piv << dir;
                }
    });
}

// F06TXF: left rotations act as G*A, right ones as A*G^H, with
// G = [c conj(s); -s c] in the plane of each rotation.
TEST(F06TXF, ComplexRotations) {
    Gen g;
    for (char side : {'L', 'R'})
        for (char piv : {'V', 'T', 'B'})
            for (char dir : {'F', 'B', 'f'}) {
                const int m = 6, n = 7, lda = 8, k1 = 2, k2 = 6;
                std::vector<Complex> a(lda * n), s(k2);
                std::vector<double> c(k2);
                for (Complex& v : a) v = {g.value(false), g.value(false)};
                for (int k = 0; k < k2; ++k) {
                    const double th = 0.3 + k, ph = 1.1 * k;
                    c[k] = std::cos(th) >= 0 ? std::cos(th) : -std::cos(th);
                    s[k] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph)};
                }
                c[2] = 1, s[2] = {0, 0};  // an identity
                std::vector<cplx> w(lda * n);
                for (int i = 0; i < lda * n; ++i) w[i] = of(a[i]);
                for (int t = 0; t < k2 - k1; ++t) {
                    const int k = up(dir) == 'F' ? k1 + t : k2 - 1 - t;
                    const int p = piv == 'T' ? k1 : k, q = piv == 'B' ? k2 : k + 1;
                    const double ck = c[k - 1];
                    const cplx sk = of(s[k - 1]);
                    if (side == 'L') {
                        for (int j = 1; j <= n; ++j) {
                            cplx& x = w[p - 1 + (j - 1) * lda];
                            cplx& y = w[q - 1 + (j - 1) * lda];
                            const cplx xo = x;
                            x = ck * xo + std::conj(sk) * y;
                            y = -sk * xo + ck * y;
                        }
                    } else {
                        for (int i = 1; i <= m; ++i) {
                            cplx& x = w[i - 1 + (p - 1) * lda];
                            cplx& y = w[i - 1 + (q - 1) * lda];
                            const cplx xo = x;
                            x = ck * xo + sk * y;
                            y = -std::conj(sk) * xo + ck * y;
                        }
                    }
                }
                F06TXF(side, piv, dir, m, n, k1, k2, c.data(), s.data(), a.data(), lda);
                double err = 0;
                for (int i = 0; i < lda * n; ++i) err = std::max(err, std::abs(w[i] - of(a[i])));
                EXPECT_LT(err, 1e-14) << side << piv << dir;
            }
    // The identity does not touch NaNs.
    std::vector<Complex> a = {{nan, -0.0}, {1, 2}}, a0 = a;
    const double c[1] = {1};
    const Complex s[1] = {{0, -0.0}};
    F06TXF('R', 'V', 'F', 1, 2, 1, 2, c, s, a.data(), 1);
    EXPECT_TRUE(orven_test::same_bits(a, a0));
}

// ---------------------------------------------------------------- F06FQF

struct FqCase {
    char piv, dir;
    bool front;  // ALPHA in front of x
    char qpiv;   // the F06QXF pivot that applies the generated planes
};
const FqCase fq_cases[] = {
    {'F', 'F', true, 'T'}, {'V', 'B', true, 'V'}, {'F', 'B', false, 'B'}, {'V', 'F', false, 'V'}};

// Applying the generated rotations, in the order generated, to (alpha; x)
// or (x; alpha) leaves beta in alpha's place and zeros elsewhere, and each
// stored tangent rebuilds its rotation exactly.
TEST(F06FQF, ReducesTheVector) {
    const std::vector<double> x0 = {3, -1, 0, 2.5, 4};
    for (const FqCase& k : fq_cases) {
        SCOPED_TRACE(std::string(1, k.piv) + k.dir);
        const int n = static_cast<int>(x0.size());
        double alpha = -2;
        std::vector<double> x = x0, c(n), s(n);
        F06FQF(static_cast<char>(std::tolower(k.piv)), k.dir, n, alpha, x.data(), 1, c.data(), s.data());
        std::vector<double> v(n + 1);
        const int apos = k.front ? 0 : n;
        v[apos] = -2;
        for (int i = 0; i < n; ++i) v[k.front ? i + 1 : i] = x0[i];
        F06QXF('L', k.qpiv, k.dir, n + 1, 1, 1, n + 1, c.data(), s.data(), v.data(), n + 1);
        const double norm = std::sqrt(4 + 9 + 1 + 6.25 + 16);
        EXPECT_NEAR(std::fabs(alpha), norm, 1e-14);
        EXPECT_NEAR(v[apos], alpha, 1e-14);
        for (int i = 0; i <= n; ++i)
            if (i != apos) {
                EXPECT_NEAR(v[i], 0.0, 1e-14) << i;
            }
        for (int i = 0; i < n; ++i) {
            double c2, s2;
            F06BCF(x[i], c2, s2);
            EXPECT_EQ(c2, c[i]) << i;
            EXPECT_EQ(s2, s[i]) << i;
        }
    }
    // N < 1 or an unknown letter: nothing done.
    double alpha = 1, x[2] = {2, 3}, c[3] = {7, 7, 7}, s[3] = {7, 7, 7};
    F06FQF('T', 'F', 2, alpha, x, 1, c, s);
    F06FQF('V', 'X', 2, alpha, x, 1, c, s);
    F06FQF('V', 'F', 0, alpha, x, 1, c, s);
    EXPECT_EQ(alpha, 1);
    EXPECT_EQ(x[0], 2);
    EXPECT_EQ(c[0], 7);
    // A stride is honoured.
    double xs[6] = {3, 99, 4, 99, 0, 99};
    alpha = 0;
    F06FQF('F', 'F', 3, alpha, xs, 2, c, s);
    EXPECT_NEAR(alpha, 5, 1e-15);
    EXPECT_EQ(xs[1], 99);
    EXPECT_EQ(xs[3], 99);
}

TEST(F06HQF, ReducesTheComplexVector) {
    const std::vector<cplx> x0 = {{3, 1}, {-1, 0}, {0, 2}, {2.5, -1}};
    const cplx a0(-2, 0.5);
    for (const FqCase& k : fq_cases) {
        SCOPED_TRACE(std::string(1, k.piv) + k.dir);
        const int n = static_cast<int>(x0.size());
        Complex alpha = to(a0);
        std::vector<Complex> x(n), s(n);
        std::vector<double> c(n);
        for (int i = 0; i < n; ++i) x[i] = to(x0[i]);
        F06HQF(k.piv, k.dir, n, alpha, x.data(), 1, c.data(), s.data());
        std::vector<Complex> v(n + 1);
        const int apos = k.front ? 0 : n;
        v[apos] = to(a0);
        for (int i = 0; i < n; ++i) v[k.front ? i + 1 : i] = to(x0[i]);
        F06TXF('L', k.qpiv, k.dir, n + 1, 1, 1, n + 1, c.data(), s.data(), v.data(), n + 1);
        double norm2 = std::norm(a0);
        for (const cplx& z : x0) norm2 += std::norm(z);
        EXPECT_NEAR(std::abs(of(alpha)), std::sqrt(norm2), 1e-14);
        EXPECT_NEAR(std::abs(of(v[apos]) - of(alpha)), 0.0, 1e-14);
        for (int i = 0; i <= n; ++i)
            if (i != apos) {
                EXPECT_NEAR(std::abs(of(v[i])), 0.0, 1e-14) << i;
            }
        for (int i = 0; i < n; ++i) {
            double c2;
            Complex s2;
            F06CCF(x[i], c2, s2);
            EXPECT_EQ(c2, c[i]) << i;
            EXPECT_EQ(s2, s[i]) << i;
        }
    }
}

// ---------------------------------------------------------------- F06QTF

// After F06QTF the matrix is again upper triangular, the part below the
// diagonal is neither read nor written, and applying the given rotations and
// then the returned ones to the full matrix reproduces the result.
TEST(F06QTF, RestoresTheTriangle) {
    const int n = 7, lda = 8;
    for (char side : {'L', 'R', 'r'})
        for (auto [k1, k2] : {std::pair{1, 7}, std::pair{2, 5}, std::pair{3, 4}}) {
            SCOPED_TRACE(testing::Message() << side << " " << k1 << " " << k2);
            std::vector<double> a(lda * n, 0.0), c(n, 0.0), s(n, 0.0);
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= j; ++i)
                    a[i - 1 + (j - 1) * lda] = std::sin(3.0 * i + j) + (i == j ? 2 : 0);
            for (int k = k1; k < k2; ++k) {
                c[k - 1] = std::cos(0.4 * k + 0.2);
                s[k - 1] = std::sin(0.4 * k + 0.2) * (k % 2 ? 1 : -1);
            }
            std::vector<double> full = a, t = a;
            for (int j = 1; j <= n; ++j)
                for (int i = j + 1; i <= n; ++i) t[i - 1 + (j - 1) * lda] = nan;  // never read
            std::vector<double> cn = c, sn = s;
            F06QTF(side, n, k1, k2, cn.data(), sn.data(), t.data(), lda);
            const bool left = up(side) == 'L';
            F06QXF(left ? 'L' : 'R', 'V', left ? 'F' : 'B', n, n, k1, k2, c.data(), s.data(), full.data(),
                   lda);
            F06QXF(left ? 'R' : 'L', 'V', left ? 'F' : 'B', n, n, k1, k2, cn.data(), sn.data(), full.data(),
                   lda);
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) {
                    const double got = t[i - 1 + (j - 1) * lda], want = full[i - 1 + (j - 1) * lda];
                    if (i > j) {
                        EXPECT_TRUE(std::isnan(got));
                        EXPECT_NEAR(want, 0.0, 1e-14) << i << "," << j;
                    } else {
                        EXPECT_NEAR(got, want, 1e-14) << i << "," << j;
                    }
                }
            for (int k = k1; k < k2; ++k)
                EXPECT_NEAR(cn[k - 1] * cn[k - 1] + sn[k - 1] * sn[k - 1], 1.0, 1e-15);
        }
}

TEST(F06QTF, IdentityAndQuickReturns) {
    const int n = 4;
    std::vector<double> a = {1, 0, 0, 0, 2, 3, 0, 0, 4, 5, 6, 0, 7, 8, 9, 10}, a0 = a;
    std::vector<double> c = {1, 1, 1, 1}, s = {0, 0, 0, 0};
    F06QTF('L', n, 1, 4, c.data(), s.data(), a.data(), n);
    EXPECT_EQ(a, a0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(c[k], 1.0);
        EXPECT_EQ(s[k], 0.0);
    }
    std::vector<double> c2 = {0.6, 0.6, 0.6, 0.6}, s2 = {0.8, 0.8, 0.8, 0.8};
    F06QTF('L', n, 2, 2, c2.data(), s2.data(), a.data(), n);
    F06QTF('L', n, 1, 5, c2.data(), s2.data(), a.data(), n);
    F06QTF('X', n, 1, 3, c2.data(), s2.data(), a.data(), n);
    F06QTF('R', 0, 1, 3, c2.data(), s2.data(), a.data(), n);
    EXPECT_EQ(a, a0);
    EXPECT_EQ(c2[0], 0.6);
}

TEST(F06TTF, RestoresTheComplexTriangle) {
    const int n = 6, lda = 6;
    for (char side : {'L', 'R'}) {
        SCOPED_TRACE(side);
        const int k1 = 1, k2 = 6;
        std::vector<Complex> a(lda * n, {0.0, 0.0}), s(n);
        std::vector<double> c(n);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= j; ++i)
                a[i - 1 + (j - 1) * lda] = {std::sin(3.0 * i + j) + (i == j ? 2 : 0), std::cos(1.7 * i - j)};
        for (int k = 1; k < k2; ++k) {
            c[k - 1] = std::cos(0.4 * k + 0.2);
            s[k - 1] = {std::sin(0.4 * k + 0.2) * std::cos(k), std::sin(0.4 * k + 0.2) * std::sin(k)};
        }
        std::vector<Complex> full = a, t = a, sn = s;
        std::vector<double> cn = c;
        for (int j = 1; j <= n; ++j)
            for (int i = j + 1; i <= n; ++i) t[i - 1 + (j - 1) * lda].re = nan;
        F06TTF(side, n, k1, k2, cn.data(), sn.data(), t.data(), lda);
        const bool left = side == 'L';
        F06TXF(left ? 'L' : 'R', 'V', left ? 'F' : 'B', n, n, k1, k2, c.data(), s.data(), full.data(), lda);
        F06TXF(left ? 'R' : 'L', 'V', left ? 'F' : 'B', n, n, k1, k2, cn.data(), sn.data(), full.data(), lda);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) {
                const long e = i - 1 + (j - 1) * lda;
                const cplx want = of(full[e]);
                if (i > j) {
                    EXPECT_TRUE(std::isnan(t[e].re));
                    EXPECT_NEAR(std::abs(want), 0.0, 1e-14) << i << "," << j;
                } else {
                    EXPECT_NEAR(std::abs(of(t[e]) - want), 0.0, 1e-14) << i << "," << j;
                }
            }
    }
}

// F06TTF and F06QTF from the right run the chains of the restoring left
// rotations of several columns side by side (the complex form with two
// numbers to a vector where the processor allows); every element must come
// out as from the step-by-step loops of their description, on every
// instruction-set path (rotations with zeros, an identity among them, NaNs
// in the triangle).
template <class T>
void reference_right_triangle(int n, int k1, int k2, double* c, T* s, T* a, int lda) {
    auto at = [&](int i, int j) -> T& { return a[(i - 1) + static_cast<long>(j - 1) * lda]; };
    auto left = [](double cc, T ss, T& p, T& q) {
        const T p0 = p, q0 = q;
        if constexpr (std::is_same_v<T, double>) {
            p = cc * p0 + ss * q0;
            q = cc * q0 - ss * p0;
        } else {
            const Complex u = {ss.re * q0.re + ss.im * q0.im, ss.re * q0.im - ss.im * q0.re}, v = ss * p0;
            p = cc * p0 + u;
            q = cc * q0 - v;
        }
    };
    auto right = [](double cc, T ss, T& p, T& q) {
        const T p0 = p, q0 = q;
        if constexpr (std::is_same_v<T, double>) {
            p = cc * p0 + ss * q0;
            q = cc * q0 - ss * p0;
        } else {
            const Complex u = ss * q0, v = {ss.re * p0.re + ss.im * p0.im, ss.re * p0.im - ss.im * p0.re};
            p = cc * p0 + u;
            q = cc * q0 - v;
        }
    };
    for (int k = k2 - 1; k >= k1; --k) {
        const double ck = c[k - 1];
        const T sk = s[k - 1];
        const bool id = ck == 1.0 && sk == T{};
        if (!id)
            for (int i = 1; i <= k; ++i) right(ck, sk, at(i, k), at(i, k + 1));
        T f = sk * at(k + 1, k + 1);
        at(k + 1, k + 1) = ck * at(k + 1, k + 1);
        if constexpr (std::is_same_v<T, double>)
            F06BAF(at(k, k), f, c[k - 1], s[k - 1]);
        else
            F06CAF(at(k, k), f, c[k - 1], s[k - 1]);
    }
    for (int j = n; j >= k1 + 1; --j)
        for (int k = std::min(j, k2) - 1; k >= k1; --k) left(c[k - 1], s[k - 1], at(k, j), at(k + 1, j));
}

template <class T>
T element(double x, double y) {
    if constexpr (std::is_same_v<T, double>)
        return x;
    else
        return Complex{x, y};
}

template <class T>
void check_right_triangle(void (*kernel)(char, int, int, int, double*, T*, T*, int)) {
    for (int n : {1, 2, 3, 5, 6, 9, 13, 40})
        for (auto [k1, k2] :
             {std::pair{1, n}, std::pair{2, n}, std::pair{1, std::max(1, n - 3)}, std::pair{3, n - 1}}) {
            if (k1 >= k2) continue;
            SCOPED_TRACE(testing::Message() << n << " " << k1 << " " << k2);
            const int lda = n + 1;
            std::vector<T> a(static_cast<std::size_t>(lda) * n), s(n);
            std::vector<double> c(n);
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= lda; ++i)
                    a[i - 1 + (j - 1) * lda] = element<T>(std::sin(3.0 * i + j), std::cos(i - 2.0 * j));
            a[0 + (n - 1) * lda] = element<T>(nan, 0.0);       // a NaN at the top of the last column
            if (n > 4) a[2 + 3 * lda] = element<T>(0.0, 0.0);  // a zero on the diagonal
            for (int k = 1; k <= n; ++k) {
                c[k - 1] = std::cos(0.7 * k);
                s[k - 1] = element<T>(std::sin(0.7 * k), 0.3 * std::sin(k));
            }
            if (n > 3) {
                c[1] = 1.0;
                s[1] = T{};
            }
            std::vector<T> ra = a, rs = s;
            std::vector<double> rc = c;
            reference_right_triangle(n, k1, k2, rc.data(), rs.data(), ra.data(), lda);
            orven_test::on_every_isa([&] {
                std::vector<T> aa = a, ss = s;
                std::vector<double> cc = c;
                kernel('R', n, k1, k2, cc.data(), ss.data(), aa.data(), lda);
                EXPECT_TRUE(orven_test::same_bits(aa, ra));
                EXPECT_TRUE(orven_test::same_bits(cc, rc));
                EXPECT_TRUE(orven_test::same_bits(ss, rs));
            });
        }
}

TEST(F06TTF, RightSideAsItsDescriptionBitForBit) {
    check_right_triangle<double>(F06QTF);
    check_right_triangle<Complex>(F06TTF);
}

// F06TXF from the right takes blocks of rows two complex numbers to a vector
// with AVX2: bit for bit the baseline path, for every pivot and direction,
// row counts on both sides of the block and vector boundaries, zeros and
// NaNs in A and an identity among the rotations.
TEST(F06TXF, RightSideOnEveryPath) {
    for (char piv : {'V', 'T', 'B'})
        for (char dir : {'F', 'B'})
            for (int m : {1, 2, 3, 127, 128, 131, 300}) {
                SCOPED_TRACE(testing::Message() << piv << dir << " m " << m);
                const int n = 9, lda = m + 1, k1 = 2, k2 = 9;
                std::vector<Complex> a(static_cast<std::size_t>(lda) * n), s(n);
                std::vector<double> c(n);
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < lda; ++i)
                        a[i + j * lda] = {std::sin(1.0 + i + 3.0 * j), std::cos(2.0 * i - j)};
                a[0] = {nan, 0.0};
                a[lda + m - 1] = {0.0, -0.0};
                for (int k = 0; k < n; ++k) {
                    c[k] = std::fabs(std::cos(0.3 + k));
                    s[k] = {std::sin(0.3 + k) * std::cos(1.1 * k), std::sin(0.3 + k) * std::sin(1.1 * k)};
                }
                c[4] = 1.0, s[4] = {0.0, 0.0};
                orven::detail::force_isa(orven::detail::Isa::Baseline);
                std::vector<Complex> ref = a;
                F06TXF('R', piv, dir, m, n, k1, k2, c.data(), s.data(), ref.data(), lda);
                orven_test::on_every_isa([&] {
                    std::vector<Complex> got = a;
                    F06TXF('R', piv, dir, m, n, k1, k2, c.data(), s.data(), got.data(), lda);
                    EXPECT_TRUE(orven_test::same_bits(got, ref));
                });
            }
}

}  // namespace
