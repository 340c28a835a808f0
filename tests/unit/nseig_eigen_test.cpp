// SPDX-License-Identifier: BSD-3-Clause
// Real nonsymmetric eigenproblem: balancing, elimination reduction, the
// double-shift QR iteration and the two drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "test_support.hpp"

using namespace orven;
using orven_test::LineCapture;

namespace {

using cd = std::complex<double>;

// Square matrices with a leading dimension (n by default).
using M = orven_test::Matrix;
M square(int n, int ld = 0) { return M(n, n, ld ? ld : std::max(n, 1)); }

double trace(const M& a) {
    double t = 0;
    for (int i = 1; i <= a.n; ++i) t += a(i, i);
    return t;
}

// Uniform in [-1, 1) from the standard generator.  (The exact agreement of
// F02AFF and F02AGF that check_both asserts holds for these matrices but not
// for every matrix: F02APF's column operations start at row l, and when a
// subdiagonal element once negligible stops being so, the rows above it
// that F02APF left alone join the active block again.)
M random_matrix(int n, unsigned seed, int ld = 0) {
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    M a = square(n, ld);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a(i, j) = u(g);
    return a;
}

// Frank matrix: a(i,j) = n+1-max(i,j) for j >= i-1, else 0.  Ill-conditioned
// small eigenvalues.
M frank(int n) {
    M a = square(n);
    for (int i = 1; i <= n; ++i)
        for (int j = std::max(1, i - 1); j <= n; ++j)
            a(i, j) = (i == j + 1) ? n + 1 - i : n + 1 - std::max(i, j);
    return a;
}

// Grcar matrix: -1 on the subdiagonal, 1 on the diagonal and three
// superdiagonals.  Highly nonnormal.
M grcar(int n) {
    M a = square(n);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) a(i, i - 1) = -1;
        for (int j = i; j <= std::min(n, i + 3); ++j) a(i, j) = 1;
    }
    return a;
}

// Kahan-like upper triangular matrix with a dense full perturbation of the
// lower part: diag s^(i-1), upper -c s^(i-1), plus a small random lower part.
M kahan_like(int n) {
    M a = square(n);
    const double th = 1.2, s = std::sin(th), c = std::cos(th);
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> u(-1e-6, 1e-6);
    for (int i = 1; i <= n; ++i) {
        const double si = std::pow(s, i - 1);
        a(i, i) = si;
        for (int j = i + 1; j <= n; ++j) a(i, j) = -c * si;
        for (int j = 1; j < i; ++j) a(i, j) = u(g);
    }
    return a;
}

// Jordan block of order n with eigenvalue lam.
M jordan(int n, double lam) {
    M a = square(n);
    for (int i = 1; i <= n; ++i) {
        a(i, i) = lam;
        if (i < n) a(i, i + 1) = 1;
    }
    return a;
}

// Companion matrix of the monic polynomial with the given roots (real).
M companion(const std::vector<double>& roots) {
    const int n = int(roots.size());
    std::vector<double> c(n + 1, 0.0);  // c[k] coefficient of x^k
    c[0] = 1;
    for (double r : roots) {
        for (int k = n; k >= 1; --k) c[k] = c[k - 1] - r * c[k];
        c[0] = -r * c[0];
    }
    // After the loop c holds the coefficients of prod (x - r), leading c[n].
    M a = square(n);
    for (int i = 2; i <= n; ++i) a(i, i - 1) = 1;
    for (int i = 1; i <= n; ++i) a(i, n) = -c[i - 1] / c[n];
    return a;
}

// A matrix whose eigenvalues are partly isolated by balancing: a random
// block in the middle, triangular rows and columns around it, the whole
// permuted.
M isolated(int n, int b, unsigned seed) {
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    M t = square(n);
    const int lo = (n - b) / 2 + 1, hi = lo + b - 1;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            const bool in_block = i >= lo && i <= hi && j >= lo && j <= hi;
            if (i <= j || in_block) t(i, j) = u(g);
        }
    for (int i = 1; i <= n; ++i)
        if (i < lo || i > hi) t(i, i) = 10.0 + i;  // distinct isolated values
    std::vector<int> perm(n);
    for (int i = 0; i < n; ++i) perm[i] = i + 1;
    std::shuffle(perm.begin(), perm.end(), g);
    M a = square(n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a(perm[i - 1], perm[j - 1]) = t(i, j);
    return a;
}

struct Eig {
    std::vector<double> wr, wi, vr, vi;
    std::vector<int> its;
    int ifail;
};

Eig run_f02agf(M a, int ldv = 0, int ifail = 1) {
    const int n = a.n;
    if (!ldv) ldv = std::max(n, 1);
    Eig e;
    e.wr.assign(n, -7);
    e.wi.assign(n, -7);
    e.vr.assign(size_t(ldv) * n, -7);
    e.vi.assign(size_t(ldv) * n, -7);
    e.its.assign(n, -7);
    e.ifail = ifail;
    F02AGF(a.data(), a.ld, n, e.wr.data(), e.wi.data(), e.vr.data(), ldv, e.vi.data(), ldv, e.its.data(),
           e.ifail);
    return e;
}

Eig run_f02aff(M a, int ifail = 1) {
    const int n = a.n;
    Eig e;
    e.wr.assign(n, -7);
    e.wi.assign(n, -7);
    e.its.assign(n, -7);
    e.ifail = ifail;
    F02AFF(a.data(), a.ld, n, e.wr.data(), e.wi.data(), e.its.data(), e.ifail);
    return e;
}

const double eps = 1.1102230246251565e-16;

// Checks every property the drivers promise for the matrix a and returns
// the largest scaled residual.
double check_eigen(const M& a, const Eig& e, int ldv, const std::string& what) {
    const int n = a.n;
    EXPECT_EQ(e.ifail, 0) << what;
    const double anorm = std::max(orven_test::norm1(a), 1e-300);
    double worst = 0;
    // Pairs: adjacent, conjugate, positive imaginary part first, ITS signs.
    for (int j = 0; j < n; ++j) {
        if (e.wi[j] > 0) {
            EXPECT_LT(j + 1, n) << what;
            if (j + 1 >= n) break;
            EXPECT_EQ(e.wr[j + 1], e.wr[j]) << what << " j=" << j;
            EXPECT_EQ(e.wi[j + 1], -e.wi[j]) << what << " j=" << j;
            EXPECT_EQ(e.its[j + 1], -e.its[j]) << what << " j=" << j;
            EXPECT_GE(e.its[j], 0) << what;
            ++j;
        } else {
            EXPECT_EQ(e.wi[j], 0.0) << what << " j=" << j;  // negative only second in a pair
            EXPECT_GE(e.its[j] + (j > 0 ? std::max(e.its[j - 1], 0) : 0), 0) << what;
        }
    }
    // Trace.
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += e.wr[j];
    EXPECT_LE(std::fabs(sum - trace(a)), 100 * n * eps * anorm) << what;
    // Residuals, norms, largest component.
    for (int j = 0; j < n; ++j) {
        std::vector<cd> v(n);
        for (int i = 0; i < n; ++i) v[i] = cd(e.vr[i + size_t(j) * ldv], e.vi[i + size_t(j) * ldv]);
        double nv = 0, big = 0;
        for (int i = 0; i < n; ++i) nv += std::norm(v[i]), big = std::max(big, std::abs(v[i]));
        EXPECT_NEAR(std::sqrt(nv), 1.0, 1e-14 * n + 1e-15) << what << " j=" << j;
        // One of the components of largest modulus (up to rounding: several
        // may tie) is real and positive.
        bool real_positive = false;
        for (int i = 0; i < n; ++i)
            if (std::abs(v[i]) >= big * (1 - 1e-12) && v[i].real() > 0 && std::fabs(v[i].imag()) <= 1e-15)
                real_positive = true;
        EXPECT_TRUE(real_positive) << what << " j=" << j;
        if (e.wi[j] == 0) {
            for (int i = 0; i < n; ++i) EXPECT_EQ(v[i].imag(), 0.0) << what;
        }
        if (j > 0 && e.wi[j] < 0) {
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(e.vr[i + size_t(j) * ldv], e.vr[i + size_t(j - 1) * ldv]) << what;
                EXPECT_EQ(e.vi[i + size_t(j) * ldv], -e.vi[i + size_t(j - 1) * ldv]) << what;
            }
        }
        const cd lam(e.wr[j], e.wi[j]);
        double res = 0;
        for (int i = 1; i <= n; ++i) {
            cd s = 0;
            for (int k = 1; k <= n; ++k) s += a(i, k) * v[k - 1];
            res += std::norm(s - lam * v[i - 1]);
        }
        const double scaled = std::sqrt(res) / (std::max(n, 1) * eps * anorm);
        worst = std::max(worst, scaled);
        EXPECT_LT(scaled, 100.0) << what << " j=" << j;
    }
    return worst;
}

void check_both(const M& a, const std::string& what, int ldv = 0) {
    if (!ldv) ldv = a.n;
    Eig e = run_f02agf(a, ldv);
    check_eigen(a, e, ldv, what);
    // The eigenvalue driver works on the same active windows: identical
    // values, except that a double real value (q = 0) counts as a
    // (degenerate) complex pair there.
    Eig f = run_f02aff(a);
    EXPECT_EQ(f.ifail, 0) << what;
    for (int j = 0; j < a.n; ++j) {
        if (e.wi[j] == 0 && f.wi[j] == 0) {
            EXPECT_EQ(f.wr[j], e.wr[j]) << what << " j=" << j;
            EXPECT_EQ(f.its[j], e.its[j]) << what << " j=" << j;
        } else {
            EXPECT_EQ(f.wi[j], e.wi[j]) << what << " j=" << j;
            EXPECT_EQ(f.wr[j], e.wr[j]) << what << " j=" << j;
        }
    }
}

// ------------------------------------------------------------ balancing

TEST(F01ATF, ScalingIsAnExactDiagonalSimilarity) {
    M a = random_matrix(6, 3);
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) a(i, j) *= std::pow(2.0, 3 * (i - j));
    M b = a;
    int klow = -1, khigh = -1;
    std::vector<double> scale(6);
    F01ATF(6, 2, b.data(), b.ld, klow, khigh, scale.data());
    EXPECT_EQ(klow, 1);
    EXPECT_EQ(khigh, 6);
    bool scaled = false;
    for (int i = 1; i <= 6; ++i) {
        int e;
        EXPECT_EQ(std::frexp(scale[i - 1], &e), 0.5) << "power of the radix";
        scaled |= scale[i - 1] != 1.0;
    }
    EXPECT_TRUE(scaled);
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(b(i, j), a(i, j) * scale[j - 1] / scale[i - 1]);
    // Row and column norms now within a factor of the radix squared of each
    // other.
    for (int i = 1; i <= 6; ++i) {
        double cn = 0, rn = 0;
        for (int j = 1; j <= 6; ++j)
            if (j != i) cn += std::fabs(b(j, i)), rn += std::fabs(b(i, j));
        EXPECT_LT(std::max(cn / rn, rn / cn), 4.0 * 4.0) << i;
    }
}

TEST(F01ATF, IsolationAndRecord) {
    // Upper triangular: everything isolated, nothing moved.
    M t = random_matrix(5, 4);
    for (int j = 1; j <= 5; ++j)
        for (int i = j + 1; i <= 5; ++i) t(i, j) = 0;
    M b = t;
    int klow, khigh;
    std::vector<double> scale(5, -1);
    F01ATF(5, 2, b.data(), b.ld, klow, khigh, scale.data());
    EXPECT_EQ(klow, 1);
    EXPECT_EQ(khigh, 0);
    EXPECT_EQ(b.v, t.v);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(scale[i - 1], i);
    // N = 1.
    double one = 3.5, s1 = 0;
    F01ATF(1, 2, &one, 1, klow, khigh, &s1);
    EXPECT_EQ(klow, 1);
    EXPECT_EQ(khigh, 0);
    EXPECT_EQ(s1, 1.0);
    // Row 2 has a zero off-diagonal part: it goes to the bottom (record 2
    // at position 3), then column 1 of the remaining 2 by 2 block... is full,
    // so the block is rows/columns 1..2.
    M c = square(3);
    const double v[3][3] = {{1, 2, 3}, {0, 5, 0}, {4, 6, 7}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) c(i + 1, j + 1) = v[i][j];
    std::vector<double> sc(3);
    F01ATF(3, 2, c.data(), c.ld, klow, khigh, sc.data());
    EXPECT_EQ(klow, 1);
    EXPECT_EQ(khigh, 2);
    EXPECT_EQ(sc[2], 2.0);
    EXPECT_EQ(c(3, 3), 5.0);
    EXPECT_EQ(c(3, 1), 0.0);
    EXPECT_EQ(c(3, 2), 0.0);
}

TEST(F01ATF, NonFiniteEntriesDoNotHang) {
    M a = random_matrix(4, 5);
    a(2, 3) = INFINITY;
    a(3, 1) = NAN;
    int klow, khigh;
    std::vector<double> scale(4);
    F01ATF(4, 2, a.data(), a.ld, klow, khigh, scale.data());
    EXPECT_LE(klow, khigh + 1);
}

// ------------------------------------------------ reduction and its record

// A * V = V * H for the balanced-and-reduced matrix H and the transformation
// V formed by F01APF with the balancing undone by F01AUF.
void check_similarity(const M& a0, const std::string& what) {
    const int n = a0.n;
    M h = a0;
    int klow, khigh;
    std::vector<double> scale(n);
    std::vector<int> irow(n, -5);
    F01ATF(n, 2, h.data(), h.ld, klow, khigh, scale.data());
    F01AKF(n, klow, khigh, h.data(), h.ld, irow.data());
    M v = square(n);
    F01APF(n, klow, khigh, irow.data(), h.data(), h.ld, v.data(), v.ld);
    F01AUF(n, klow, khigh, n, scale.data(), v.data(), v.ld);
    for (int j = klow + 1; j <= khigh; ++j) {
        EXPECT_GE(irow[j - 1], j) << what;
        EXPECT_LE(irow[j - 1], khigh) << what;
    }
    // Zero the multipliers: H proper.
    for (int j = 1; j <= n; ++j)
        for (int i = j + 2; i <= n; ++i) {
            if (j >= klow && i <= khigh) {
                EXPECT_LE(std::fabs(h(i, j)), 1.0) << what << " multiplier";
            } else {
                EXPECT_EQ(h(i, j), 0.0) << what << " i=" << i << " j=" << j;
            }
            h(i, j) = 0;
        }
    double r = 0;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            double av = 0, vh = 0;
            for (int k = 1; k <= n; ++k) av += a0(i, k) * v(k, j), vh += v(i, k) * h(k, j);
            r = std::max(r, std::fabs(av - vh));
        }
    EXPECT_LT(r, 100 * n * eps * orven_test::norm1(a0) * orven_test::norm1(v)) << what;
}

TEST(F01AKF, ReductionIsASimilarity) {
    check_similarity(random_matrix(1, 1), "n=1");
    check_similarity(random_matrix(2, 1), "n=2");
    check_similarity(random_matrix(9, 2), "random 9");
    check_similarity(random_matrix(40, 3), "random 40");
    check_similarity(isolated(12, 5, 4), "isolated 12");
    check_similarity(isolated(30, 20, 5), "isolated 30");
    check_similarity(frank(8), "frank 8");
}

// ------------------------------------------------------------ drivers

TEST(F02AGF, OneByOne) {
    M a = square(1);
    a(1, 1) = -2.5;
    Eig e = run_f02agf(a);
    EXPECT_EQ(e.ifail, 0);
    EXPECT_EQ(e.wr[0], -2.5);
    EXPECT_EQ(e.wi[0], 0.0);
    EXPECT_EQ(e.its[0], 0);
    EXPECT_EQ(e.vr[0], 1.0);
    EXPECT_EQ(e.vi[0], 0.0);
    Eig f = run_f02aff(a);
    EXPECT_EQ(f.ifail, 0);
    EXPECT_EQ(f.wr[0], -2.5);
    EXPECT_EQ(f.wi[0], 0.0);
    EXPECT_EQ(f.its[0], 0);
}

TEST(F02AGF, ZeroMatrixGivesUnitVectors) {
    M a = square(4);
    Eig e = run_f02agf(a);
    EXPECT_EQ(e.ifail, 0);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(e.wr[j], 0.0);
        EXPECT_EQ(e.wi[j], 0.0);
        EXPECT_EQ(e.its[j], 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(e.vr[i + 4 * j], i == j ? 1.0 : 0.0);
            EXPECT_EQ(e.vi[i + 4 * j], 0.0);
        }
    }
}

TEST(F02AGF, TriangularNeedsNoIteration) {
    M t = random_matrix(7, 11);
    for (int j = 1; j <= 7; ++j)
        for (int i = j + 1; i <= 7; ++i) t(i, j) = 0;
    for (int i = 1; i <= 7; ++i) t(i, i) = i;  // distinct
    Eig e = run_f02agf(t);
    check_eigen(t, e, 7, "upper triangular");
    Eig f = run_f02aff(t);
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(e.wr[j], j + 1.0);
        EXPECT_EQ(f.wr[j], j + 1.0);
        EXPECT_EQ(e.its[j], 0);
        EXPECT_EQ(f.its[j], 0);
        EXPECT_EQ(f.wi[j], 0.0);
    }
}

TEST(F02AGF, ComplexPairOfATwoByTwo) {
    M a = square(2);
    a(1, 1) = 1;
    a(1, 2) = 2;
    a(2, 1) = -3;
    a(2, 2) = 1;  // eigenvalues 1 +- i sqrt(6)
    Eig e = run_f02agf(a);
    check_eigen(a, e, 2, "2x2 pair");
    EXPECT_DOUBLE_EQ(e.wr[0], 1.0);
    EXPECT_DOUBLE_EQ(e.wi[0], std::sqrt(6.0));
    EXPECT_EQ(e.its[0], 0);
    EXPECT_EQ(e.its[1], 0);
    Eig f = run_f02aff(a);
    EXPECT_EQ(f.wi[0], e.wi[0]);
    EXPECT_GT(f.wi[0], 0);
}

TEST(F02AGF, RandomMatrices) {
    for (int n : {2, 3, 5, 10, 31, 64, 100, 250}) {
        for (unsigned seed : {1u, 2u}) {
            M a = random_matrix(n, 100 * n + seed);
            check_both(a, "random n=" + std::to_string(n));
        }
    }
    // Leading dimensions larger than N.
    check_both(random_matrix(13, 9, 17), "random ld", 15);
}

TEST(F02AGF, ClassicHardMatrices) {
    check_both(frank(12), "frank 12");
    check_both(grcar(20), "grcar 20");
    check_both(kahan_like(15), "kahan-like 15");
    check_both(jordan(6, 2.0), "jordan 6");
    check_both(companion({1, 2, 3, 4, 5, 6}), "companion 1..6");
    check_both(companion({-1, 0.5, 0.25, 3}), "companion mixed");
    check_both(isolated(10, 4, 21), "isolated 10/4");
    check_both(isolated(25, 11, 22), "isolated 25/11");
    check_both(isolated(8, 0, 23), "all isolated");
    // Frank: eigenvalues real and positive, their product is det = 1.
    Eig e = run_f02aff(frank(10));
    double prod = 1;
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(e.wi[j], 0.0);
        EXPECT_GT(e.wr[j], 0.0);
        prod *= e.wr[j];
    }
    EXPECT_NEAR(prod, 1.0, 1e-4);
    // Companion of known roots.
    Eig c = run_f02aff(companion({1, 2, 3, 4, 5, 6}));
    std::vector<double> w = c.wr;
    std::sort(w.begin(), w.end());
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(w[j], j + 1.0, 1e-8);
}

TEST(F02AGF, CyclicPermutationUsesExceptionalShifts) {
    // Standard shifts make no progress on a cyclic permutation matrix; the
    // exceptional shifts at the 11th and 21st iterations get it going.
    for (int n : {3, 4, 8}) {
        M a = square(n);
        for (int i = 2; i <= n; ++i) a(i, i - 1) = 1;
        a(1, n) = 1;
        Eig e = run_f02agf(a);
        check_eigen(a, e, n, "cyclic " + std::to_string(n));
        int most = 0;
        for (int j = 0; j < n; ++j) most = std::max(most, std::abs(e.its[j]));
        EXPECT_GT(most, 10) << n;
        check_both(a, "cyclic " + std::to_string(n));
    }
}

TEST(F02AGF, BudgetExhaustedIsCodeOne) {
    // A NaN never passes a deflation test: the budget runs out.
    M a = random_matrix(3, 8);
    a(2, 1) = NAN;
    {
        Eig e = run_f02agf(a, 0, 1);
        EXPECT_EQ(e.ifail, 1);
        Eig f = run_f02aff(a, 1);
        EXPECT_EQ(f.ifail, 1);
    }
    {
        LineCapture cap;
        Eig e = run_f02agf(a, 0, -1);
        EXPECT_EQ(e.ifail, 1);
        Eig f = run_f02aff(a, -1);
        EXPECT_EQ(f.ifail, 1);
        EXPECT_EQ(cap.shown(), (std::vector<std::string>{
                                   " ** ABNORMAL EXIT from ORVEN Library routine F02AGF: IFAIL =     1",
                                   " ** ORVEN soft failure - control returned",
                                   " ** ABNORMAL EXIT from ORVEN Library routine F02AFF: IFAIL =     1",
                                   " ** ORVEN soft failure - control returned"}));
    }
    {
        LineCapture cap;
        EXPECT_THROW(run_f02agf(a, 0, 0), HardFailure);
        EXPECT_THROW(run_f02aff(a, 0), HardFailure);
    }
    // The stages report under their own names.
    M h = square(3);
    h(1, 1) = 1, h(1, 2) = 2, h(2, 1) = NAN, h(2, 2) = 1, h(3, 2) = 1, h(3, 3) = 1;
    {
        LineCapture cap;
        std::vector<double> wr(3), wi(3);
        std::vector<int> its(3);
        M hh = h;
        int ifail = -1;
        F02APF(3, eps, hh.data(), 3, wr.data(), wi.data(), its.data(), ifail);
        EXPECT_EQ(ifail, 1);
        M v = square(3);
        for (int i = 1; i <= 3; ++i) v(i, i) = 1;
        hh = h;
        ifail = -1;
        F02AQF(3, 1, 3, eps, hh.data(), 3, v.data(), 3, wr.data(), wi.data(), its.data(), ifail);
        EXPECT_EQ(ifail, 1);
        auto shown = cap.shown();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0], " ** ABNORMAL EXIT from ORVEN Library routine F02APF: IFAIL =     1");
        EXPECT_EQ(shown[2], " ** ABNORMAL EXIT from ORVEN Library routine F02AQF: IFAIL =     1");
    }
}

TEST(F02AQF, IsolatedRangeIsReadOff) {
    // Rows and columns outside LOW..UPP already triangular: their
    // eigenvalues are read off with no iteration, their vectors come from
    // the Schur form.
    M a = square(5);
    const double v[5][5] = {
        {1, 2, 3, 4, 5}, {0, 2, 1, 1, 1}, {0, 3, 4, 2, 1}, {0, 0, -1, 5, 2}, {0, 0, 0, 0, 9}};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) a(i + 1, j + 1) = v[i][j];
    M h = a, vv = square(5);
    for (int i = 1; i <= 5; ++i) vv(i, i) = 1;
    std::vector<double> wr(5), wi(5);
    std::vector<int> its(5, -3);
    int ifail = 1;
    F02AQF(5, 2, 4, eps, h.data(), 5, vv.data(), 5, wr.data(), wi.data(), its.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(wr[0], 1.0);
    EXPECT_EQ(wr[4], 9.0);
    EXPECT_EQ(its[0], 0);
    EXPECT_EQ(its[4], 0);
    // Packed vectors: A * V = V * (quasi-diagonal of eigenvalues).
    for (int j = 1; j <= 5; ++j) {
        if (wi[j - 1] != 0) continue;
        for (int i = 1; i <= 5; ++i) {
            double s = 0;
            for (int k = 1; k <= 5; ++k) s += a(i, k) * vv(k, j);
            EXPECT_NEAR(s, wr[j - 1] * vv(i, j), 1e-12) << i << " " << j;
        }
    }
}

}  // namespace
