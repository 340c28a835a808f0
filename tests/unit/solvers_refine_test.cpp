// SPDX-License-Identifier: BSD-3-Clause
// Dense real solvers: F04ARF, F04ATF (F04AHF, F04AJF), F04ASF (F04AFF,
// F04AGF).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orven/lu.hpp"
#include "orven/services.hpp"
#include "orven/solvers.hpp"
#include "orven/detail/lu.hpp"
#include "test_support.hpp"

using namespace orven;
using orven_test::LineCapture;
using orven_test::Rng;

namespace {

// Tolerance unit for the relative error bounds below.
const double kEps = X02AJF();

// The draw of below(19) shifted down by 9, giving small signed integers.
int small_int(Rng& g) { return int(g.below(19)) - 9; }

// A system with integer entries and an exactly formed right-hand side:
// A n by n with leading dimension lda, x of small integers, b = A*x
// (every partial sum an integer below 2^53, so exact).
struct System {
    int n, lda;
    std::vector<double> a, x, b;
};

// The same seed always gives the same A and x, since x is drawn after all of A.
System integer_system(int n, int lda, std::uint64_t seed, bool spd) {
    Rng rng(seed);
    System s{n, lda, std::vector<double>(std::size_t(lda) * n, 0.0), std::vector<double>(n),
             std::vector<double>(n, 0.0)};
    // One-based accessor into column-major storage with stride lda.
    auto A = [&](int i, int j) -> double& { return s.a[(i - 1) + std::size_t(j - 1) * lda]; };
    if (spd) {  // M'*M + n*I with small integer M
        std::vector<double> m(std::size_t(n) * n);
        for (double& v : m) v = small_int(rng);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) {
                double t = i == j ? n : 0.0;
                for (int k = 0; k < n; ++k)
                    t += m[k + std::size_t(i - 1) * n] * m[k + std::size_t(j - 1) * n];
                A(i, j) = t;
            }
    } else {
        // General case: small integers off the diagonal, with 4n added to each diagonal entry.
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) A(i, j) = small_int(rng) + (i == j ? 4.0 * n : 0.0);
    }
    for (int i = 0; i < n; ++i) s.x[i] = small_int(rng);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) s.b[i - 1] += A(i, j) * s.x[j - 1];
    return s;
}

// Infinity-norm relative error: the largest absolute error divided by the largest |x|; c = {1.5,
// 2} against x = {1, 2} gives 0.5/2 = 0.25.
double max_rel_error(const std::vector<double>& c, const std::vector<double>& x) {
    double e = 0.0, m = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        e = std::fmax(e, std::fabs(c[i] - x[i]));
        m = std::fmax(m, std::fabs(x[i]));
    }
    return e / m;
}

// Summary and soft-failure lines in the same format as in the complex solver's test, for any
// routine name.
std::vector<std::string> summary(const char* routine, int code) {
    std::string c = std::to_string(code);
    return {std::string(" ** ABNORMAL EXIT from ORVEN Library routine ") + routine +
                ": IFAIL =" + std::string(6 - c.size(), ' ') + c,
            " ** ORVEN soft failure - control returned"};
}

// Appends the summary to the routine's own records, giving the full expected capture.
std::vector<std::string> lines(std::vector<std::string> records, const char* routine, int code) {
    for (auto& l : summary(routine, code)) records.push_back(l);
    return records;
}

// The routines' own records (every line but the summary and the
// soft-failure line) are written 80 characters long.
bool records_are_80_long(const LineCapture& cap) {
    // Lines containing "ORVEN" are the summary and soft-failure lines, so they are skipped; every
    // other line must be exactly 80 long.
    for (const auto& [unit, text] : cap.lines)
        if (text.find("ORVEN") == std::string::npos && text.size() != 80) return false;
    return true;
}

// ---------------------------------------------------------------- F04ARF

TEST(F04ARF, SolvesAndLeavesTheFactors) {
    // Order 30 with leading dimension 33, so the padding rows lie between columns.
    System s = integer_system(30, 33, 1, false);
    std::vector<double> c(30), wk(30);
    int ifail = 0;
    F04ARF(s.a.data(), s.lda, s.b.data(), s.n, c.data(), wk.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_LT(max_rel_error(c, s.x), 100 * kEps);
    // The pivot row numbers come back as reals, so each must equal its own rounding.
    for (double p : wk) EXPECT_EQ(p, std::round(p));  // pivot rows as reals
}

TEST(F04ARF, Failures) {
    // Column-major rows [1, 2] and [0, 0].
    std::vector<double> a{1, 0, 2, 0}, b{1, 2}, c{7, 7}, wk(2);
    int ifail = 1;  // zero second row: approximately singular, C a copy of B
    F04ARF(a.data(), 2, b.data(), 2, c.data(), wk.data(), ifail);
    EXPECT_EQ(ifail, 1);
    EXPECT_EQ(c, b);

    LineCapture cap;
    ifail = 1;  // quiet
    F04ARF(a.data(), 2, b.data(), -1, c.data(), wk.data(), ifail);
    EXPECT_EQ(ifail, 2);
    EXPECT_TRUE(cap.shown().empty());
    ifail = -1;
    F04ARF(a.data(), 2, b.data(), -1, c.data(), wk.data(), ifail);
    EXPECT_EQ(ifail, 2);
    EXPECT_EQ(cap.shown(), lines({" ** On entry, N.lt.0: N =              -1"}, "F04ARF", 2));
    // Clearing the capture lets the next call's output be compared alone.
    cap.lines.clear();
    ifail = -1;
    F04ARF(a.data(), 1, b.data(), 2, c.data(), wk.data(), ifail);
    EXPECT_EQ(ifail, 2);
    EXPECT_EQ(cap.shown(), lines({" ** On entry, IA.lt.max(1,N): IA =               1, N =               2"},
                                 "F04ARF", 2));
    cap.lines.clear();
    ifail = -1;
    // Same singular A, now with IFAIL = -1, so the singularity record and summary appear.
    F04ARF(a.data(), 2, b.data(), 2, c.data(), wk.data(), ifail);
    EXPECT_EQ(cap.shown(), lines({" ** Matrix A is approximately singular."}, "F04ARF", 1));
    EXPECT_TRUE(records_are_80_long(cap));
}

// ---------------------------------------------------------------- F04ATF

TEST(F04ATF, RefinedSolutionIsCorrectToWorkingPrecision) {
    for (int n : {1, 7, 40, 130}) {
        // Leading dimension N+2 for A and N+1 for AA, so the two strides differ from each other
        // and from N.
        System s = integer_system(n, n + 2, 10 + n, false);
        const std::vector<double> a0 = s.a;
        std::vector<double> c(n), aa(std::size_t(n + 1) * n), wk1(n), wk2(n);
        int ifail = 0;
        F04ATF(s.a.data(), s.lda, s.b.data(), n, c.data(), aa.data(), n + 1, wk1.data(), wk2.data(), ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_LE(max_rel_error(c, s.x), kEps) << n;
        // F04ATF keeps its factors in AA, so A must come back unchanged.
        EXPECT_EQ(s.a, a0);  // A unchanged
    }
}

// Refinement on an ill-conditioned system still reaches the exact integer
// solution where plain elimination (F04ARF) is off in many digits.
TEST(F04ATF, RefinementRecoversWhatEliminationLoses) {
    // First row and column all ones, each other entry the sum of its upper and left neighbours;
    // a(1,1) = 2, a(2,2) = 6.
    const int n = 10;  // Pascal matrix: integers, condition about 8e9
    std::vector<double> a(n * n), x(n), b(n, 0.0);
    for (int i = 0; i < n; ++i) a[i] = a[i * n] = 1.0;
    for (int j = 1; j < n; ++j)
        for (int i = 1; i < n; ++i) a[i + j * n] = a[(i - 1) + j * n] + a[i + (j - 1) * n];
    // The solution cycles through -2, -1, 0, 1, 2.
    for (int i = 0; i < n; ++i) x[i] = (i % 5) - 2;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) b[i] += a[i + j * n] * x[j];
    // lu is a copy because F04ARF overwrites its matrix with the factors.
    std::vector<double> c(n), aa(n * n), wk1(n), wk2(n), lu = a;
    int ifail = 0;
    F04ATF(a.data(), n, b.data(), n, c.data(), aa.data(), n, wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_LE(max_rel_error(c, x), kEps);
    // Elimination without refinement on the same system must miss the exact solution by more than
    // 1e-9.
    F04ARF(lu.data(), n, b.data(), n, c.data(), wk1.data(), ifail);
    EXPECT_GT(max_rel_error(c, x), 1e-9);
}

TEST(F04ATF, Failures) {
    std::vector<double> a{1, 0, 2, 0}, b{1, 2}, c{7, 7}, aa(4), wk1(2), wk2(2);
    LineCapture cap;
    int ifail = -1;
    // IAA below max(1, N) has code 3 here.
    F04ATF(a.data(), 2, b.data(), 2, c.data(), aa.data(), 1, wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 3);
    EXPECT_EQ(
        cap.shown(),
        lines({" ** On entry, IAA.lt.max(1,N): IAA =               1, N =               2"}, "F04ATF", 3));
    cap.lines.clear();
    ifail = -1;  // zero row
    // Unlike F04ARF, a singular A leaves C as it was.
    F04ATF(a.data(), 2, b.data(), 2, c.data(), aa.data(), 2, wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 1);
    EXPECT_EQ(c, (std::vector<double>{7, 7}));
    EXPECT_EQ(cap.shown(), lines({" ** Matrix A is approximately singular."}, "F04ATF", 1));
    cap.lines.clear();
    // The Hilbert matrix of order 13 (condition about 1e18 as rounded):
    // the corrections stop halving.
    const int n = 13;
    std::vector<double> hilb(n * n), ones(n, 1.0), x(n), aa13(n * n), w1(n), w2(n);
    // Entry (i, j) counted from 0 is 1/(i+j+1).
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) hilb[i + j * n] = 1.0 / (i + j + 1);
    ifail = -1;
    F04ATF(hilb.data(), n, ones.data(), n, x.data(), aa13.data(), n, w1.data(), w2.data(), ifail);
    EXPECT_EQ(ifail, 2);
    EXPECT_EQ(cap.shown(), lines({" ** Matrix A is too ill-conditioned."}, "F04ATF", 2));
    EXPECT_TRUE(records_are_80_long(cap));
    // N = 0: nothing is touched.
    ifail = 0;
    // N = 0 with leading dimensions of 1 passes the checks and writes nothing.
    F04ATF(a.data(), 1, b.data(), 0, c.data(), aa.data(), 1, wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(c, (std::vector<double>{7, 7}));
}

// A right-hand side that is not finite never yields an accepted solution.
TEST(F04ATF, NonFiniteSolutionIsNotAccepted) {
    System s = integer_system(5, 5, 3, false);
    std::vector<double> c(5), aa(25), wk1(5), wk2(5);
    // NaN and infinity placed in one element of b must both give code 2.
    for (double bad : {std::nan(""), HUGE_VAL}) {
        std::vector<double> b = s.b;
        b[2] = bad;
        int ifail = 1;
        F04ATF(s.a.data(), 5, b.data(), 5, c.data(), aa.data(), 5, wk1.data(), wk2.data(), ifail);
        EXPECT_EQ(ifail, 2);
    }
}

// Solution elements (F04ATF) or matrix elements (F04ASF) so large that
// splitting them for the double-length products would overflow: the
// refinement still converges.
TEST(Solvers, HugeElements) {
    System s = integer_system(20, 20, 4, false);
    // Scaling x and b by a power of two is exact, and A x = b still holds.
    for (double& v : s.x) v *= 0x1p996;
    for (double& v : s.b) v *= 0x1p996;
    std::vector<double> c(20), aa(400), wk1(20), wk2(20);
    int ifail = 1;
    F04ATF(s.a.data(), 20, s.b.data(), 20, c.data(), aa.data(), 20, wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_LE(max_rel_error(c, s.x), kEps);

    System p = integer_system(10, 10, 5, true);
    // A and b scaled alike leave the solution p.x unchanged.
    for (double& v : p.a) v *= 0x1p1000;
    for (double& v : p.b) v *= 0x1p1000;
    // ifail still holds 0 from the successful F04ATF call, so a failure here would be hard.
    F04ASF(p.a.data(), 10, p.b.data(), 10, c.data(), wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 0);
    // Only the first 10 of the 20 elements of c belong to this system.
    EXPECT_LE(max_rel_error(std::vector<double>(c.begin(), c.begin() + 10), p.x), kEps);
}

TEST(F04AHF, IterationCounts) {
    // The identity: the first correction is the solution, the second zero.
    const int n = 4;
    std::vector<double> a(n * n, 0.0), b{1, -2, 3, 0.5}, x(n), r(n), rpiv(n);
    // Stride n+1 in column-major storage walks the diagonal.
    for (int i = 0; i < n; ++i) a[i * (n + 1)] = 1.0;
    std::vector<double> aa = a;
    int info = 0, iter = 0, ifail = 1;
    // F04AHF takes both the original A and the factors from F07ADG, with their pivot rows.
    F07ADG(n, n, aa.data(), n, rpiv.data(), info);
    ASSERT_EQ(info, 0);
    F04AHF(n, 1, a.data(), n, aa.data(), n, rpiv.data(), b.data(), n, kEps, x.data(), n, r.data(), n, iter,
           ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(iter, 2);
    EXPECT_EQ(x, b);
    // b = 0: one iteration, x = 0.
    std::vector<double> zero(n, 0.0);
    F04AHF(n, 1, a.data(), n, aa.data(), n, rpiv.data(), zero.data(), n, kEps, x.data(), n, r.data(), n, iter,
           ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(iter, 1);
    EXPECT_EQ(x, zero);
}

// Several right-hand sides at once give each column what one alone gives.
TEST(F04AHF, ColumnsAreIndependent) {
    System s = integer_system(25, 25, 5, false);
    System t = integer_system(25, 25, 6, false);  // other x, same construction
    // Two columns with leading dimension 27; the second is -b + t.x.
    std::vector<double> b2(2 * 27, 0.0);
    for (int i = 0; i < 25; ++i) {
        b2[i] = s.b[i];
        b2[27 + i] = -s.b[i] + t.x[i];
    }
    // X and R get leading dimensions 26 and 28, each different from B's.
    std::vector<double> aa = s.a, rpiv(25), x(2 * 26), r(2 * 28), x1(25), r1(25);
    int info = 0, iter = 0, iter1 = 0, ifail = 1;
    F07ADG(25, 25, aa.data(), 25, rpiv.data(), info);
    F04AHF(25, 2, s.a.data(), 25, aa.data(), 25, rpiv.data(), b2.data(), 27, kEps, x.data(), 26, r.data(), 28,
           iter, ifail);
    EXPECT_EQ(ifail, 0);
    // Each column solved alone with leading dimension 25 must equal its column of the combined
    // solve exactly.
    for (int col = 0; col < 2; ++col) {
        F04AHF(25, 1, s.a.data(), 25, aa.data(), 25, rpiv.data(), b2.data() + 27 * col, 27, kEps, x1.data(),
               25, r1.data(), 25, iter1, ifail);
        EXPECT_EQ(std::vector<double>(x.begin() + 26 * col, x.begin() + 26 * col + 25), x1);
    }
}

// ---------------------------------------------------------------- F04ASF

TEST(F04ASF, TwoByTwo) {
    const double nan = std::nan("");
    // Column-major with NaN in the lower slot; the upper triangle gives [[4, 2], [2, 5]], and b =
    // {6, 7} has c = {1, 1}, since 4+2 = 6 and 2+5 = 7.
    std::vector<double> a{4, nan, 2, 5}, b{6, 7}, c(2), wk1(2), wk2(2);
    int ifail = 0;
    F04ASF(a.data(), 2, b.data(), 2, c.data(), wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(c, (std::vector<double>{1, 1}));
    EXPECT_EQ(wk1, (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(a, (std::vector<double>{4, 1, 2, 5}));  // upper intact, L(2,1) = 1 below
}

// Only the upper triangle is read; the refined solution is correct to
// working precision.
TEST(F04ASF, ReadsTheUpperTriangleOnly) {
    for (int n : {1, 9, 60, 150}) {
        // Strictly lower entries are set to NaN so that any read of them would spoil the solution.
        System s = integer_system(n, n + 1, 20 + n, true);
        std::vector<double> a = s.a;
        for (int j = 0; j < n; ++j)
            for (int i = j + 1; i < n; ++i) a[i + std::size_t(j) * s.lda] = std::nan("");
        std::vector<double> c(n), wk1(n), wk2(n);
        int ifail = 0;
        F04ASF(a.data(), s.lda, s.b.data(), n, c.data(), wk1.data(), wk2.data(), ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_LE(max_rel_error(c, s.x), kEps) << n;
        // The upper triangle with the diagonal comes back unchanged; the lower triangle must
        // afterwards hold finite values written by the routine.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= j; ++i)
                ASSERT_EQ(a[i + std::size_t(j) * s.lda], s.a[i + std::size_t(j) * s.lda]);
        for (int j = 0; j < n; ++j)
            for (int i = j + 1; i < n; ++i) ASSERT_TRUE(std::isfinite(a[i + std::size_t(j) * s.lda]));
    }
}

TEST(F04ASF, Failures) {
    LineCapture cap;
    // Upper triangle read as [[1, 2], [2, 1]], whose determinant is -3, so it is not positive
    // definite; the diagonal and C stay as they were.
    std::vector<double> a{1, 0, 2, 1}, b{1, 1}, c{7, 7}, wk1(2), wk2(2);
    int ifail = -1;
    F04ASF(a.data(), 2, b.data(), 2, c.data(), wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 1);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(a[3], 1.0);
    EXPECT_EQ(c, (std::vector<double>{7, 7}));
    EXPECT_EQ(cap.shown(), lines({" ** Matrix A is not positive-definite."}, "F04ASF", 1));
    cap.lines.clear();
    ifail = -1;
    F04ASF(a.data(), 1, b.data(), 2, c.data(), wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 3);
    EXPECT_EQ(cap.shown(), lines({" ** On entry, IA.lt.max(1,N): IA =               1, N =               2"},
                                 "F04ASF", 3));
    cap.lines.clear();
    ifail = -1;
    // IA = 1 is also too small for N = 2 but passes for N = -3; only the N record is shown.
    F04ASF(a.data(), 1, b.data(), -3, c.data(), wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 3);
    EXPECT_EQ(cap.shown(), lines({" ** On entry, N.lt.0: N =              -3"}, "F04ASF", 3));
    cap.lines.clear();
    // Upper triangle [[1+2eps, 1], [1, 1+2eps]] with eigenvalues 2+2eps and 2eps; the failure
    // record spans two lines.
    std::vector<double> ill{1.0 + 2 * kEps, 0.0, 1.0, 1.0 + 2 * kEps};  // condition 1/eps
    ifail = -1;
    F04ASF(ill.data(), 2, b.data(), 2, c.data(), wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 2);
    EXPECT_EQ(cap.shown(), lines({" ** Matrix A is too ill-conditioned;",
                                  "    iterative refinement fails to improve the solution."},
                                 "F04ASF", 2));
    EXPECT_TRUE(records_are_80_long(cap));
    // N = 0 with IA = 1 is accepted with code 0.
    ifail = 0;
    F04ASF(a.data(), 1, b.data(), 0, c.data(), wk1.data(), wk2.data(), ifail);
    EXPECT_EQ(ifail, 0);
}

// ---------------------------------------------------------------- paths

// Every instruction-set path gives the same bits for the whole solve.
TEST(Solvers, SameBitsOnEveryPath) {
    std::vector<std::vector<double>> results;
    orven_test::on_every_isa([&] {
        // The same seeds on every path give identical inputs.
        System g = integer_system(77, 80, 30, false), s = integer_system(77, 79, 31, true);
        Rng rng(5);
        // Adding random values to b makes the solution inexact, so refinement has rounding to work
        // on.
        for (double& v : g.b) v += rng.next();  // not exactly solvable
        for (double& v : s.b) v += rng.next();
        std::vector<double> c1(77), c2(77), aa(80 * 77), wk1(77), wk2(77);
        int ifail = 1;
        F04ATF(g.a.data(), 80, g.b.data(), 77, c1.data(), aa.data(), 80, wk1.data(), wk2.data(), ifail);
        EXPECT_EQ(ifail, 0);
        F04ASF(s.a.data(), 79, s.b.data(), 77, c2.data(), wk1.data(), wk2.data(), ifail);
        EXPECT_EQ(ifail, 0);
        // Both solutions are joined so that one comparison covers both routines.
        c1.insert(c1.end(), c2.begin(), c2.end());
        results.push_back(c1);
    });
    // Every path's result is compared bit for bit with the first path's.
    for (std::size_t k = 1; k < results.size(); ++k)
        EXPECT_TRUE(orven_test::same_bits(results[k], results[0]));
}

}  // namespace
