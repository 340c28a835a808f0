// SPDX-License-Identifier: BSD-3-Clause
// The factorizations and solvers on data outside their safe range: LU
// (F07ADF), the Crout solvers (F04ARF, F04ATF, F04ADF), least squares
// (F04JGF), QR (F01QCF, F01RCF) and the SVD (F02WEF, F02XEF) scale their
// data by a power of two and give the results of the scaled problem, bit
// for bit; what they leave in their arrays besides is at the caller's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "orven/leastsq.hpp"
#include "orven/lu.hpp"
#include "orven/orthogonal.hpp"
#include "orven/solvers.hpp"
#include "scaling_testing.hpp"

using namespace orven;
using namespace scaling_test;

namespace {

// s times the unit-scale values, as doubles or as complex numbers.
std::vector<double> times_s(const std::vector<double>& v, double s) {
    std::vector<double> r(v);
    for (double& x : r) x *= s;
    return r;
}
std::vector<Complex> complex_times_s(const std::vector<double>& v, double s) {
    std::vector<Complex> r(v.size() / 2);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = {v[2 * i] * s, v[2 * i + 1] * s};
    return r;
}

// The elements (i, j) of the m by n matrix A (leading dimension m) that
// part P takes, the others zero: 'L' on and below the diagonal, 'l' below
// it, 'U' on and above it, 'u' above it.
template <class T>
std::vector<T> part(const std::vector<T>& a, int m, int n, char p) {
    std::vector<T> r(a.size(), T{});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            const bool in = p == 'L' ? i >= j : p == 'l' ? i > j : p == 'U' ? i <= j : i < j;
            if (in) r[i + j * m] = a[i + j * m];
        }
    return r;
}
std::vector<double> as_doubles(const std::vector<int>& v) { return {v.begin(), v.end()}; }

// Unit-scale data: diagonally dominant square matrices, a 7 by 4 matrix
// and right-hand sides, each with its largest element in [1/2, 1).
struct Data {
    int n = 5, m = 7, nl = 4;
    std::vector<double> a, b, ac, bc, r, rb;
    Data() {
        a = unit_values(n * n, 1);
        for (int i = 0; i < n; ++i) a[i + i * n] = 0.5 + 0.4 * (i % 2) + 0.05 * i;
        for (double& x : a) x *= 0.5;
        a[3] = -0.96875;
        b = unit_values(n, 2);
        ac = unit_values(2 * n * n, 3);
        for (int i = 0; i < n; ++i) ac[2 * (i + i * n)] = 3.0 + i;
        for (double& x : ac) x *= 0.125;
        bc = unit_values(2 * n * 2, 4);
        r = unit_values(m * nl, 5);
        rb = unit_values(m, 6);
    }
};

TEST(ScaledDrivers, FactorizationsAndSolvers) {
    const Data d;
    const int n = d.n, m = d.m, nl = d.nl;
    const auto ks = {-1000, -620, -501, 501, 620, 900};

    expect_scaled_exactly(
        "F07ADF",
        [&](double s) {
            std::vector<double> a = times_s(d.a, s);
            std::vector<int> ipiv(n);
            Outputs o;
            F07ADF(n, n, a.data(), n, ipiv.data(), o.code);
            o.add(part(a, n, n, 'l'), 0);
            o.add(part(a, n, n, 'U'), 1);
            o.add(as_doubles(ipiv), 0);
            return o;
        },
        {-1000, -980, 980, 1000}, true);

    // Each solver with the matrix scaled with the right-hand side, and
    // alone: the solution goes with the ratio of their scales.
    for (bool b_too : {true, false}) {
        const std::string alone = b_too ? "" : ", b at unit scale";
        expect_scaled_exactly(
            "F04ARF" + alone,
            [&](double s) {
                std::vector<double> a = times_s(d.a, s), c(n), wk(n);
                const std::vector<double> b = times_s(d.b, b_too ? s : 1.0);
                Outputs o;
                o.code = 1;
                F04ARF(a.data(), n, b.data(), n, c.data(), wk.data(), o.code);
                o.add(part(a, n, n, 'L'), 1);
                o.add(part(a, n, n, 'u'), 0);
                o.add(c, b_too ? 0 : -1);
                o.add(wk, 0);
                return o;
            },
            ks, b_too);

        expect_scaled_exactly(
            "F04ATF" + alone,
            [&](double s) {
                const std::vector<double> a = times_s(d.a, s), b = times_s(d.b, b_too ? s : 1.0);
                std::vector<double> c(n), aa(n * n), wk1(n), wk2(n);
                Outputs o;
                o.code = 1;
                F04ATF(a.data(), n, b.data(), n, c.data(), aa.data(), n, wk1.data(), wk2.data(), o.code);
                o.add(c, b_too ? 0 : -1);
                o.add(part(aa, n, n, 'L'), 1);
                o.add(part(aa, n, n, 'u'), 0);
                o.add(wk1, 0);
                o.add(a, 1);  // not changed
                return o;
            },
            ks, b_too);

        expect_scaled_exactly(
            "F04ADF" + alone,
            [&](double s) {
                std::vector<Complex> a = complex_times_s(d.ac, s), c(n * 2);
                const std::vector<Complex> b = complex_times_s(d.bc, b_too ? s : 1.0);
                std::vector<double> wk(n);
                Outputs o;
                o.code = 1;
                F04ADF(a.data(), n, b.data(), n, n, 2, c.data(), n, wk.data(), o.code);
                o.add(part(a, n, n, 'L'), 1);
                o.add(part(a, n, n, 'u'), 0);
                o.add(c, b_too ? 0 : -1);
                return o;
            },
            ks, b_too);

        for (bool rank_deficient : {false, true}) {
            std::vector<double> r0 = d.r;
            if (rank_deficient)
                for (int i = 0; i < m; ++i) r0[i + 2 * m] = r0[i] * 0.5;  // column 3 = column 1 / 2
            expect_scaled_exactly(
                (rank_deficient ? "F04JGF, rank 3" : "F04JGF") + alone,
                [&](double s) {
                    std::vector<double> a = times_s(r0, s), b = times_s(d.rb, b_too ? s : 1.0), work(4 * nl);
                    bool svd = false;
                    double sigma = 0.0;
                    int irank = 0;
                    Outputs o;
                    o.code = 1;
                    F04JGF(m, nl, a.data(), m, b.data(), 0.0, svd, sigma, irank, work.data(), 4 * nl, o.code);
                    EXPECT_EQ(svd, rank_deficient);
                    const double pb = b_too ? 1 : 0;
                    o.add({b.begin(), b.begin() + nl}, pb - 1);
                    o.add({b.begin() + nl, b.end()}, pb);
                    o.add({sigma}, pb);
                    o.add({double(irank)}, 0);
                    o.add({work.begin(), work.begin() + nl}, svd ? 1 : 0);
                    o.add(svd ? a : part(a, m, nl, 'U'), svd ? 0 : 1);
                    return o;
                },
                ks, b_too && !rank_deficient);
        }
    }
}

TEST(ScaledDrivers, QRAndSVD) {
    const Data d;
    const int m = d.m, n = d.nl;
    for (bool cplx : {false, true}) {
        expect_scaled_exactly(
            cplx ? "F01RCF" : "F01QCF",
            [&](double s) {
                Outputs o;
                o.code = 1;
                if (cplx) {
                    std::vector<Complex> a = complex_times_s(unit_values(2 * m * n, 9), s), theta(n);
                    F01RCF(m, n, a.data(), m, theta.data(), o.code);
                    o.add(part(a, m, n, 'U'), 1);
                    o.add(part(a, m, n, 'l'), 0);
                    o.add(theta, 0);
                } else {
                    std::vector<double> a = times_s(d.r, s), zeta(n);
                    F01QCF(m, n, a.data(), m, zeta.data(), o.code);
                    o.add(part(a, m, n, 'U'), 1);
                    o.add(part(a, m, n, 'l'), 0);
                    o.add(zeta, 0);
                }
                return o;
            },
            {-1000, -980, 980, 1000}, true);

        // A 4 by 7 matrix (the RQ path) and a 7 by 4 one, both factors and
        // Q'B wanted.
        for (bool wide : {false, true}) {
            const int mm = wide ? n : m, nn = wide ? m : n, k = std::min(mm, nn);
            expect_scaled_exactly(
                std::string(cplx ? "F02XEF" : "F02WEF") + (wide ? " wide" : " tall"),
                [&](double s) {
                    Outputs o;
                    o.code = 1;
                    const int ldq = mm, ldpt = nn;
                    std::vector<double> sv(k);
                    if (cplx) {
                        std::vector<Complex> a = complex_times_s(unit_values(2 * mm * nn, 11), s);
                        std::vector<Complex> b = complex_times_s(unit_values(2 * mm * 2, 12), s);
                        std::vector<Complex> q(ldq * mm), ph(ldpt * nn);
                        long lr = 0, lc = 0;
                        f02xef_work_lengths(mm, nn, 2, true, true, lr, lc);
                        std::vector<double> rw(lr);
                        std::vector<Complex> cw(lc);
                        F02XEF(mm, nn, a.data(), mm, 2, b.data(), mm, true, q.data(), ldq, sv.data(), true,
                               ph.data(), ldpt, rw.data(), cw.data(), o.code);
                        o.add(sv, 1);
                        o.add(a, 0);
                        o.add(q, 0);
                        o.add(ph, 0);
                        o.add(b, 1);
                        o.add({rw.begin(), rw.begin() + (k - 1)}, 1);
                    } else {
                        std::vector<double> a = times_s(unit_values(mm * nn, 13), s),
                                            b = times_s(unit_values(mm * 2, 14), s);
                        std::vector<double> q(ldq * mm), pt(ldpt * nn);
                        std::vector<double> w(f02wef_work_length(mm, nn, 2, true, true));
                        F02WEF(mm, nn, a.data(), mm, 2, b.data(), mm, true, q.data(), ldq, sv.data(), true,
                               pt.data(), ldpt, w.data(), o.code);
                        o.add(sv, 1);
                        o.add(a, 0);
                        o.add(q, 0);
                        o.add(pt, 0);
                        o.add(b, 1);
                        o.add({w.begin(), w.begin() + (k - 1)}, 1);
                    }
                    return o;
                },
                {-1000, -980, 980, 1000}, true);
        }
    }
}

// An element of U that underflows when U is multiplied back is zero, and
// a zero diagonal element is reported as an exactly zero pivot would be.
// The matrix [3 3m+1; 1 m] (m = 2^40) in units of the smallest subnormal
// number has the second pivot -1/3 of that unit.
TEST(ScaledDrivers, LUPivotUnderflowingIsReported) {
    const double u = std::ldexp(1.0, -1074), m = std::ldexp(1.0, 40);
    std::vector<double> a{3 * u, 1 * u, (3 * m + 1) * u, m * u};
    std::vector<int> ipiv(2);
    int info = -5;
    F07ADF(2, 2, a.data(), 2, ipiv.data(), info);
    EXPECT_EQ(info, 2);
    EXPECT_EQ(a[3], 0.0);
    EXPECT_EQ(a[1], 1.0 / 3.0);  // L is not scaled
    EXPECT_EQ(a[0], 3 * u);
    EXPECT_EQ(a[2], (3 * m + 1) * u);
    EXPECT_EQ(ipiv, (std::vector<int>{1, 2}));
}

// After a failure the Crout solvers leave the caller's scale too: a zero
// row leaves A as it came and C a copy of B; a matrix with two equal rows
// fails at its second pivot.
TEST(ScaledDrivers, CroutFailuresAtTheCallersScale) {
    const double s = std::ldexp(1.0, -1010);
    const std::vector<double> a0{0.5 * s, 0.0,       0.25 * s, 0.75 * s, 0.0,
                                 0.5 * s, 0.125 * s, 0.0,      0.5 * s};  // row 2 zero
    const std::vector<double> b{std::ldexp(1.0, 900), 2.0, -3.0};
    {
        std::vector<double> a = a0, c(3), wk(3);
        int ifail = 1;
        F04ARF(a.data(), 3, b.data(), 3, c.data(), wk.data(), ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(a, a0);
        EXPECT_EQ(c, b);
    }
    {
        std::vector<double> aa(9), c{7, 7, 7}, wk1(3), wk2(3);
        int ifail = 1;
        F04ATF(a0.data(), 3, b.data(), 3, c.data(), aa.data(), 3, wk1.data(), wk2.data(), ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(aa, a0);
        EXPECT_EQ(c, (std::vector<double>{7, 7, 7}));
    }
    {
        // Rows 1 and 3 equal: step 2 or 3 finds no pivot; the rows of U
        // formed before are not scaled, the rest is back at the caller's
        // scale.
        std::vector<double> a{0.5 * s,  0.25 * s,  0.5 * s, 0.75 * s, 0.5 * s,
                              0.75 * s, 0.125 * s, 1.0 * s, 0.125 * s};
        std::vector<double> c(3), wk(3);
        int ifail = 1;
        F04ARF(a.data(), 3, b.data(), 3, c.data(), wk.data(), ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(c, b);
        EXPECT_EQ(a[0], 0.5 * s);     // L(1, 1)
        EXPECT_EQ(a[3], 0.75 / 0.5);  // U(1, 2), unit upper: not scaled
        for (double x : a) EXPECT_TRUE(std::isfinite(x));
    }
}

}  // namespace
