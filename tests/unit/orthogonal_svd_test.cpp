// SPDX-License-Identifier: BSD-3-Clause
// The SVD drivers F02WEF and F02WUF and their core F02SWF, F02SXF, F02SYF:
// singular values of matrices built with known ones, factors that
// reproduce the matrix, every combination of the wanted factors, the work
// length, and the edge cases and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.hpp"
#include "orthogonal_support.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"

using namespace orven;
using namespace orth_test;

namespace {

constexpr double kEps = 2.220446049250313e-16;

// An n by n orthogonal matrix: Q of the QR factorization of a random one.
Matrix random_orthogonal(int n, unsigned seed) {
    Matrix a = random_matrix(n, n, seed);
    std::vector<double> zeta(n), work(n);
    int ifail = 0;
    F01QCF(n, n, a.data(), n, zeta.data(), ifail);
    F01QEF('S', n, n, n, a.data(), n, zeta.data(), work.data(), ifail);
    return a;
}

// U diag(s) V' for an m by n matrix with the given singular values.
Matrix with_singular_values(int m, int n, const std::vector<double>& s, unsigned seed) {
    Matrix u = random_orthogonal(m, seed), v = random_orthogonal(n, seed + 1);
    const int k = std::min(m, n);
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < m; ++i) u[i + j * m] *= s[j];
    return multiply(u, m, false, v, n, true, m, n, k);
}

struct Case {
    int m, n;
};

// Every combination of WANTQ, WANTP and NCOLB on tall, square and wide
// matrices: the values, A = Q S P', orthogonality, Q'B, and no element of
// WORK written beyond the length the routine states.
TEST(SVD, DriverFactorsForEveryCombination) {
    const Case cases[] = {{1, 1}, {6, 1}, {1, 5}, {5, 5}, {9, 6}, {6, 9}, {40, 40}, {70, 31}, {31, 70}};
    unsigned seed = 3;
    for (auto [m, n] : cases) {
        const int k = std::min(m, n);
        std::vector<double> s(k);
        for (int i = 0; i < k; ++i) s[i] = std::pow(10.0, -6.0 * i / std::max(k - 1, 1));
        const Matrix a0 = with_singular_values(m, n, s, seed);
        const double s1 = s[0];
        seed += 2;
        for (int wq = 0; wq < 2; ++wq)
            for (int wp = 0; wp < 2; ++wp)
                for (int ncolb : {0, 2}) {
                    SCOPED_TRACE(std::to_string(m) + "x" + std::to_string(n) + " wantq " +
                                 std::to_string(wq) + " wantp " + std::to_string(wp) + " ncolb " +
                                 std::to_string(ncolb));
                    const int lda = m + 1, ldq = m, ldpt = n, ldb = m;
                    Matrix a(static_cast<std::size_t>(lda) * n, 0.0);
                    for (int j = 0; j < n; ++j)
                        for (int i = 0; i < m; ++i) a[i + j * lda] = a0[i + j * m];
                    const Matrix b0 = random_matrix(m, 2, seed);
                    Matrix b = b0, q(static_cast<std::size_t>(ldq) * m, 0.0),
                           pt(static_cast<std::size_t>(ldpt) * n, 0.0), sv(k);
                    const long lw = f02wef_work_length(m, n, ncolb, wq, wp);
                    ASSERT_GE(lw, 1);
                    std::vector<double> work(lw + 8, -777.0);
                    int ifail = -1;
                    F02WEF(m, n, a.data(), lda, ncolb, b.data(), ldb, wq, q.data(), ldq, sv.data(), wp,
                           pt.data(), ldpt, work.data(), ifail);
                    ASSERT_EQ(ifail, 0);
                    for (int i = lw; i < lw + 8; ++i) {
                        EXPECT_EQ(work[i], -777.0) << "WORK beyond its length";
                    }
                    for (int i = 0; i < k; ++i) {
                        EXPECT_NEAR(sv[i], s[i], 30 * std::max(m, n) * kEps * s1);
                        if (i > 0) {
                            EXPECT_LE(sv[i], sv[i - 1]);
                        }
                    }
                    EXPECT_GE(work[k - 1], 1.0);  // sweep counter
                    // The factors as returned.
                    Matrix qf, pf;  // Q (m by k) and P' (k by n)
                    bool haveq = false, havep = false;
                    if (m >= n) {
                        if (wq) {
                            haveq = true;
                            qf.assign(static_cast<std::size_t>(m) * k, 0.0);
                            for (int j = 0; j < k; ++j)
                                for (int i = 0; i < m; ++i) qf[i + j * m] = a[i + j * lda];
                            if (wp) {
                                havep = true;
                                pf.assign(pt.begin(), pt.end());
                            }
                        } else if (wp) {
                            havep = true;
                            pf.assign(static_cast<std::size_t>(k) * n, 0.0);
                            for (int j = 0; j < n; ++j)
                                for (int i = 0; i < k; ++i) pf[i + j * k] = a[i + j * lda];
                        }
                    } else {
                        if (wq) {
                            haveq = true;
                            qf.assign(q.begin(), q.end());
                        }
                        if (wp) {
                            havep = true;
                            pf.assign(static_cast<std::size_t>(k) * n, 0.0);
                            for (int j = 0; j < n; ++j)
                                for (int i = 0; i < k; ++i) pf[i + j * k] = a[i + j * lda];
                        }
                    }
                    const int ldp = (m >= n && wq && wp) ? ldpt : k;
                    if (haveq) {
                        EXPECT_LE(orthogonality(qf.data(), m, m, k), 30 * m * kEps);
                    }
                    if (havep) {
                        Matrix ptr(static_cast<std::size_t>(n) * k);
                        for (int j = 0; j < n; ++j)
                            for (int i = 0; i < k; ++i) ptr[j + i * n] = pf[i + j * ldp];
                        EXPECT_LE(orthogonality(ptr.data(), n, n, k), 30 * n * kEps);
                    }
                    if (haveq && havep) {
                        Matrix qs = qf;
                        for (int j = 0; j < k; ++j)
                            for (int i = 0; i < m; ++i) qs[i + j * m] *= sv[j];
                        Matrix prod = multiply(qs, m, false, pf, ldp, false, m, n, k);
                        EXPECT_LE(max_diff(prod.data(), m, a0.data(), m, m, n),
                                  30 * std::max(m, n) * kEps * s1);
                    }
                    if (haveq && ncolb > 0) {
                        Matrix qtb = multiply(qf, m, true, b0, m, false, k, 2, m);
                        EXPECT_LE(max_diff(qtb.data(), k, b.data(), ldb, k, 2), 30 * m * kEps);
                    }
                    if (ncolb == 0) {
                        EXPECT_TRUE(same_bits(b.data(), b0.data(), b.size()));
                    }
                }
    }
}

TEST(SVD, EdgeCases) {
    // M or N zero: success at once, even with other arguments invalid.
    double x[1] = {5}, w[4] = {};
    int ifail = -1;
    F02WEF(0, 3, x, -1, -2, x, 0, true, x, 0, x, true, x, 0, w, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(x[0], 5);
    // 1 by 1: the value is |a| and the left vector carries the sign.
    double a[1] = {-3}, sv[1], q[1], pt[1] = {0}, b[1] = {2};
    ifail = 0;
    F02WEF(1, 1, a, 1, 1, b, 1, true, q, 1, sv, true, pt, 1, w, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(sv[0], 3.0);
    EXPECT_EQ(a[0] * pt[0], -1.0);
    EXPECT_EQ(b[0], 2.0 * a[0]);

    // F02SYF: one value, a zero matrix, ties and a diagonal matrix.
    double d1[1] = {-2}, bb[1] = {1}, ww[4];
    F02SYF(1, d1, nullptr, 1, bb, 1, 0, nullptr, 1, 0, nullptr, 1, ww, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(d1[0], 2.0);
    EXPECT_EQ(bb[0], -1.0);
    EXPECT_EQ(ww[0], 1.0);
    double dz[3] = {0, 0, 0}, ez[2] = {0, 0};
    F02SYF(3, dz, ez, 0, nullptr, 1, 0, nullptr, 1, 0, nullptr, 1, ww, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(ww[0], 1.0);
    double dd[4] = {1, -3, 3, 2}, ed[3] = {0, 0, 0}, z[16] = {};
    for (int i = 0; i < 4; ++i) z[i + 4 * i] = i + 1;  // rows tagged 1..4
    double w16[16];
    F02SYF(4, dd, ed, 0, nullptr, 1, 0, nullptr, 1, 4, z, 4, w16, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(std::vector<double>(dd, dd + 4), (std::vector<double>{3, 3, 2, 1}));
    // The first 3 (it was -3 in row 2) stays ahead of the second (row 3).
    EXPECT_EQ(z[0 + 4 * 1], 2.0);
    EXPECT_EQ(z[1 + 4 * 2], 3.0);
    EXPECT_EQ(z[2 + 4 * 3], 4.0);
    EXPECT_EQ(z[3 + 4 * 0], 1.0);
}

TEST(SVD, FailuresAndArgumentErrors) {
    orven_test::LineCapture cap;
    // A NaN keeps the iteration from converging: 50*N sweeps, then K.
    double d[3] = {1, std::nan(""), 2}, e[2] = {0.5, 0.25}, w[12];
    int ifail = -1;
    F02SYF(3, d, e, 0, nullptr, 1, 0, nullptr, 1, 0, nullptr, 1, w, ifail);
    EXPECT_GE(ifail, 2);
    const auto lines = cap.shown();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "    The QR algorithm has failed to converge.");
    EXPECT_EQ(lines[1], "    " + fmt_int(ifail, 6) + " singular values have NOT been found.");
    EXPECT_EQ(lines[2], " ** ABNORMAL EXIT from ORVEN Library routine F02SYF: IFAIL =" + fmt_int(ifail, 6));
    EXPECT_EQ(cap.lines[0].second.size(), 80u);
    EXPECT_EQ(w[0], 151.0);  // the counter started at 1

    // F02WEF: checks in order, the count record 47 characters long.
    cap.lines.clear();
    double a[4] = {}, sv[2];
    ifail = -1;
    F02WEF(2, 3, a, 1, -1, a, 1, true, a, 1, sv, true, a, 1, w, ifail);
    EXPECT_EQ(ifail, -1);
    const auto l2 = cap.shown();
    ASSERT_EQ(l2.size(), 12u);
    EXPECT_EQ(l2[1], " *****  Parameter  LDA  is invalid in routine  F02WEF  *****");
    EXPECT_EQ(l2[4], " *****  Parameter  NCOLB  is invalid in routine  F02WEF  *****");
    EXPECT_EQ(l2[7], " *****  Parameter  LDQ  is invalid in routine  F02WEF  *****");
    EXPECT_EQ(l2[9], "    The input parameters contained  3 error(s)");
    EXPECT_EQ(cap.lines[9].second.size(), 47u);

    // F02WUF reports the failure of its iteration under its own name.
    cap.lines.clear();
    double r[4] = {1, 0, std::nan(""), 2}, s2[2], w2[8];
    ifail = 1;
    F02WUF(2, r, 2, 0, nullptr, 1, false, nullptr, 1, s2, false, w2, ifail);
    EXPECT_EQ(ifail, 2);
    EXPECT_TRUE(cap.lines.empty());
}

// The core pieces: R = Q B P' with Q from F02SWF and P' from F02SXF, and
// F02SXF applying P' to a matrix.
TEST(SVD, BidiagonalReductionOfATriangle) {
    for (int n : {1, 2, 3, 8, 33}) {
        SCOPED_TRACE(n);
        Matrix r = random_matrix(n, n, 40 + n);
        for (int j = 0; j < n; ++j)
            for (int i = j + 1; i < n; ++i) r[i + j * n] = std::nan("");  // never read
        Matrix a = r, q(static_cast<std::size_t>(n) * n), y = random_matrix(n, 3, 7);
        const Matrix y0 = y;
        std::vector<double> d(n), e(n), work(2 * n);
        int ifail = 0;
        F02SWF(n, a.data(), n, d.data(), e.data(), 3, y.data(), n, true, q.data(), n, ifail);
        ASSERT_EQ(ifail, 0);
        // Y = Q' Y0.
        Matrix qty = multiply(q, n, true, y0, n, false, n, 3, n);
        EXPECT_LE(max_diff(qty.data(), n, y.data(), n, n, 3), 30 * n * kEps);
        Matrix z = random_matrix(n, 2, 9);
        const Matrix z0 = z;
        F02SXF(n, a.data(), n, 2, z.data(), n, work.data(), ifail);
        ASSERT_EQ(ifail, 0);
        F02SXF(n, a.data(), n, 0, nullptr, 1, work.data(), ifail);
        ASSERT_EQ(ifail, 0);
        Matrix pz = multiply(a, n, false, z0, n, false, n, 2, n);
        EXPECT_LE(max_diff(pz.data(), n, z.data(), n, n, 2), 30 * n * kEps);
        Matrix bd(static_cast<std::size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i) {
            bd[i + i * n] = d[i];
            if (i + 1 < n) bd[i + (i + 1) * n] = e[i];
        }
        Matrix qb = multiply(q, n, false, bd, n, false, n, n, n);
        Matrix qbp = multiply(qb, n, false, a, n, false, n, n, n);
        Matrix rt(static_cast<std::size_t>(n) * n, 0.0);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= j; ++i) rt[i + j * n] = r[i + j * n];
        EXPECT_LE(max_diff(qbp.data(), n, rt.data(), n, n, n), 30 * n * kEps);
    }
}

}  // namespace
