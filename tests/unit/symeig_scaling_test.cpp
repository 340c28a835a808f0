// SPDX-License-Identifier: BSD-3-Clause
// The symmetric, Hermitian and symmetric-definite eigenvalue drivers and
// bisection on data outside their safe range: F02AAF, F02ABF, F02AWF,
// F02AXF, F02ADF, F02AEF and F02BBF scale their data by a power of two and
// give the results of the scaled problem, bit for bit; what they leave in
// the caller's arrays besides is at the caller's scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "orven/bisect.hpp"
#include "orven/geneig.hpp"
#include "orven/symeig.hpp"
#include "scaling_testing.hpp"

using namespace orven;
using namespace scaling_test;

namespace {

constexpr int n = 6;

// A symmetric matrix with its largest element in [1/2, 1) (both triangles
// filled), diagonally dominant when DOMINANT; the imaginary part of a
// Hermitian one is antisymmetric.
std::vector<double> symmetric(unsigned seed, bool dominant, bool antisymmetric = false) {
    std::vector<double> v = unit_values(n * n, seed), a(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = i >= j ? v[i + j * n] : v[j + i * n];
            a[i + j * n] = antisymmetric ? (i == j ? 0.0 : (i > j ? x : -x)) : x;
        }
    if (dominant) {
        for (double& x : a) x *= 0.125;
        for (int i = 0; i < n; ++i) a[i + i * n] = 0.75 + 0.03125 * i;
    }
    return a;
}

std::vector<double> times_s(std::vector<double> v, double s) {
    for (double& x : v) x *= s;
    return v;
}

// The elements (i, j) of the n by n matrix A that part P takes, the others
// zero: 'L' on and below the diagonal, 'l' below it, 'U' on and above it,
// 'u' above it.
std::vector<double> part(const std::vector<double>& a, char p) {
    std::vector<double> r(n * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const bool in = p == 'L' ? i >= j : p == 'l' ? i > j : p == 'U' ? i <= j : i < j;
            if (in) r[i + j * n] = a[i + j * n];
        }
    return r;
}

const auto kKs = {-1000, -980, -700, 700, 980, 1000};

TEST(ScaledDrivers, SymmetricAndHermitian) {
    const std::vector<double> a0 = symmetric(21, false), ai0 = symmetric(22, false, true);
    expect_scaled_exactly(
        "F02AAF",
        [&](double s) {
            std::vector<double> a = times_s(a0, s), ev(n), work(n);
            Outputs o;
            o.code = 1;
            F02AAF(a.data(), n, n, ev.data(), work.data(), o.code);
            o.add(ev, 1);
            o.add(a, 1);  // the diagonal and the upper triangle as they came, the vectors at their scale
            return o;
        },
        kKs, true);
    expect_scaled_exactly(
        "F02ABF",
        [&](double s) {
            std::vector<double> a = times_s(a0, s), ev(n), v(n * n), work(n);
            Outputs o;
            o.code = 1;
            F02ABF(a.data(), n, n, ev.data(), v.data(), n, work.data(), o.code);
            o.add(ev, 1);
            o.add(v, 0);
            return o;
        },
        kKs, true);
    expect_scaled_exactly(
        "F02AWF",
        [&](double s) {
            std::vector<double> ar = times_s(a0, s), ai = times_s(ai0, s), ev(n), w(n), wr(n), wi(n);
            Outputs o;
            o.code = 1;
            F02AWF(ar.data(), n, ai.data(), n, n, ev.data(), w.data(), wr.data(), wi.data(), o.code);
            o.add(ev, 1);
            return o;
        },
        kKs, true);
    expect_scaled_exactly(
        "F02AXF",
        [&](double s) {
            std::vector<double> ar = times_s(a0, s), ai = times_s(ai0, s), ev(n), vr(n * n), vi(n * n), w(n),
                                wr(n), wi(n);
            Outputs o;
            o.code = 1;
            F02AXF(ar.data(), n, ai.data(), n, n, ev.data(), vr.data(), n, vi.data(), n, w.data(), wr.data(),
                   wi.data(), o.code);
            o.add(ev, 1);
            o.add(vr, 0);
            o.add(vi, 0);
            return o;
        },
        kKs, true);
}

// The pencil (s*A, s*B) and (s*A, B): C = L^-1 A L^-T goes with A's scale
// over B's, L with the square root of B's, and so do the eigenvalues and,
// inversely, the vectors; the upper triangles come back as they came.
TEST(ScaledDrivers, SymmetricDefinite) {
    const std::vector<double> a0 = symmetric(23, false), b0 = symmetric(24, true);
    for (bool b_too : {true, false}) {
        const double pb = b_too ? 1 : 0;
        expect_scaled_exactly(
            b_too ? "F02ADF" : "F02ADF, B at unit scale",
            [&](double s) {
                std::vector<double> a = times_s(a0, s), b = times_s(b0, b_too ? s : 1.0), ev(n), dl(n);
                Outputs o;
                o.code = 1;
                F02ADF(a.data(), n, b.data(), n, n, ev.data(), dl.data(), o.code);
                o.add(ev, 1 - pb);
                o.add(part(a, 'u'), 1);
                o.add(part(a, 'L'), 1 - pb);
                o.add(part(b, 'U'), pb);
                o.add(part(b, 'l'), 0.5 * pb);
                return o;
            },
            kKs, true);
        expect_scaled_exactly(
            b_too ? "F02AEF" : "F02AEF, B at unit scale",
            [&](double s) {
                std::vector<double> a = times_s(a0, s), b = times_s(b0, b_too ? s : 1.0), ev(n), v(n * n),
                                    dl(n), w(n);
                Outputs o;
                o.code = 1;
                F02AEF(a.data(), n, b.data(), n, n, ev.data(), v.data(), n, dl.data(), w.data(), o.code);
                o.add(ev, 1 - pb);
                o.add(v, -0.5 * pb);
                o.add(part(a, 'u'), 1);
                o.add(part(a, 'L'), 1 - pb);
                o.add(part(b, 'U'), pb);
                o.add(part(b, 'l'), 0.5 * pb);
                o.add(dl, 0.5 * pb);
                return o;
            },
            kKs, true);
    }
}

TEST(ScaledDrivers, Bisection) {
    const std::vector<double> a0 = symmetric(25, true);
    for (auto [alb, ub] : {std::pair{0.7, 0.8}, std::pair{-std::numeric_limits<double>::infinity(), 0.8}}) {
        SCOPED_TRACE(testing::Message() << "[" << alb << ", " << ub << ")");
        expect_scaled_exactly(
            "F02BBF",
            [&](double s) {
                std::vector<double> a = times_s(a0, s), ev(n), v(n * n), d(n), e(n), e2(n), xw(7 * n), ec(n);
                std::vector<int> lw(n), its(n);
                int nev = 0;
                Outputs o;
                o.code = 1;
                F02BBF(a.data(), n, n, alb * s, ub * s, n, nev, ev.data(), v.data(), n, d.data(), e.data(),
                       e2.data(), xw.data(), ec.data(), lw.data(), its.data(), o.code);
                EXPECT_GT(nev, 0);
                o.add({double(nev)}, 0);
                o.add({ev.begin(), ev.begin() + nev}, 1);
                o.add({v.begin(), v.begin() + nev * n}, 0);
                o.add({its.begin(), its.begin() + nev}, 0);
                o.add(a, 1);
                return o;
            },
            kKs, true);
    }
    // An end that overflows with the matrix's scaling is infinite: every
    // eigenvalue lies below it.
    std::vector<double> a = times_s(a0, 1e-310), ev(n), v(n * n), d(n), e(n), e2(n), xw(7 * n), ec(n);
    std::vector<int> lw(n), its(n);
    int nev = -1, ifail = 1;
    F02BBF(a.data(), n, n, 0.0, 1e300, n, nev, ev.data(), v.data(), n, d.data(), e.data(), e2.data(),
           xw.data(), ec.data(), lw.data(), its.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(nev, n);
    for (double x : ev) EXPECT_GT(x, 0.0);
}

}  // namespace
