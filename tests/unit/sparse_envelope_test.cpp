// SPDX-License-Identifier: BSD-3-Clause
// Envelope (variable-bandwidth) L D L' factorization and solves: F01MCF,
// F04MCF and its steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "capture.hpp"
#include "orven/services.hpp"
#include "orven/sparse.hpp"
#include "sparse_testing.hpp"

using namespace orven;
using namespace sparse_test;

namespace {

// A symmetric matrix held by its lower envelope, and the same densely.
struct Envelope {
    int n;
    std::vector<int> nrow;
    std::vector<double> a;
    int lal() const { return int(a.size()); }
    // Offset of element (i, k) of the envelope, k within row i.
    long at(int i, int k) const {
        long p = 0;
        for (int r = 1; r < i; ++r) p += nrow[r - 1];
        return p + k - (i - nrow[i - 1] + 1);
    }
    int first(int i) const { return i - nrow[i - 1] + 1; }
    Dense dense(const std::vector<double>& v) const {
        Dense m(n);
        for (int i = 1; i <= n; ++i)
            for (int k = first(i); k <= i; ++k) m(i, k) = m(k, i) = v[at(i, k)];
        return m;
    }
};

// Random entries in the envelope, and a diagonal that makes the matrix
// diagonally dominant (positive definite) unless `shift` pushes it down.
Envelope make_envelope(int n, const std::function<int(int)>& width, std::uint64_t seed, double shift = 0.0) {
    Envelope e{n, std::vector<int>(n), {}};
    long total = 0;
    for (int i = 1; i <= n; ++i) total += e.nrow[i - 1] = width(i);
    e.a.assign(total, 0.0);
    Rng r(seed);
    std::vector<double> rowsum(n, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int k = e.first(i); k < i; ++k) {
            const double v = r.next();
            e.a[e.at(i, k)] = v;
            rowsum[i - 1] += std::fabs(v);
            rowsum[k - 1] += std::fabs(v);
        }
    for (int i = 1; i <= n; ++i) e.a[e.at(i, i)] = rowsum[i - 1] + 1.0 + shift;
    return e;
}

struct Factors {
    std::vector<double> al, d;
    int ifail;
};

Factors factorize(Envelope& e, int ifail = 1) {
    Factors f{std::vector<double>(e.a.size(), -99.0), std::vector<double>(e.n, -99.0), ifail};
    F01MCF(e.n, e.a.data(), e.lal(), e.nrow.data(), f.al.data(), f.d.data(), f.ifail);
    return f;
}

// The shapes of the tests: constant band, arrow (dense last rows), full
// triangle, diagonal, and a random skyline.
const std::vector<std::pair<std::string, std::function<int(int)>>>& shapes() {
    static const std::vector<std::pair<std::string, std::function<int(int)>>> s = {
        {"band 3", [](int i) { return std::min(i, 3); }},
        {"band 12", [](int i) { return std::min(i, 12); }},
        {"arrow", [](int i) { return i > 37 ? i : 1; }},
        {"full", [](int i) { return i; }},
        {"diagonal", [](int) { return 1; }},
        {"skyline", [](int i) { return 1 + int((i * 7919u) % 13u) % i; }},
    };
    return s;
}

// || A - L D L' ||_max over ||A||_max.
double ldl_residual(const Envelope& e, const Factors& f) {
    const Dense a = e.dense(e.a);
    const Dense l = e.dense(f.al);  // symmetric fill; only the lower part is used
    double worst = 0.0, big = 0.0;
    for (int i = 1; i <= e.n; ++i)
        for (int j = 1; j <= i; ++j) {
            double s = 0.0;
            for (int k = 1; k <= j; ++k) s += l(i, k) * f.d[k - 1] * l(j, k);
            worst = std::fmax(worst, std::fabs(s - a(i, j)));
            big = std::fmax(big, std::fabs(a(i, j)));
        }
    return worst / big;
}

}  // namespace

// The factors reproduce A on every shape, keep the envelope layout with unit
// diagonals, and leave NROW as it was.
TEST(F01MCF, FactorsEveryEnvelopeShape) {
    for (const auto& [name, width] : shapes()) {
        for (int n : {1, 2, 5, 40, 101}) {
            Envelope e = make_envelope(n, width, 31 + n);
            const std::vector<int> nrow = e.nrow;
            const Factors f = factorize(e);
            ASSERT_EQ(f.ifail, 0) << name << " " << n;
            EXPECT_EQ(e.nrow, nrow);
            EXPECT_LT(ldl_residual(e, f), 20 * n * kEps) << name << " " << n;
            for (int i = 1; i <= n; ++i) EXPECT_EQ(f.al[e.at(i, i)], 1.0);
            if (name == "diagonal") {
                for (int i = 1; i <= n; ++i) EXPECT_EQ(f.d[i - 1], e.a[e.at(i, i)]);
            }
        }
    }
}

// The sums of the off-diagonal entries are accumulated from 0.0 and then
// taken from A(i, j); the pivot subtracts term by term.
TEST(F01MCF, FollowsTheStepsOnASmallMatrix) {
    Envelope e{3, {1, 2, 3}, {4.0, 2.0, 5.0, 1.0, 3.0, 6.0}};
    const Factors f = factorize(e);
    ASSERT_EQ(f.ifail, 0);
    const double l21 = 2.0 / 4.0, d2 = 5.0 - 2.0 * l21;
    const double g32 = 3.0 - (0.0 + 1.0 * l21);
    const double l31 = 1.0 / 4.0, l32 = g32 / d2;
    const double d3 = (6.0 - 1.0 * l31) - g32 * l32;
    EXPECT_EQ(f.al, (std::vector<double>{1.0, l21, 1.0, l31, l32, 1.0}));
    EXPECT_EQ(f.d, (std::vector<double>{4.0, d2, d3}));
}

TEST(F01MCF, ReportsBadArgumentsAndPivots) {
    // Code 1, nothing read or written beyond NROW, which comes back as given.
    struct Case {
        int n;
        std::vector<int> nrow;
        int lal;
    };
    for (const Case& c : {Case{0, {1}, 1}, Case{3, {1, 3, 1}, 9}, Case{3, {0, 1, 1}, 9},
                          Case{3, {1, 2, 4}, 9}, Case{3, {1, 2, 3}, 5}, Case{2, {1, -5}, 9}}) {
        std::vector<int> nrow = c.nrow;
        std::vector<double> a(9, 1.0), al(9, -5.0), d(3, -5.0);
        int ifail = 1;
        F01MCF(c.n, a.data(), c.lal, nrow.data(), al.data(), d.data(), ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(nrow, c.nrow);
        EXPECT_EQ(al, std::vector<double>(9, -5.0));
    }

    // A negative pivot: soft mode goes on to the end with code 3, hard mode
    // stops with code 2 (and ends the call); NROW is restored either way.
    Envelope e = make_envelope(
        30, [](int i) { return std::min(i, 4); }, 9);
    e.a[e.at(10, 10)] = -50.0;
    const std::vector<int> nrow = e.nrow;
    Factors f = factorize(e, 1);
    EXPECT_EQ(f.ifail, 3);
    EXPECT_LT(f.d[9], 0.0);
    EXPECT_NE(f.d[29], -99.0);
    f = factorize(e, 2);  // quiet, units digit 2: soft
    EXPECT_EQ(f.ifail, 3);
    {
        orven_test::LineCapture cap;
        EXPECT_THROW(factorize(e, 0), HardFailure);
        EXPECT_EQ(e.nrow, nrow);
        EXPECT_THROW(factorize(e, 10), HardFailure);
        EXPECT_EQ(e.nrow, nrow);
        f = factorize(e, -1);
        EXPECT_EQ(f.ifail, 3);
    }
    // A zero or NaN pivot stops with code 2 in every mode.
    for (double bad : {0.0, std::nan("")}) {
        Envelope z = make_envelope(
            6, [](int i) { return i; }, 5);
        z.a[z.at(1, 1)] = bad;
        f = factorize(z, 1);
        EXPECT_EQ(f.ifail, 2);
        EXPECT_EQ(f.d[1], -99.0);
        EXPECT_EQ(z.nrow, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
}

namespace {

// Dense form of the system ISELCT selects, from the factors.
Dense system_matrix(const Envelope& e, const Factors& f, int iselct) {
    const int n = e.n;
    Dense l(n), dm(n), lt(n);
    for (int i = 1; i <= n; ++i) {
        dm(i, i) = f.d[i - 1];
        for (int k = e.first(i); k <= i; ++k) l(i, k) = lt(k, i) = f.al[e.at(i, k)];
    }
    auto mul = [n](const Dense& x, const Dense& y) {
        Dense z(n);
        for (int j = 1; j <= n; ++j)
            for (int k = 1; k <= n; ++k)
                for (int i = 1; i <= n; ++i) z(i, j) += x(i, k) * y(k, j);
        return z;
    };
    switch (iselct) {
        case 1:
            return mul(mul(l, dm), lt);
        case 2:
            return mul(l, dm);
        case 3:
            return mul(dm, lt);
        case 4:
            return mul(l, lt);
        case 5:
            return l;
        default:
            return lt;
    }
}

}  // namespace

// All six systems, several right-hand sides with leading dimensions above N:
// each column satisfies its system, and columns solved together equal
// columns solved alone, bit for bit.
TEST(F04MCF, SolvesAllSixSystems) {
    for (const auto& [name, width] : shapes()) {
        const int n = 45, ir = 3, nrb = 47, nrx = 50;
        Envelope e = make_envelope(n, width, 5);
        const Factors f = factorize(e);
        ASSERT_EQ(f.ifail, 0);
        Rng r(11);
        std::vector<double> b(std::size_t(nrb) * ir);
        for (auto& v : b) v = r.next();
        for (int iselct = 1; iselct <= 6; ++iselct) {
            const Dense m = system_matrix(e, f, iselct);
            std::vector<double> x(std::size_t(nrx) * ir, 123.0);
            int ifail = 1;
            F04MCF(n, f.al.data(), e.lal(), f.d.data(), e.nrow.data(), ir, b.data(), nrb, iselct, x.data(),
                   nrx, ifail);
            ASSERT_EQ(ifail, 0) << name << " " << iselct;
            for (int c = 0; c < ir; ++c) {
                std::vector<double> xc(x.begin() + c * nrx, x.begin() + c * nrx + n);
                std::vector<double> bc(b.begin() + c * nrb, b.begin() + c * nrb + n);
                EXPECT_LT(rel_diff(times(m, xc), bc), 100 * n * kEps) << name << " " << iselct;
                for (int i = n; i < nrx; ++i) EXPECT_EQ(x[c * nrx + i], 123.0);

                std::vector<double> x1(n);
                ifail = 1;
                F04MCF(n, f.al.data(), e.lal(), f.d.data(), e.nrow.data(), 1, bc.data(), n, iselct, x1.data(),
                       n, ifail);
                EXPECT_TRUE(same_bits(x1, xc)) << name << " " << iselct;
            }
        }
    }
}

TEST(F04MCF, ReportsTheFirstFailingGroup) {
    Envelope e = make_envelope(
        4, [](int i) { return std::min(i, 2); }, 3);
    Factors f = factorize(e);
    std::vector<double> b(8, 1.0), x(8, 0.0);
    auto run = [&](int n, std::vector<int> nrow, int lal, int ir, int nrb, int iselct, int nrx,
                   const std::vector<double>& al, const std::vector<double>& d) {
        int ifail = 1;
        F04MCF(n, al.data(), lal, d.data(), nrow.data(), ir, b.data(), nrb, iselct, x.data(), nrx, ifail);
        return ifail;
    };
    const auto& nr = e.nrow;
    const int lal = e.lal();
    EXPECT_EQ(run(0, nr, lal, 1, 4, 1, 4, f.al, f.d), 1);
    EXPECT_EQ(run(4, {1, 2, 3, 5}, lal, 1, 4, 1, 4, f.al, f.d), 1);
    EXPECT_EQ(run(4, nr, lal - 1, 0, 4, 9, 4, f.al, f.d), 1);
    EXPECT_EQ(run(4, nr, lal, 0, 4, 9, 4, f.al, f.d), 2);
    EXPECT_EQ(run(4, nr, lal, 1, 3, 9, 4, f.al, f.d), 2);
    EXPECT_EQ(run(4, nr, lal, 2, 4, 1, 3, f.al, f.d), 2);
    EXPECT_EQ(run(4, nr, lal, 1, 4, 0, 4, f.al, f.d), 3);
    EXPECT_EQ(run(4, nr, lal, 1, 4, 7, 4, f.al, f.d), 3);
    std::vector<double> dz = f.d;
    dz[2] = 0.0;
    std::vector<double> alx = f.al;
    alx[e.at(3, 3)] = 1.0 + kEps;
    for (int iselct = 1; iselct <= 3; ++iselct) EXPECT_EQ(run(4, nr, lal, 1, 4, iselct, 4, alx, dz), 4);
    for (int iselct = 4; iselct <= 6; ++iselct) {
        EXPECT_EQ(run(4, nr, lal, 1, 4, iselct, 4, f.al, dz), 0);
        EXPECT_EQ(run(4, nr, lal, 1, 4, iselct, 4, alx, dz), 5);
    }
    alx[e.at(3, 3)] = std::nan("");
    EXPECT_EQ(run(4, nr, lal, 1, 4, 1, 4, alx, f.d), 5);
    orven_test::LineCapture cap;
    EXPECT_THROW(
        {
            int ifail = 0;
            F04MCF(4, f.al.data(), lal, f.d.data(), nr.data(), 1, b.data(), 4, 8, x.data(), 4, ifail);
        },
        HardFailure);
}
