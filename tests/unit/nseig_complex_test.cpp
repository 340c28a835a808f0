// SPDX-License-Identifier: BSD-3-Clause
// Complex nonsymmetric eigenproblem: balancing (the two-plane form of the
// real balancing), elimination reduction, the LR iteration and the drivers
// F02AJF and F02AKF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "test_support.hpp"

#include "orven/detail/complex_lr.hpp"
#include "orven/detail/nseig.hpp"

using namespace orven;

namespace {

using cd = std::complex<double>;
using M = orven_test::Matrix;
const double eps = X02AJF();

// A complex matrix as its two planes, each n by n inside leading dimension ld.
struct CM {
    M re, im;
    CM(int n, int ld) : re(n, n, ld), im(n, n, ld) {}
    cd operator()(int i, int j) const { return {re(i, j), im(i, j)}; }
    void set(int i, int j, cd z) {
        re(i, j) = z.real();
        im(i, j) = z.imag();
    }
    int n() const { return re.n; }
};

CM random_complex(int n, std::uint64_t seed, int ld = 0) {
    CM a(n, ld ? ld : std::max(n, 1));
    orven_test::Rng g(seed);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a.set(i, j, {g.next(), g.next()});
    return a;
}

double fro(const CM& a) {
    double s = 0;
    for (int j = 1; j <= a.n(); ++j)
        for (int i = 1; i <= a.n(); ++i) s += std::norm(a(i, j));
    return std::sqrt(s);
}

struct Eig {
    std::vector<double> wr, wi;
    CM v;
    int ifail;
};

Eig run_f02akf(CM a, int ifail = 1) {
    const int n = a.n();
    Eig e{std::vector<double>(n), std::vector<double>(n), CM(n, n), ifail};
    std::vector<int> irow(n);
    F02AKF(a.re.data(), a.re.ld, a.im.data(), a.im.ld, n, e.wr.data(), e.wi.data(), e.v.re.data(), n,
           e.v.im.data(), n, irow.data(), e.ifail);
    return e;
}

Eig run_f02ajf(CM a, int ifail = 1) {
    const int n = a.n();
    Eig e{std::vector<double>(n), std::vector<double>(n), CM(0, 1), ifail};
    std::vector<int> irow(n);
    F02AJF(a.re.data(), a.re.ld, a.im.data(), a.im.ld, n, e.wr.data(), e.wi.data(), irow.data(), e.ifail);
    return e;
}

// Largest eigenpair residual ||A v - lambda v|| / (n eps ||A||), and checks
// that every vector has unit norm and its first largest component real and
// positive.
double check_pairs(const CM& a, const Eig& e) {
    const int n = a.n();
    const double na = std::max(fro(a), 1e-300);
    double worst = 0;
    for (int j = 1; j <= n; ++j) {
        const cd lam(e.wr[j - 1], e.wi[j - 1]);
        double r2 = 0, v2 = 0, big = -1;
        int k = 0;
        for (int i = 1; i <= n; ++i) {
            cd s = 0;
            for (int c = 1; c <= n; ++c) s += a(i, c) * e.v(c, j);
            r2 += std::norm(s - lam * e.v(i, j));
            v2 += std::norm(e.v(i, j));
            if (std::norm(e.v(i, j)) > big * (1 + 1e-12)) {
                big = std::norm(e.v(i, j));
                k = i;
            }
        }
        EXPECT_NEAR(std::sqrt(v2), 1.0, 10 * n * eps) << "vector " << j;
        EXPECT_GT(e.v.re(k, j), 0.0) << "vector " << j;
        EXPECT_LE(std::fabs(e.v.im(k, j)), 4 * eps) << "vector " << j;
        worst = std::max(worst, std::sqrt(r2) / (n * eps * na));
    }
    return worst;
}

TEST(ComplexEigen, RandomMatricesSmallResiduals) {
    for (int n : {1, 2, 3, 5, 8, 17, 40}) {
        const CM a = random_complex(n, 100 + n);
        const Eig e = run_f02akf(a);
        ASSERT_EQ(e.ifail, 0) << n;
        EXPECT_LT(check_pairs(a, e), 100.0) << n;
        // F02AJF finds the same eigenvalues (the same stages on the same data).
        const Eig f = run_f02ajf(a);
        ASSERT_EQ(f.ifail, 0);
        double tr_re = 0, tr_im = 0, s_re = 0, s_im = 0;
        for (int i = 1; i <= n; ++i) {
            tr_re += a.re(i, i);
            tr_im += a.im(i, i);
            s_re += f.wr[i - 1];
            s_im += f.wi[i - 1];
        }
        EXPECT_LT(std::abs(cd(tr_re - s_re, tr_im - s_im)), 100 * n * eps * fro(a)) << n;
    }
}

TEST(ComplexEigen, OrderOneTriangularAndZero) {
    CM one(1, 1);
    one.set(1, 1, {-2.5, 0.75});
    Eig e = run_f02akf(one);
    EXPECT_EQ(e.ifail, 0);
    EXPECT_EQ(e.wr[0], -2.5);
    EXPECT_EQ(e.wi[0], 0.75);
    EXPECT_EQ(e.v.re(1, 1), 1.0);
    EXPECT_EQ(e.v.im(1, 1), 0.0);

    // Upper triangular: balancing isolates everything, the diagonal comes
    // back exactly and in place.
    CM t = random_complex(6, 3);
    for (int j = 1; j <= 6; ++j)
        for (int i = j + 1; i <= 6; ++i) t.set(i, j, 0.0);
    for (const Eig& r : {run_f02ajf(t), run_f02akf(t)}) {
        EXPECT_EQ(r.ifail, 0);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(r.wr[i - 1], t.re(i, i));
            EXPECT_EQ(r.wi[i - 1], t.im(i, i));
        }
    }
    EXPECT_LT(check_pairs(t, run_f02akf(t)), 100.0);

    // The zero matrix: zero eigenvalues, the identity as vectors.
    CM z(4, 4);
    e = run_f02akf(z);
    EXPECT_EQ(e.ifail, 0);
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(e.v.re(i, j), i == j ? 1.0 : 0.0);
            EXPECT_EQ(e.v.im(i, j), 0.0);
        }
}

// A Jordan block: equal eigenvalues, the zero divisors of the
// back-substitution replaced by EPS times the norm; the vectors stay finite.
TEST(ComplexEigen, JordanBlockGivesFiniteVectors) {
    const int n = 6;
    CM a(n, n);
    for (int i = 1; i <= n; ++i) {
        a.set(i, i, {1.0, 2.0});
        if (i < n) a.set(i, i + 1, {1.0, 0.0});
    }
    a.set(n, 1, {1e-3, 0.0});  // not triangular, so that the iteration runs
    const Eig e = run_f02akf(a);
    ASSERT_EQ(e.ifail, 0);
    for (double x : e.v.re.v) EXPECT_TRUE(std::isfinite(x));
    EXPECT_LT(check_pairs(a, e), 1e6);  // residual of a defective matrix
}

// A real matrix given with zero imaginary parts: the balancing is the real
// one bit for bit (the modulus of a real number is exact).
TEST(ComplexEigen, BalancingOfARealMatrixIsTheRealBalancing) {
    for (int n : {1, 4, 9, 20}) {
        M a = orven_test::random_matrix(n, n, n, 40 + n);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) {
                a(i, j) *= std::ldexp(1.0, (3 * i - 5 * j) % 40);
                if ((i * 7 + j * 3) % 5 == 0 && i != j) a(i, j) = 0.0;
            }
        M ar = a, ai(n, n, n);
        std::vector<double> s1(n), s2(n);
        int k1, h1, k2, h2;
        F01ATF(n, 2, a.data(), n, k1, h1, s1.data());
        F01AVF(n, 2, ar.data(), n, ai.data(), n, k2, h2, s2.data());
        EXPECT_EQ(k1, k2);
        EXPECT_EQ(h1, h2);
        EXPECT_TRUE(orven_test::same_bits(s1, s2));
        EXPECT_TRUE(orven_test::same_bits(a, ar));
    }
}

// Norms among the subnormal numbers: balancing ends, with powers of 2.
TEST(ComplexEigen, BalancingEndsOnSubnormalNorms) {
    double ar[4] = {1.2950795854289125e-307, 9.8813129168249309e-324, 4.9406564584124654e-324,
                    3.4714205906118268e-306};
    double ai[4] = {0.0, 4.9406564584124654e-324, 0.0, 1e-306};
    double scale[2];
    int klow = 0, khigh = 0;
    F01AVF(2, 2, ar, 2, ai, 2, klow, khigh, scale);
    EXPECT_EQ(klow, 1);
    EXPECT_EQ(khigh, 2);
    for (double s : scale) {
        int ex = 0;
        EXPECT_EQ(std::frexp(s, &ex), 0.5) << s;
    }
    double wr[2], wi[2];
    int irow[2], ifail = 1;
    double br[4] = {1.2950795854289125e-307, 9.8813129168249309e-324, 4.9406564584124654e-324,
                    3.4714205906118268e-306};
    double bi[4] = {0.0, 4.9406564584124654e-324, 0.0, 1e-306};
    F02AJF(br, 2, bi, 2, 2, wr, wi, irow, ifail);
    EXPECT_EQ(ifail, 0);
}

// Hostile data: the shared budget of 30*N iterations ends every run; the
// code is 1 through P01ABF under the driver's name.  With N = 2 the
// exceptional shift meets no element (1, 0).
TEST(ComplexEigen, NonFiniteDataExhaustTheBudget) {
    for (double bad : {orven_test::kNaN, orven_test::kInf}) {
        for (int n : {2, 3, 7}) {
            CM a = random_complex(n, 9);
            a.set(n, 1, {bad, 0.0});
            a.set(1, n, {0.0, bad});
            Eig e = run_f02ajf(a);
            EXPECT_EQ(e.ifail, 1) << n;
            e = run_f02akf(a);
            EXPECT_EQ(e.ifail, 1) << n;
        }
    }
    CM a = random_complex(3, 1);
    a.set(2, 1, {orven_test::kNaN, 0.0});
    orven_test::LineCapture lines;
    Eig e = run_f02akf(a, -1);
    EXPECT_EQ(e.ifail, 1);
    const auto shown = lines.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], " ** ABNORMAL EXIT from ORVEN Library routine F02AKF: IFAIL =     1");
    EXPECT_EQ(shown[1], " ** ORVEN soft failure - control returned");
}

}  // namespace

namespace {

// The unitary and LR steps are organised for speed (row operations column
// by column, column operations a vector of rows at a time); their plain
// form is the reference they must match bit for bit, through F02AKF,
// F02AKZ, F02AJF and F02ANF and on every instruction-set path.
using orven_test::expect_same_as_plain;

// All outputs of F02AKF on a, of F02AKZ on a taken as Hessenberg with rows
// and columns outside 2..n-1 isolated and V a full matrix (so that every
// rotation on it shows), of F02AJF on a and of F02ANF on its Hessenberg
// part; codes as doubles.
std::vector<std::vector<double>> both_ways(const CM& a) {
    const int n = a.n();
    std::vector<std::vector<double>> out;
    const Eig e = run_f02akf(a);
    out.push_back(e.wr);
    out.push_back(e.wi);
    out.push_back(e.v.re.v);
    out.push_back(e.v.im.v);
    out.push_back({double(e.ifail)});
    CM h = a, v = random_complex(n, 77);
    for (int j = 1; j <= n; ++j)
        for (int i = j + 2; i <= n; ++i) h.set(i, j, 0.0);
    std::vector<double> wr(n), wi(n);
    int code = 0;
    F02AKZ(n, 2, n - 1, eps, h.re.data(), n, h.im.data(), n, wr.data(), wi.data(), v.re.data(), n,
           v.im.data(), n, code);
    for (auto* x : {&wr, &wi, &h.re.v, &h.im.v, &v.re.v, &v.im.v}) out.push_back(*x);
    out.push_back({double(code)});
    // The LR steps: F02AJF on a, F02ANF on its Hessenberg part.
    const Eig f = run_f02ajf(a);
    out.push_back(f.wr);
    out.push_back(f.wi);
    out.push_back({double(f.ifail)});
    CM g = a;
    for (int j = 1; j <= n; ++j)
        for (int i = j + 2; i <= n; ++i) g.set(i, j, 0.0);
    int ifail = 1;
    F02ANF(n, eps, g.re.data(), n, g.im.data(), n, wr.data(), wi.data(), ifail);
    for (auto* x : {&wr, &wi, &g.re.v, &g.im.v}) out.push_back(*x);
    out.push_back({double(ifail)});
    return out;
}

TEST(ComplexEigenSteps, MatchThePlainStepsBitForBit) {
    for (int n : {2, 3, 4, 5, 6, 9, 17, 40, 71}) {
        const CM a = random_complex(n, 300 + n);
        expect_same_as_plain("random n = " + std::to_string(n), [&] { return both_ways(a); });
    }
}

TEST(ComplexEigenSteps, MatchOnStructuredAndSpecialValues) {
    const int n = 23;
    // Zeros on the subdiagonal (blocks that split), exact zeros, signed
    // zeros, infinities and NaNs, a real matrix, a graded one.
    std::vector<CM> cases;
    CM a = random_complex(n, 5);
    for (int i = 4; i <= n; i += 6) a.set(i, i - 1, 0.0);
    cases.push_back(a);
    CM b(n, n);
    orven_test::Rng g(8);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            b.set(i, j, {orven_test::random_value(g, true), orven_test::random_value(g, true)});
    cases.push_back(b);
    CM c(n, n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) c.set(i, j, {orven_test::random_value(g, false), -0.0});
    cases.push_back(c);
    CM d = random_complex(n, 6);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) d.set(i, j, d(i, j) * std::ldexp(1.0, 20 * (i - j)));
    cases.push_back(d);
    for (size_t k = 0; k < cases.size(); ++k)
        expect_same_as_plain("case " + std::to_string(k), [&] { return both_ways(cases[k]); });
}

}  // namespace

namespace {

// The complex column kernels of the reduction, plainly: y += B*x column
// after column, and the forward elimination of column J.
void plain_amz(int M, int N, const double* BR, int IBR, const double* BI, int IBI, const double* XR,
               const double* XI, double* YR, double* YI) {
    for (long c = 0; c < N; ++c)
        for (long i = 0; i < M; ++i) {
            const Complex p = Complex{BR[i + c * IBR], BI[i + c * IBI]} * Complex{XR[c], XI[c]};
            YR[i] = YR[i] + p.re;
            YI[i] = YI[i] + p.im;
        }
}

void plain_amy(int K, int L, int J, double* AR, int IAR, double* AI, int IAI) {
    Mat ar(AR, IAR), ai(AI, IAI);
    for (long c = K + 1; c <= J; ++c)
        for (long i = c + 1; i <= L; ++i) {
            const Complex p = Complex{ar(i, c - 1), ai(i, c - 1)} * Complex{ar(c, J), ai(c, J)};
            ar(i, J) = ar(i, J) - p.re;
            ai(i, J) = ai(i, J) - p.im;
        }
}

TEST(ComplexEigenKernels, ColumnKernelsMatchPlainLoops) {
    const int ld = 41;
    for (int seed = 0; seed < 3; ++seed) {
        const auto br = orven_test::random_vector(ld * 40, 10 + seed, seed > 0);
        const auto bi = orven_test::random_vector(ld * 40, 20 + seed, seed > 0);
        for (int m : {0, 1, 3, 4, 7, 9, 33, 40})
            for (int n : {0, 1, 3, 4, 5, 11, 30}) {
                std::vector<double> wr = orven_test::random_vector(m + 1, 30 + seed, seed > 0), wi = wr;
                std::vector<double> x = orven_test::random_vector(2 * n + 2, 40 + seed, seed > 0);
                plain_amz(m, n, br.data(), ld, bi.data(), ld, x.data(), x.data() + n + 1, wr.data(),
                          wi.data());
                orven_test::on_every_isa([&] {
                    std::vector<double> yr = orven_test::random_vector(m + 1, 30 + seed, seed > 0), yi = yr;
                    F01AMZ(m, n, br.data(), ld, bi.data(), ld, x.data(), x.data() + n + 1, yr.data(),
                           yi.data());
                    EXPECT_TRUE(orven_test::same_bits(yr, wr)) << "F01AMZ " << m << " by " << n;
                    EXPECT_TRUE(orven_test::same_bits(yi, wi)) << "F01AMZ " << m << " by " << n;
                });
            }
        for (int L : {2, 3, 6, 9, 17, 40})
            for (int K : {1, 2, 5})
                for (int J = K + 1; J <= 40; J += 3) {
                    if (K > L) continue;
                    std::vector<double> wr = br, wi = bi;
                    plain_amy(K, L, J, wr.data(), ld, wi.data(), ld);
                    orven_test::on_every_isa([&] {
                        std::vector<double> yr = br, yi = bi;
                        F01AMY(K, L, J, yr.data(), ld, yi.data(), ld);
                        EXPECT_TRUE(orven_test::same_bits(yr, wr)) << "F01AMY " << K << " " << L << " " << J;
                        EXPECT_TRUE(orven_test::same_bits(yi, wi)) << "F01AMY " << K << " " << L << " " << J;
                    });
                }
    }
}

}  // namespace
