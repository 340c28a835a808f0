// SPDX-License-Identifier: BSD-3-Clause
// The rotation-based SVD path behind the least-squares solver: scaled
// reflector QR (F01QAF, F02WAZ), bidiagonal reduction with kept tangents
// (F01LZF, F02WAY, F02WCY), the bidiagonal QR (F02SZF) and F02WDF, with
// the IFAIL convention of these routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.hpp"
#include "orthogonal_support.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"
#include "orven/detail/orthogonal.hpp"

using namespace orven;
using namespace orth_test;

namespace {

constexpr double kEps = 2.220446049250313e-16;

TEST(ScaledQR, ReflectorsReproduceTheMatrix) {
    for (auto [m, n] : {std::pair{1, 1}, {6, 1}, {6, 6}, {30, 17}, {50, 50}}) {
        SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n));
        Matrix a = random_matrix(m, n, m * 7 + n);
        Matrix qr(static_cast<std::size_t>(m + 2) * n, 0.0);
        std::vector<double> alpha(n, -5.0);
        int ifail = 0;
        F01QAF(m, n, a.data(), m, qr.data(), m + 2, alpha.data(), ifail);
        ASSERT_EQ(ifail, 0);
        if (m == n) {
            EXPECT_EQ(alpha[n - 1], -5.0);  // not set
        }
        // Q' applied to each column of A gives (R; 0).
        std::vector<double> c(m);
        for (int j = 0; j < n; ++j) {
            F02WAZ(m, n, qr.data(), m + 2, alpha.data(), &a[j * m], c.data());
            for (int i = 0; i < m; ++i) {
                const double want = i <= j ? qr[i + j * (m + 2)] : 0.0;
                EXPECT_NEAR(c[i], want, 30 * m * kEps * max_abs(a.data(), m, m, n));
            }
        }
    }
    // A zero column: zeta = 2 and H flips the sign of the first row.
    double z[6] = {0, 0, 0, 1, 2, 3}, alpha[2];
    int ifail = 1;
    F01QAF(3, 2, z, 3, z, 3, alpha, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(alpha[0], 2.0);
    EXPECT_EQ(z[3], -1.0);
    EXPECT_EQ(z[0], 0.0);
}

TEST(ScaledQR, FailureModesOfTheOlderRoutines) {
    orven_test::LineCapture cap;
    double a[4] = {}, q[4] = {}, al[2];
    int ifail = 0;  // 0 stands for 1: quiet, code 1
    F01QAF(2, 0, a, 2, q, 2, al, ifail);
    EXPECT_EQ(ifail, 1);
    EXPECT_TRUE(cap.lines.empty());
    ifail = -1;  // noisy and soft, code -1
    F01QAF(2, 3, a, 2, q, 2, al, ifail);
    EXPECT_EQ(ifail, -1);
    EXPECT_EQ(cap.shown(),
              (std::vector<std::string>{" ** ABNORMAL EXIT from ORVEN Library routine F01QAF: IFAIL =    -1",
                                        " ** ORVEN soft failure - control returned"}));
    ifail = 10;  // noisy and hard
    EXPECT_THROW(F01LZF(2, a, 1, q, 2, false, nullptr, false, false, nullptr, 1, 1, false, nullptr, 1, 1, al,
                        al, al, al, ifail),
                 HardFailure);
    ifail = 1;
    F02SZF(1, a, a, al, false, nullptr, true, q, 1, 2, false, nullptr, 1, 1, al, al, al, ifail);
    EXPECT_EQ(ifail, 1);  // NRY < LY
}

// R = Q B P' with Q from the row tangents (F02WCY) and P' from the column
// tangents (F02WAY), and the rotations carried onto B, Y and Z.
TEST(RotationBidiagonal, TangentsExpandToTheFactors) {
    for (int n : {1, 2, 3, 9, 30}) {
        SCOPED_TRACE(n);
        Matrix r = random_matrix(n, n, 100 + n);
        for (int j = 0; j < n; ++j)
            for (int i = j + 1; i < n; ++i) r[i + j * n] = 0.0;
        Matrix c(static_cast<std::size_t>(n) * n, 0.0),
            y = random_matrix(2, n, 5), z = random_matrix(n, 3, 6), b = random_matrix(n, 1, 7);
        const Matrix y0 = y, z0 = z, b0 = b;
        std::vector<double> d(n), e(n), w1(n), w2(n);
        int ifail = 0;
        F01LZF(n, r.data(), n, c.data(), n, true, b.data(), true, true, y.data(), 2, 2, true, z.data(), n, 3,
               d.data(), e.data(), w1.data(), w2.data(), ifail);
        ASSERT_EQ(ifail, 0);
        Matrix q(static_cast<std::size_t>(n) * n), pt(static_cast<std::size_t>(n) * n);
        F02WCY(n, c.data(), n, q.data(), n, w1.data(), w2.data());
        F02WAY(n, c.data(), n, pt.data(), n);
        EXPECT_LE(orthogonality(q.data(), n, n, n), 30 * n * kEps);
        Matrix bd(static_cast<std::size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i) {
            bd[i + i * n] = d[i];
            if (i > 0) bd[i - 1 + i * n] = e[i];
        }
        Matrix qbp = multiply(multiply(q, n, false, bd, n, false, n, n, n), n, false, pt, n, false, n, n, n);
        EXPECT_LE(max_diff(qbp.data(), n, r.data(), n, n, n), 30 * n * kEps);
        Matrix qtb = multiply(q, n, true, b0, n, false, n, 1, n);
        EXPECT_LE(max_diff(qtb.data(), n, b.data(), n, n, 1), 30 * n * kEps);
        Matrix yq = multiply(y0, 2, false, q, n, false, 2, n, n);
        EXPECT_LE(max_diff(yq.data(), 2, y.data(), 2, 2, n), 30 * n * kEps);
        Matrix pz = multiply(pt, n, false, z0, n, false, n, 3, n);
        EXPECT_LE(max_diff(pz.data(), n, z.data(), n, n, 3), 30 * n * kEps);
    }
    // Already bidiagonal: every tangent 0 and nothing rotated.
    double u[9] = {1, 0, 0, 2, 3, 0, 0, 4, 5}, c[9], d[3], e[3], b[3] = {1, 2, 3}, w[3];
    int ifail = 0;
    F01LZF(3, u, 3, c, 3, true, b, true, false, nullptr, 1, 1, false, nullptr, 1, 1, d, e, w, w, ifail);
    EXPECT_EQ(c[6], 0.0);
    EXPECT_EQ(c[2], 0.0);
    EXPECT_EQ(std::vector<double>(b, b + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{1, 3, 5}));
}

// Bidiagonal QR with B, Y and Z: U S V' reproduces the bidiagonal matrix;
// the values agree with F02SYF's.
TEST(RotationBidiagonal, ShiftedQRWithVectors) {
    for (int n : {1, 2, 5, 40}) {
        SCOPED_TRACE(n);
        Matrix dv = random_matrix(n, 1, 11), ev = random_matrix(n, 1, 12);
        dv[0] = n == 5 ? 0.0 : dv[0];  // a zero diagonal inside the matrix
        Matrix y(static_cast<std::size_t>(n) * n, 0.0), z(static_cast<std::size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i) y[i + i * n] = z[i + i * n] = 1.0;
        std::vector<double> sv(n), w1(n), w2(n), w3(n), b(n, 1.0);
        int ifail = 0;
        F02SZF(n, dv.data(), ev.data(), sv.data(), true, b.data(), true, y.data(), n, n, true, z.data(), n, n,
               w1.data(), w2.data(), w3.data(), ifail);
        ASSERT_EQ(ifail, 0);
        Matrix bd(static_cast<std::size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i) {
            bd[i + i * n] = dv[i];
            if (i > 0) bd[i - 1 + i * n] = ev[i];
        }
        // Y' Bd Z' = diag(sv), i.e. Bd = Y S Z.
        Matrix ys = y;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) ys[i + j * n] *= sv[j];
        Matrix rec = multiply(ys, n, false, z, n, false, n, n, n);
        EXPECT_LE(max_diff(rec.data(), n, bd.data(), n, n, n), 30 * n * kEps);
        Matrix yb = multiply(y, n, true, Matrix(n, 1.0), n, false, n, 1, n);
        EXPECT_LE(max_diff(yb.data(), n, b.data(), n, n, 1), 30 * n * kEps);
        // F02SYF on the same matrix in its own storage.
        std::vector<double> d2(dv.begin(), dv.end()), e2(std::max(n - 1, 1)), w(4 * n);
        for (int i = 0; i + 1 < n; ++i) e2[i] = ev[i + 1];
        F02SYF(n, d2.data(), e2.data(), 0, nullptr, 1, 0, nullptr, 1, 0, nullptr, 1, w.data(), ifail);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(d2[i], sv[i], 30 * n * kEps);
    }
    // N = 1: the sign moves into B and Y; no sweep.
    double d[1] = {-4}, e[1] = {9}, sv[1], b[1] = {1}, y[1] = {2}, w[1], w2[1], w3[1];
    int ifail = 0;
    F02SZF(1, d, e, sv, true, b, true, y, 1, 1, false, nullptr, 1, 1, w, w2, w3, ifail);
    EXPECT_EQ(sv[0], 4.0);
    EXPECT_EQ(b[0], -1.0);
    EXPECT_EQ(y[0], -2.0);
    EXPECT_EQ(w[0], 0.0);
}

// F02WDF: a well-conditioned matrix keeps its QR (condition estimate in
// WORK(1)); SVD = true on entry forces the SVD, whose factors reproduce R.
TEST(RankRevealing, ConditionTestAndForcedSVD) {
    const int m = 12, n = 7;
    Matrix a0 = random_matrix(m, n, 77);
    Matrix a = a0;
    std::vector<double> z(n), sv(n), work(3 * n), b(m, 1.0), r(n * n), pt(n * n);
    bool svd = false;
    int irank = -1, ifail = 0;
    F02WDF(m, n, a.data(), m, true, b.data(), 1e-6, svd, irank, z.data(), sv.data(), false, nullptr, 1, false,
           pt.data(), n, work.data(), 3 * n, ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_FALSE(svd);
    EXPECT_EQ(irank, n);
    // The estimate is ||R||_F ||R^-1||_F.
    Matrix rinv(n * n, 0.0);
    for (int j = 0; j < n; ++j) {
        std::vector<double> x(n, 0.0);
        x[j] = 1.0;
        for (int i = n - 1; i >= 0; --i) {
            double s = x[i];
            for (int l = i + 1; l < n; ++l) s -= a[i + l * m] * x[l];
            x[i] = s / a[i + i * m];
        }
        for (int i = 0; i < n; ++i) rinv[i + j * n] = x[i];
    }
    double fr = 0, fi = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) fr += a[i + j * m] * a[i + j * m];
    for (double v : rinv) fi += v * v;
    EXPECT_NEAR(work[0], std::sqrt(fr * fi), 1e-12 * std::sqrt(fr * fi));

    a = a0;
    svd = true;
    F02WDF(m, n, a.data(), m, false, nullptr, 0.0, svd, irank, z.data(), sv.data(), true, r.data(), n, true,
           pt.data(), n, work.data(), 3 * n, ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_TRUE(svd);
    EXPECT_EQ(irank, n);
    Matrix us = r;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) us[i + j * n] *= sv[j];
    Matrix rec = multiply(us, n, false, pt, n, false, n, n, n);
    Matrix rt(n * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) rt[i + j * n] = a[i + j * m];
    EXPECT_LE(max_diff(rec.data(), n, rt.data(), n, n, n), 100 * n * kEps * sv[0]);
    // Rank from the tolerance, and a tolerance outside [eps, 1) meaning eps.
    const double s[4] = {4, 2, 1e-3, 0};
    EXPECT_EQ(F02WDY(4, s, 0.1), 2);
    EXPECT_EQ(F02WDY(4, s, 0.0), 3);
    EXPECT_EQ(F02WDY(4, s, 1.5), 3);
}

}  // namespace
