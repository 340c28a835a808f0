// SPDX-License-Identifier: BSD-3-Clause
// The converged 2 by 2 block of the double-shift QR iteration when
// p*p + b*c leaves the double range although the block and its eigenvalues
// do not: F02AFF and F02AGF against eigenvalues known exactly, eigenvector
// residuals, and the unscaled formula wherever it stays in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "orven/complex.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"

#include "orven/detail/f02apw.hpp"

using namespace orven;

namespace {

using cd = std::complex<double>;
const double eps = X02AJF();
const double d = 1e155;

// Eigenvalues of the 2 by 2 matrix [y b; c x] in long double, whose
// exponent range holds every square of a double.
std::vector<cd> pair_of(double y, double b, double c, double x) {
    const long double p = ((long double)y - x) / 2, m = ((long double)y + x) / 2;
    const long double q = p * p + (long double)b * c;
    const long double z = std::sqrt(std::fabs(q));
    if (q >= 0) return {cd(double(m + z), 0), cd(double(m - z), 0)};
    return {cd(double(m), double(z)), cd(double(m), double(-z))};
}

struct Case {
    std::string what;
    int n;
    std::vector<double> rows;  // the matrix, row by row
    std::vector<cd> expect;    // its eigenvalues, exactly or correctly rounded
    double tol;                // allowed error, in units of eps * ||A||_1
};

// Column-major copy of a matrix given row by row.
std::vector<double> column_major(const Case& c) {
    std::vector<double> a(size_t(c.n) * c.n);
    for (int i = 0; i < c.n; ++i)
        for (int j = 0; j < c.n; ++j) a[i + size_t(j) * c.n] = c.rows[size_t(i) * c.n + j];
    return a;
}

std::vector<double> block_rows(double y, double b, double c, double x) { return {y, b, c, x}; }

// H M H with the reflector H = I - 2 u u'/u'u, u = (1, 2, 3, 4): a dense
// matrix similar to the 4 by 4 M (row by row) up to rounding.
std::vector<double> reflected(const std::vector<double>& m) {
    const double u[4] = {1, 2, 3, 4};
    double h[4][4], t[4][4] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) h[i][j] = (i == j) - 2 * u[i] * u[j] / 30;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) t[i][j] += h[i][k] * m[4 * k + j];
    std::vector<double> r(16, 0.0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r[4 * i + j] += t[i][k] * h[k][j];
    return r;
}

std::vector<Case> cases() {
    std::vector<Case> t;
    auto two = [&](std::string what, double y, double b, double c, double x) {
        t.push_back({what, 2, block_rows(y, b, c, x), pair_of(y, b, c, x), 2});
    };
    // b*c overflows: complex and real pairs.
    two("complex 1 +- 1e155 i", 1, d, -d, 1);
    two("real 1 +- 1e155", 1, d, d, 1);
    two("complex, unequal off-diagonals", 3, 2e160, -5e150, -1);
    two("real, b*c overflows and p large", 0.5e155, 3e155, 2e155, -0.5e155);
    two("real, p*p overflows, b*c does not", 1e155, 1e140, 1e140, -1e155);
    // p + sqrt(q) itself overflows; the eigenvalues +-1.34e308 do not.
    two("real, near the overflow threshold", 0.6e308, 1.2e308, 1.2e308, -0.6e308);
    // p*p = Inf and b*c = -Inf: q is not a number, the exact q is positive.
    two("real, Inf - Inf", 1e200, 1e190, -1e190, -1e200);
    two("complex, Inf - Inf", 1e200, 1e201, -1e200, -1e200);
    // Entries just below the overflow of b*c: the formula as it always was.
    two("complex 1 +- 1e154 i", 1, 1e154, -1e154, 1);
    // The block inside larger matrices.
    t.push_back({"3 by 3, block above a real eigenvalue",
                 3,
                 {1, d, 5, -d, 1, 7, 0, 0, 2},
                 {cd(1, d), cd(1, -d), cd(2, 0)},
                 4});
    t.push_back({"4 by 4, a complex and a real pair, permuted",
                 4,
                 {2, 0, d, 0, 5, 1, 3, d, -d, 0, 1, 0, 0, d, 4, 1},
                 {cd(1, d), cd(1, -d), cd(d, 0), cd(-d, 0)},
                 8});
    // Dense: two QR iterations on the trailing pair sweep the whole matrix
    // before the block converges.
    t.push_back({"4 by 4, dense, after QR iterations",
                 4,
                 reflected({1, d, 3, 1, -d, 1, 2, 5, 0, 0, 2, 1, 0, 0, 0, 3}),
                 {cd(1, d), cd(1, -d), cd(2, 0), cd(3, 0)},
                 8});
    return t;
}

double norm1(const std::vector<double>& a, int n) {
    double m = 0;
    for (int j = 0; j < n; ++j) {
        double s = 0;
        for (int i = 0; i < n; ++i) s += std::fabs(a[i + size_t(j) * n]);
        m = std::max(m, s);
    }
    return m;
}

// Every expected eigenvalue is matched by a computed one within tol, each
// computed one used once.
void expect_eigenvalues(const Case& c, const std::vector<double>& wr, const std::vector<double>& wi,
                        const std::string& who) {
    const double anorm = norm1(column_major(c), c.n);
    std::vector<bool> used(c.n, false);
    for (const cd& e : c.expect) {
        int best = -1;
        double dist = INFINITY;
        for (int j = 0; j < c.n; ++j) {
            const double dj = std::abs(cd(wr[j], wi[j]) - e);
            if (!used[j] && dj < dist) dist = dj, best = j;
        }
        ASSERT_GE(best, 0) << c.what << " " << who;
        used[best] = true;
        EXPECT_LE(dist, c.tol * eps * anorm)
            << c.what << " " << who << ": " << e << " found as " << cd(wr[best], wi[best]);
    }
}

TEST(BlockOverflow, EigenvaluesOfHugeBlocks) {
    for (const Case& c : cases()) {
        const int n = c.n;
        std::vector<double> a = column_major(c), wr(n), wi(n), vr(size_t(n) * n), vi(size_t(n) * n);
        std::vector<int> its(n);
        int ifail = 1;
        F02AFF(a.data(), n, n, wr.data(), wi.data(), its.data(), ifail);
        EXPECT_EQ(ifail, 0) << c.what;
        expect_eigenvalues(c, wr, wi, "F02AFF");

        a = column_major(c);
        ifail = 1;
        F02AGF(a.data(), n, n, wr.data(), wi.data(), vr.data(), n, vi.data(), n, its.data(), ifail);
        EXPECT_EQ(ifail, 0) << c.what;
        expect_eigenvalues(c, wr, wi, "F02AGF");

        // Residuals |A v - lambda v| of the unit vectors, with A and lambda
        // scaled by one power of two so that no product overflows.
        a = column_major(c);
        const int k = std::ilogb(norm1(a, n));
        for (double& e : a) e = std::ldexp(e, -k);
        for (int j = 0; j < n; ++j) {
            const cd lam(std::ldexp(wr[j], -k), std::ldexp(wi[j], -k));
            double res = 0;
            for (int i = 0; i < n; ++i) {
                cd s = -lam * cd(vr[i + size_t(j) * n], vi[i + size_t(j) * n]);
                for (int l = 0; l < n; ++l)
                    s += a[i + size_t(l) * n] * cd(vr[l + size_t(j) * n], vi[l + size_t(j) * n]);
                res = std::max(res, std::abs(s));
            }
            EXPECT_LE(res, 10 * n * eps * norm1(a, n)) << c.what << ": vector " << j + 1;
        }
    }
}

// A double eigenvalue from an exact cancellation in the scaled q: F02AFF
// reports q = 0 as a complex pair of imaginary part 0, F02AGF as a real pair.
TEST(BlockOverflow, DoubleEigenvalueFromCancellation) {
    const std::vector<double> a0 = {d, -d, d, -d};  // [d d; -d -d], nilpotent
    std::vector<double> a = a0, wr(2), wi(2), vr(4), vi(4);
    std::vector<int> its(2);
    int ifail = 1;
    F02AFF(a.data(), 2, 2, wr.data(), wi.data(), its.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(wr, std::vector<double>({0.0, 0.0}));
    EXPECT_EQ(wi, std::vector<double>({0.0, 0.0}));
    a = a0;
    ifail = 1;
    F02AGF(a.data(), 2, 2, wr.data(), wi.data(), vr.data(), 2, vi.data(), 2, its.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(wr, std::vector<double>({0.0, 0.0}));
    EXPECT_EQ(wi, std::vector<double>({0.0, 0.0}));
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(std::fabs(vr[2 * j] + vr[2 * j + 1]), 0.0, 4 * eps);
}

bool same(double u, double v) { return std::memcmp(&u, &v, sizeof u) == 0; }

// The block formula written out unscaled: the kind of pair, its
// eigenvalues, and for a real pair the rotation (cp, cq) that splits it.
struct Formula {
    bool real;
    double er1, er2, ei1, ei2, cp, cq;
};

Formula formula(double y, double b, double c, double x, bool realzero) {
    const double p = (y - x) / 2.0, w = c * b;
    const double q = p * p + w;
    double zz = std::sqrt(std::fabs(q));
    if (realzero ? q >= 0.0 : q > 0.0) {
        zz = (p >= 0.0) ? p + zz : p - zz;
        const double s = A02ABF(c, zz);
        return {true, x + zz, (zz != 0.0) ? x - w / zz : x + zz, 0.0, 0.0, c / s, zz / s};
    }
    return {false, x + p, x + p, zz, -zz, 0.0, 0.0};
}

// Wherever p*p + b*c stays in range F02APF and F02AQF give the formula's
// values bit for bit.  So does the scaled evaluation, the scaling by a
// power of two being exact while the scaled entries stay normal.
TEST(BlockOverflow, InRangeBlocksKeepTheFormula) {
    std::mt19937_64 g(2024);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> e(-300, 511);
    int tried = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const double y = std::ldexp(u(g), e(g)), x = trial % 4 ? std::ldexp(u(g), e(g)) : y;
        const double b = std::ldexp(u(g), e(g)), c = trial % 3 ? std::ldexp(u(g), e(g)) : -b;
        const double p = (y - x) / 2.0;
        if (!std::isfinite(p * p + c * b)) continue;
        if (std::fabs(c) <= eps * (std::fabs(x) + std::fabs(y))) continue;  // deflates as 1 by 1
        ++tried;
        const std::string what = "block [" + std::to_string(y) + " " + std::to_string(b) + "; " +
                                 std::to_string(c) + " " + std::to_string(x) + "]";
        for (bool vectors : {false, true}) {
            const Formula f = formula(y, b, c, x, vectors);
            double a[4] = {y, c, b, x}, v[4] = {1, 0, 0, 1}, wr[2], wi[2];
            int its[2], ifail = 1;
            if (vectors)
                F02AQF(2, 1, 2, eps, a, 2, v, 2, wr, wi, its, ifail);
            else
                F02APF(2, eps, a, 2, wr, wi, its, ifail);
            EXPECT_TRUE(same(wr[0], f.er1) && same(wr[1], f.er2) && same(wi[0], f.ei1) && same(wi[1], f.ei2))
                << what;
            double sr[2], si[2], cp = 0, cq = 0;
            EXPECT_EQ(F02APW(x, p, b, c, c * b, vectors, sr, si, 1, cp, cq), f.real) << what;
            EXPECT_TRUE(same(sr[0], f.er1) && same(sr[1], f.er2) && same(si[0], f.ei1) && same(si[1], f.ei2))
                << what << " scaled";
            if (f.real) {
                EXPECT_TRUE(same(cp, f.cp) && same(cq, f.cq)) << what << " rotation";
            }
        }
    }
    EXPECT_GT(tried, 5000);
}

}  // namespace
