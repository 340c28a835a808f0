// SPDX-License-Identifier: BSD-3-Clause
// QR and RQ factorizations (F01QCF, F01QDF, F01QEF, F01QJF, F01QKF):
// factors that reproduce the matrix, orthogonal factors, the storage
// options, the edge cases and the argument checks with their records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.hpp"
#include "orthogonal_support.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "orven/services.hpp"
#include "orven/detail/orthogonal.hpp"

using namespace orven;
using namespace orth_test;

namespace {

constexpr double kEps = 2.220446049250313e-16;

struct Shape {
    int m, n;
};

// A = Q (R; 0) with Q from F01QEF (all M columns) and from F01QDF applied
// to (R; 0); B recovered after Q' then Q.
TEST(QR, FactorsReproduceTheMatrixAndQIsOrthogonal) {
    const Shape shapes[] = {{1, 1}, {5, 1}, {5, 5}, {7, 4}, {40, 25}, {100, 100}, {300, 60}, {97, 96}};
    unsigned seed = 1;
    for (auto [m, n] : shapes) {
        SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n));
        const int lda = m + 3;
        Matrix a0 = random_matrix(lda, n, seed++);
        Matrix a = a0;
        std::vector<double> zeta(n);
        int ifail = 0;
        F01QCF(m, n, a.data(), lda, zeta.data(), ifail);
        ASSERT_EQ(ifail, 0);
        for (int k = 0; k < n; ++k) {
            EXPECT_TRUE(zeta[k] == 0.0 || (zeta[k] >= 1.0 && zeta[k] <= std::sqrt(2.0) + kEps));
        }
        if (m == n) {
            EXPECT_EQ(zeta[n - 1], 0.0);
        }
        const double anorm = max_abs(a0.data(), lda, m, n);

        // (R; 0), then Q (R; 0) by F01QDF.
        Matrix r(static_cast<std::size_t>(m) * n, 0.0);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= j; ++i) r[i + j * m] = a[i + j * lda];
        Matrix qr = r;
        std::vector<double> work(std::max(m, 3) + 1);
        F01QDF('N', 'S', m, n, a.data(), lda, zeta.data(), n, qr.data(), m, work.data(), ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_LE(max_diff(qr.data(), m, a0.data(), lda, m, n), 30 * m * kEps * anorm);

        // Q' then Q gives B back; "c" is "T".
        Matrix b0 = random_matrix(m, 3, seed++), b = b0, bc = b0;
        F01QDF('T', 'S', m, n, a.data(), lda, zeta.data(), 3, b.data(), m, work.data(), ifail);
        F01QDF('c', 's', m, n, a.data(), lda, zeta.data(), 3, bc.data(), m, work.data(), ifail);
        EXPECT_TRUE(same_bits(b.data(), bc.data(), b.size()));
        F01QDF('n', 'S', m, n, a.data(), lda, zeta.data(), 3, b.data(), m, work.data(), ifail);
        EXPECT_LE(max_diff(b.data(), m, b0.data(), m, m, 3), 30 * m * kEps);

        // All M columns of Q: orthogonal, and Q(:, 1:N) R = A.
        Matrix q(static_cast<std::size_t>(lda) * m, 0.0);
        std::copy(a.begin(), a.end(), q.begin());
        F01QEF('S', m, n, m, q.data(), lda, zeta.data(), work.data(), ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_LE(orthogonality(q.data(), lda, m, m), 30 * m * kEps);
        Matrix prod = multiply(q, lda, false, r, m, false, m, n, n);
        EXPECT_LE(max_diff(prod.data(), m, a0.data(), lda, m, n), 30 * m * kEps * anorm);

        // zeta_k on the diagonal ("I") gives the same Q bit for bit.
        Matrix qi(static_cast<std::size_t>(lda) * m, 0.0);
        std::copy(a.begin(), a.end(), qi.begin());
        for (int k = 0; k < n; ++k) qi[k + k * lda] = zeta[k];
        F01QEF('i', m, n, m, qi.data(), lda, zeta.data(), work.data(), ifail);
        EXPECT_TRUE(same_bits(q.data(), qi.data(), q.size()));
    }
}

TEST(QR, EdgeCases) {
    // N = 0 touches nothing; M = N leaves zeta_N = 0 and R(N, N) as the
    // reflectors left it; a column already zero below the diagonal gives
    // zeta = 0 and no change.
    double a[4] = {7, 8, 9, 10}, zeta[2] = {5, 5};
    int ifail = -1;
    F01QCF(2, 0, a, 2, zeta, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(zeta[0], 5);

    double u[9] = {2, 0, 0, 1, 3, 4, 5, 6, 7};  // column 1 already reduced
    double z3[3];
    F01QCF(3, 3, u, 3, z3, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(z3[0], 0.0);
    EXPECT_EQ(u[0], 2.0);
    EXPECT_EQ(u[3], 1.0);  // row 1 untouched by an identity reflector
    EXPECT_EQ(z3[2], 0.0);
    EXPECT_NEAR(std::fabs(u[4]), 5.0, 1e-15);

    // F01QDF and F01QEF with nothing to do.
    double b[2] = {1, 2}, w[2];
    F01QDF('N', 'S', 2, 2, a, 2, zeta, 0, b, 2, w, ifail);
    EXPECT_EQ(ifail, 0);
    F01QEF('S', 2, 2, 0, a, 2, zeta, w, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(a[0], 7);
}

TEST(QR, ArgumentErrorsAreAllReportedAndCounted) {
    orven_test::LineCapture cap;
    double a[4] = {}, zeta[2] = {}, w[2] = {};
    int ifail = -1;
    F01QCF(3, -1, a, 2, zeta, ifail);  // N < 0 and LDA < M
    EXPECT_EQ(ifail, -1);
    const std::vector<std::string> expect = {
        "",
        " *****  Parameter  N  is invalid in routine  F01QCF  *****",
        "        Value supplied is     -1",
        "",
        " *****  Parameter  LDA  is invalid in routine  F01QCF  *****",
        "        Value supplied is      2",
        "    The input parameters contained  2 error(s)",
        " ** ABNORMAL EXIT from ORVEN Library routine F01QCF: IFAIL =    -1",
        " ** ORVEN soft failure - control returned",
    };
    EXPECT_EQ(cap.shown(), expect);
    EXPECT_EQ(cap.lines[6].second.size(), 46u);

    // An option letter is reported with its text; the other checks go on.
    cap.lines.clear();
    ifail = -1;
    F01QDF('X', 'S', 2, 3, a, 2, zeta, -1, w, 1, w, ifail);
    EXPECT_EQ(ifail, -1);
    const std::vector<std::string> expect2 = {
        "",
        " *****  Parameter  TRANS  is invalid in routine  F01QDF  *****",
        "        Value supplied is",
        "        X",
        "",
        " *****  Parameter  M  is invalid in routine  F01QDF  *****",
        "        Value supplied is      2",
        "",
        " *****  Parameter  NCOLB  is invalid in routine  F01QDF  *****",
        "        Value supplied is     -1",
        "",
        " *****  Parameter  LDB  is invalid in routine  F01QDF  *****",
        "        Value supplied is      1",
        "    The input parameters contained  4 error(s)",
        " ** ABNORMAL EXIT from ORVEN Library routine F01QDF: IFAIL =    -1",
        " ** ORVEN soft failure - control returned",
    };
    EXPECT_EQ(cap.shown(), expect2);

    // Quiet mode: no lines, the code only; nothing changed.
    cap.lines.clear();
    double q[4] = {1, 2, 3, 4};
    ifail = 1;
    F01QEF('S', 2, 2, 3, q, 2, zeta, w, ifail);  // NCOLQ > M
    EXPECT_EQ(ifail, -1);
    EXPECT_TRUE(cap.lines.empty());
    EXPECT_EQ(q[0], 1);

    // Hard failure ends the call.
    ifail = 0;
    EXPECT_THROW(F01QJF(-1, 2, a, 2, zeta, ifail), HardFailure);
    ifail = 1;
    F01QKF('Q', 2, 1, 3, a, 1, zeta, w, ifail);  // WHERET, N < M, NROWP > N, LDA
    EXPECT_EQ(ifail, -1);
}

// A = (R 0) P' for M <= N, with the first NROWP rows of P' orthonormal.
TEST(RQ, FactorsReproduceTheMatrix) {
    const Shape shapes[] = {{1, 1}, {1, 6}, {4, 4}, {3, 8}, {25, 40}, {60, 61}};
    unsigned seed = 20;
    for (auto [m, n] : shapes) {
        SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n));
        const int lda = n + 1;  // room for all N rows of P'
        Matrix a0 = random_matrix(lda, n, seed++);
        Matrix a = a0;
        std::vector<double> zeta(m), work(n);
        int ifail = 0;
        F01QJF(m, n, a.data(), lda, zeta.data(), ifail);
        ASSERT_EQ(ifail, 0);
        Matrix r(static_cast<std::size_t>(m) * m, 0.0);
        for (int j = 0; j < m; ++j)
            for (int i = 0; i <= j; ++i) r[i + j * m] = a[i + j * lda];
        for (int nrowp : {m, n}) {
            Matrix p = a;
            F01QKF('S', m, n, nrowp, p.data(), lda, zeta.data(), work.data(), ifail);
            ASSERT_EQ(ifail, 0);
            // Rows of P': P' P'' = I.
            Matrix pt(static_cast<std::size_t>(n) * nrowp);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < nrowp; ++i) pt[j + i * n] = p[i + j * lda];
            EXPECT_LE(orthogonality(pt.data(), n, n, nrowp), 30 * n * kEps);
            Matrix prod = multiply(r, m, false, p, lda, false, m, n, m);
            EXPECT_LE(max_diff(prod.data(), m, a0.data(), lda, m, n),
                      30 * n * kEps * max_abs(a0.data(), lda, m, n));
        }
    }
    // M = 0 returns success.
    double x[2] = {1, 2}, z[1];
    int ifail = 0;
    F01QJF(0, 2, x, 1, z, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(x[0], 1);
}

TEST(RQ, SplitReflector) {
    // F02WEX on (alpha; x1; x2) matches F06FRF on the joined vector.
    double x1[2] = {3, -1}, x2[3] = {0.5, 2, -4}, joined[5] = {3, -1, 0.5, 2, -4};
    double alpha = 1.5, alphaj = 1.5, zeta, zetaj;
    F02WEX(2, 3, alpha, x1, 1, x2, 1, 0.0, zeta);
    F06FRF(5, alphaj, joined, 1, 0.0, zetaj);
    EXPECT_DOUBLE_EQ(alpha, alphaj);
    EXPECT_DOUBLE_EQ(zeta, zetaj);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(x1[i], joined[i], 1e-15);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(x2[i], joined[2 + i], 1e-15);
    // Zero alpha: zeta = 1 and beta = ||x||.
    double y1[1] = {3}, y2[1] = {4}, a0 = 0.0, z0;
    F02WEX(1, 1, a0, y1, 1, y2, 1, 0.0, z0);
    EXPECT_EQ(z0, 1.0);
    EXPECT_EQ(a0, 5.0);
    EXPECT_DOUBLE_EQ(y1[0], -0.6);
}

}  // namespace
