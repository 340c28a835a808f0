// SPDX-License-Identifier: BSD-3-Clause
// Complex QR and RQ factorizations (F01RCF, F01RDF, F01REF, F01RJF, F01RKF):
// factors that reproduce the matrix, unitary factors, R's real diagonal,
// the phases, the storage options, the split reflector, the quick returns
// made before the checks and the argument checks with their records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orthogonal_support.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "orven/detail/isa.hpp"
#include "orven/services.hpp"
#include "orven/detail/orthogonal.hpp"

using namespace orven;
using namespace orth_test;

namespace {

constexpr double kEps = 2.220446049250313e-16;
using CMatrix = std::vector<Complex>;  // column-major

CMatrix random_cmatrix(int m, int n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    CMatrix a(static_cast<std::size_t>(std::max(m, 1)) * std::max(n, 1));
    for (Complex& x : a) x = {u(gen), u(gen)};
    return a;
}

double cabs(Complex z) { return std::hypot(z.re, z.im); }

// C = op(A)*B with op(A) = A or A^H (CT), A with leading dimension lda,
// B with ldb; C m by n.
CMatrix cmultiply(const CMatrix& a, int lda, bool ct, const CMatrix& b, int ldb, int m, int n, int k) {
    CMatrix c(static_cast<std::size_t>(m) * n, Complex{0.0, 0.0});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            Complex s{0.0, 0.0};
            for (int l = 0; l < k; ++l) {
                const Complex x = ct ? conj(a[l + static_cast<std::size_t>(i) * lda])
                                     : a[i + static_cast<std::size_t>(l) * lda];
                s += x * b[l + static_cast<std::size_t>(j) * ldb];
            }
            c[i + static_cast<std::size_t>(j) * m] = s;
        }
    return c;
}

double cmax_diff(const Complex* a, int lda, const Complex* b, int ldb, int m, int n) {
    double d = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            const Complex x = a[i + static_cast<std::size_t>(j) * lda],
                          y = b[i + static_cast<std::size_t>(j) * ldb];
            d = std::max(d, cabs(x - y));
        }
    return d;
}

double cmax_abs(const Complex* a, int lda, int m, int n) {
    double d = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) d = std::max(d, cabs(a[i + static_cast<std::size_t>(j) * lda]));
    return d;
}

// max |Q^H Q - I| for the m by n matrix Q.
double unitarity(const CMatrix& q, int ldq, int m, int n) {
    const CMatrix p = cmultiply(q, ldq, true, q, ldq, n, n, m);
    double d = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) d = std::max(d, cabs(p[i + j * n] - Complex{i == j ? 1.0 : 0.0, 0.0}));
    return d;
}

bool same(const CMatrix& a, const CMatrix& b) {
    return same_bits(reinterpret_cast<const double*>(a.data()), reinterpret_cast<const double*>(b.data()),
                     2 * a.size());
}

struct Shape {
    int m, n;
};

// A = Q (R; 0) with R's diagonal real, Q from F01REF (all M columns) and
// from F01RDF applied to (R; 0); B back after Q^H then Q.
TEST(ComplexQR, FactorsReproduceTheMatrixAndQIsUnitary) {
    const Shape shapes[] = {{1, 1}, {5, 1}, {5, 5}, {7, 4}, {40, 25}, {64, 64}, {150, 40}, {97, 96}};
    unsigned seed = 1;
    for (auto [m, n] : shapes) {
        SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n));
        const int lda = m + 2;
        const CMatrix a0 = random_cmatrix(lda, n, seed++);
        CMatrix a = a0;
        CMatrix theta(n);
        int ifail = 0;
        F01RCF(m, n, a.data(), lda, theta.data(), ifail);
        ASSERT_EQ(ifail, 0);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(a[k + k * lda].im, 0.0) << "R(" << k + 1 << ", " << k + 1 << ")";
            const Complex t = theta[k];
            EXPECT_TRUE((t.re >= 1.0 && t.re <= std::sqrt(2.0) + kEps) ||
                        (t.re <= 0.0 && std::fabs(cabs(t) - 1.0) < 4 * kEps) || (t.re == 0.0 && t.im == 0.0));
        }
        const double anorm = cmax_abs(a0.data(), lda, m, n);

        CMatrix r(static_cast<std::size_t>(m) * n, Complex{0.0, 0.0});
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= j; ++i) r[i + j * m] = a[i + j * lda];
        CMatrix qr = r;
        CMatrix work(std::max(m, 3) + 1);
        F01RDF('N', 'S', m, n, a.data(), lda, theta.data(), n, qr.data(), m, work.data(), ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_LE(cmax_diff(qr.data(), m, a0.data(), lda, m, n), 30 * m * kEps * anorm);

        // Q^H then Q gives B back; "c" is "C", "i" with theta_k in A(k, k)
        // the same bits as "S".
        const CMatrix b0 = random_cmatrix(m, 3, seed++);
        CMatrix b = b0, bc = b0, bi = b0;
        F01RDF('C', 'S', m, n, a.data(), lda, theta.data(), 3, b.data(), m, work.data(), ifail);
        F01RDF('c', 's', m, n, a.data(), lda, theta.data(), 3, bc.data(), m, work.data(), ifail);
        CMatrix ai = a;
        for (int k = 0; k < n; ++k) ai[k + k * lda] = theta[k];
        F01RDF('C', 'i', m, n, ai.data(), lda, theta.data(), 3, bi.data(), m, work.data(), ifail);
        EXPECT_TRUE(same(b, bc));
        EXPECT_TRUE(same(b, bi));
        F01RDF('n', 'S', m, n, a.data(), lda, theta.data(), 3, b.data(), m, work.data(), ifail);
        EXPECT_LE(cmax_diff(b.data(), m, b0.data(), m, m, 3), 30 * m * kEps);

        // All M columns of Q: unitary, and Q(:, 1:N) R = A; "I" the same.
        CMatrix q(static_cast<std::size_t>(lda) * m, Complex{0.0, 0.0});
        std::copy(a.begin(), a.end(), q.begin());
        F01REF('S', m, n, m, q.data(), lda, theta.data(), work.data(), ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_LE(unitarity(q, lda, m, m), 30 * m * kEps);
        const CMatrix prod = cmultiply(q, lda, false, r, m, m, n, n);
        EXPECT_LE(cmax_diff(prod.data(), m, a0.data(), lda, m, n), 30 * m * kEps * anorm);
        CMatrix qi(static_cast<std::size_t>(lda) * m, Complex{0.0, 0.0});
        std::copy(ai.begin(), ai.end(), qi.begin());
        F01REF('i', m, n, m, qi.data(), lda, theta.data(), work.data(), ifail);
        EXPECT_TRUE(same(q, qi));

        // The first N columns only: those of the full Q.
        CMatrix qn = a;
        F01REF('S', m, n, n, qn.data(), lda, theta.data(), work.data(), ifail);
        EXPECT_LE(cmax_diff(qn.data(), lda, q.data(), lda, m, n), 30 * m * kEps);
    }
}

TEST(ComplexQR, PhasesAndRealMatrices) {
    // A column with nothing below a complex diagonal: a pure phase, row 1
    // multiplied by it, R(1, 1) = -|A(1, 1)| real.
    Complex a[6] = {{3, 4}, {0, 0}, {1, 2}, {5, -1}, {0, 1}, {2, 0}};
    Complex theta[2];
    int ifail = 1;
    F01RCF(2, 2, a, 2, theta, ifail);  // M = N: the last step makes R(2, 2) real
    EXPECT_EQ(ifail, 0);
    EXPECT_LE(theta[0].re, 0.0);
    EXPECT_NEAR(cabs(theta[0]), 1.0, 2 * kEps);
    EXPECT_NEAR(a[0].re, -5.0, 4 * kEps);
    EXPECT_EQ(a[0].im, 0.0);
    const Complex r12 = theta[0] * Complex{1, 2};
    EXPECT_EQ(a[2].re, r12.re);
    EXPECT_EQ(a[2].im, r12.im);
    EXPECT_NEAR(cabs(a[3]), std::hypot(5.0, 1.0), 4 * kEps);
    EXPECT_EQ(a[3].im, 0.0);

    // A real matrix: the same R as F01QCF up to signs, thetas real.
    const int m = 9, n = 6;
    Matrix ar = random_matrix(m, n, 77);
    CMatrix ac(m * n);
    for (int i = 0; i < m * n; ++i) ac[i] = {ar[i], 0.0};
    std::vector<double> zeta(n);
    CMatrix th(n);
    F01QCF(m, n, ar.data(), m, zeta.data(), ifail);
    F01RCF(m, n, ac.data(), m, th.data(), ifail);
    for (int j = 0; j < n; ++j) {
        EXPECT_EQ(th[j].im, 0.0);
        EXPECT_NEAR(th[j].re, zeta[j], 8 * kEps);
        for (int i = 0; i <= j; ++i) {
            EXPECT_EQ(ac[i + j * m].im, 0.0);
            EXPECT_NEAR(ac[i + j * m].re, ar[i + j * m], 30 * kEps);
        }
    }
}

// A = (R 0) P^H for M <= N, the first NROWP rows of P^H orthonormal.
TEST(ComplexRQ, FactorsReproduceTheMatrix) {
    const Shape shapes[] = {{1, 1}, {1, 6}, {4, 4}, {3, 8}, {25, 40}, {30, 31}};
    unsigned seed = 20;
    for (auto [m, n] : shapes) {
        SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n));
        const int lda = n + 1;
        const CMatrix a0 = random_cmatrix(lda, n, seed++);
        CMatrix a = a0;
        CMatrix theta(m), work(n);
        int ifail = 0;
        F01RJF(m, n, a.data(), lda, theta.data(), ifail);
        ASSERT_EQ(ifail, 0);
        CMatrix r(static_cast<std::size_t>(m) * m, Complex{0.0, 0.0});
        for (int j = 0; j < m; ++j) {
            EXPECT_EQ(a[j + j * lda].im, 0.0);
            for (int i = 0; i <= j; ++i) r[i + j * m] = a[i + j * lda];
        }
        CMatrix ai = a;
        for (int k = 0; k < m; ++k) ai[k + k * lda] = theta[k];
        for (int nrowp : {m, n}) {
            CMatrix p = a;
            F01RKF('S', m, n, nrowp, p.data(), lda, theta.data(), work.data(), ifail);
            ASSERT_EQ(ifail, 0);
            // Rows of P^H orthonormal: the columns of its conjugate transpose.
            CMatrix ph(static_cast<std::size_t>(n) * nrowp);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < nrowp; ++i) ph[j + i * n] = conj(p[i + j * lda]);
            EXPECT_LE(unitarity(ph, n, n, nrowp), 30 * n * kEps);
            const CMatrix prod = cmultiply(r, m, false, p, lda, m, n, m);
            EXPECT_LE(cmax_diff(prod.data(), m, a0.data(), lda, m, n),
                      30 * n * kEps * cmax_abs(a0.data(), lda, m, n));
            CMatrix pi = ai;
            F01RKF('I', m, n, nrowp, pi.data(), lda, theta.data(), work.data(), ifail);
            EXPECT_TRUE(same(p, pi));
        }
    }
    // A row with nothing beside a complex diagonal: a phase, R real.
    Complex b[4] = {{0, 2}, {0, 0}, {1, 1}, {3, -4}};
    Complex th[2], w[2];
    int ifail = 0;
    F01RJF(2, 2, b, 2, th, ifail);
    EXPECT_EQ(b[3].im, 0.0);
    EXPECT_NEAR(std::fabs(b[3].re), 5.0, 4 * kEps);
    EXPECT_LE(th[1].re, 0.0);
    F01RKF('S', 2, 2, 2, b, 2, th, w, ifail);
    EXPECT_EQ(ifail, 0);
}

TEST(ComplexRQ, SplitReflector) {
    // F02XEX on (alpha; x1; x2) gives the bits of F06HRF on the joined
    // vector (the same sum of squares, the same scaling).
    for (Complex alpha0 : {Complex{1.5, -0.5}, Complex{2, 0}, Complex{0, 0}}) {
        Complex x1[2] = {{3, 1}, {-1, 0.25}}, x2[3] = {{0.5, 0}, {2, -2}, {-4, 1}};
        Complex j[5] = {x1[0], x1[1], x2[0], x2[1], x2[2]};
        Complex alpha = alpha0, alphaj = alpha0, theta, thetaj;
        F02XEX(2, 3, alpha, x1, 1, x2, 1, 0.0, theta);
        F06HRF(5, alphaj, j, 1, 0.0, thetaj);
        const Complex got[7] = {alpha, theta, x1[0], x1[1], x2[0], x2[1], x2[2]};
        const Complex want[7] = {alphaj, thetaj, j[0], j[1], j[2], j[3], j[4]};
        EXPECT_TRUE(same_bits(&got[0].re, &want[0].re, 14));
    }
    // Negligible pieces: a phase only.
    Complex y1[1] = {{1e-300, 0}}, y2[1] = {{0, 0}}, a{0, 3}, t;
    F02XEX(1, 1, a, y1, 1, y2, 1, 0.0, t);
    EXPECT_EQ(a.re, -3.0);
    EXPECT_EQ(t.re, 0.0);
    EXPECT_EQ(t.im, 1.0);
}

// The fast paths (groups of columns held row by row) against the plain
// loops (the baseline path takes them), bit for bit on every path: awkward
// data with zeros, a column already reduced below a complex diagonal (a
// phase), a zero column, tiny and huge columns, and an infinity and a NaN.
CMatrix awkward(int m, int n, int ld, unsigned seed, bool nonfinite) {
    CMatrix a = random_cmatrix(ld, n, seed);
    for (std::size_t i = 0; i < a.size(); i += 7) a[i] = Complex{0.0, 0.0};
    for (std::size_t i = 3; i < a.size(); i += 11) a[i].im = 0.0;
    auto column = [&](int j, auto f) {
        if (n > j)
            for (int i = 0; i < m; ++i) f(i, a[i + static_cast<std::size_t>(j) * ld]);
    };
    column(2, [](int i, Complex& x) {
        if (i > 2) x = Complex{0.0, 0.0};
    });
    column(4, [](int, Complex& x) { x = Complex{0.0, 0.0}; });
    column(6, [](int, Complex& x) { x = 1e-200 * x; });
    column(8, [](int, Complex& x) { x = 1e150 * x; });
    if (nonfinite && n > 2) {
        a[(m - 1) + static_cast<std::size_t>(n - 1) * ld].re = std::numeric_limits<double>::infinity();
        a[(m / 2) + static_cast<std::size_t>(n - 2) * ld].im = std::nan("");
    }
    return a;
}

template <class F>
void against_baseline(F run) {
    detail::force_isa(detail::Isa::Baseline);
    const CMatrix ref = run();
    orven_test::on_every_isa([&] { EXPECT_TRUE(same(run(), ref)); });
}

TEST(ComplexPanels, MatchThePlainLoopsOnEveryPath) {
    const Shape shapes[] = {{9, 5}, {40, 40}, {70, 33}, {65, 64}, {130, 70}, {3000, 20}};
    unsigned seed = 90;
    for (auto [m, n] : shapes)
        for (bool nonfinite : {false, true}) {
            SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n) + (nonfinite ? " nonfinite" : ""));
            const int lda = m + 1;
            const CMatrix a0 = awkward(m, n, lda, seed++, nonfinite);
            CMatrix theta(n);
            against_baseline([&] {
                CMatrix a = a0;
                int ifail = 0;
                F01RCF(m, n, a.data(), lda, theta.data(), ifail);
                a.insert(a.end(), theta.begin(), theta.end());
                return a;
            });
            CMatrix f = a0;
            int ifail = 0;
            F01RCF(m, n, f.data(), lda, theta.data(), ifail);
            CMatrix fi = f;
            for (int k = 0; k < n; ++k) fi[k + static_cast<std::size_t>(k) * lda] = theta[k];
            const int ncolb = std::min(m, 37);
            const CMatrix b0 = awkward(m, ncolb, m, seed++, true);
            for (char trans : {'C', 'N'})
                for (bool sep : {true, false})
                    against_baseline([&] {
                        CMatrix b = b0, work(ncolb);
                        CMatrix& fac = sep ? f : fi;
                        F01RDF(trans, sep ? 'S' : 'I', m, n, fac.data(), lda, theta.data(), ncolb, b.data(),
                               m, work.data(), ifail);
                        return b;
                    });
            for (int ncolq : {std::max(n / 2, 1), n, std::min(m, n + 45)})
                for (bool sep : {true, false})
                    against_baseline([&] {
                        CMatrix q(static_cast<std::size_t>(lda) * ncolq, Complex{7.0, 7.0}), work(ncolq + 1);
                        const CMatrix& fac = sep ? f : fi;
                        std::copy(fac.begin(), fac.begin() + static_cast<long>(lda) * std::min(n, ncolq),
                                  q.begin());
                        F01REF(sep ? 'S' : 'I', m, n, ncolq, q.data(), lda, theta.data(), work.data(), ifail);
                        return q;
                    });
        }
}

TEST(ComplexQR, QuickReturnsAndArgumentErrors) {
    orven_test::LineCapture cap;
    Complex a[4] = {{7, 1}, {8, 0}, {9, 0}, {10, 0}}, theta[2] = {{5, 0}, {5, 0}}, w[2] = {};
    // Nothing to do: success before any check, whatever the other arguments.
    int ifail = -1;
    F01RCF(3, 0, a, 1, theta, ifail);
    EXPECT_EQ(ifail, 0);
    ifail = -1;
    F01RDF('X', 'Y', 3, 2, a, 1, theta, 0, w, 1, w, ifail);
    EXPECT_EQ(ifail, 0);
    ifail = -1;
    F01REF('X', 3, 2, 0, a, 1, theta, w, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_TRUE(cap.lines.empty());
    EXPECT_EQ(a[0].re, 7);
    EXPECT_EQ(theta[0].re, 5);

    ifail = -1;
    F01RCF(2, 3, a, 1, theta, ifail);  // M < N and LDA < M
    EXPECT_EQ(ifail, -1);
    const std::vector<std::string> expect = {
        "",
        " *****  Parameter  M  is invalid in routine  F01RCF  *****",
        "        Value supplied is      2",
        "",
        " *****  Parameter  LDA  is invalid in routine  F01RCF  *****",
        "        Value supplied is      1",
        "    The input parameters contained  2 error(s)",
        " ** ABNORMAL EXIT from ORVEN Library routine F01RCF: IFAIL =    -1",
        " ** ORVEN soft failure - control returned",
    };
    EXPECT_EQ(cap.shown(), expect);
    EXPECT_EQ(cap.lines[6].second.size(), 46u);

    // "T" is no option of F01RDF.
    cap.lines.clear();
    ifail = -1;
    F01RDF('T', 'S', 2, 2, a, 2, theta, 1, w, 1, w, ifail);
    EXPECT_EQ(ifail, -1);
    const std::vector<std::string> expect2 = {
        "",
        " *****  Parameter  TRANS  is invalid in routine  F01RDF  *****",
        "        Value supplied is",
        "        T",
        "",
        " *****  Parameter  LDB  is invalid in routine  F01RDF  *****",
        "        Value supplied is      1",
        "    The input parameters contained  2 error(s)",
        " ** ABNORMAL EXIT from ORVEN Library routine F01RDF: IFAIL =    -1",
        " ** ORVEN soft failure - control returned",
    };
    EXPECT_EQ(cap.shown(), expect2);

    // Quiet and hard modes; nothing changed.
    cap.lines.clear();
    ifail = 1;
    F01REF('S', 2, 2, 3, a, 2, theta, w, ifail);  // NCOLQ > M
    EXPECT_EQ(ifail, -1);
    EXPECT_TRUE(cap.lines.empty());
    EXPECT_EQ(a[0].re, 7);
    ifail = 0;
    EXPECT_THROW(F01RJF(-1, 2, a, 2, theta, ifail), HardFailure);
    ifail = 1;
    F01RKF('Q', 2, 1, 3, a, 1, theta, w, ifail);  // WHERET, N < M, NROWP > N, LDA
    EXPECT_EQ(ifail, -1);
    // F01RJF and F01RKF check first: M = 0 with N = 0 is success.
    ifail = 1;
    F01RJF(0, 0, a, 1, theta, ifail);
    EXPECT_EQ(ifail, 0);
}

}  // namespace
