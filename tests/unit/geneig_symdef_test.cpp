// SPDX-License-Identifier: BSD-3-Clause
// The symmetric-definite reduction F01AEF: its argument checks and failure
// records, what it leaves in A, B and DL, and its panels against the
// column-by-column passes bit for bit on every instruction-set path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "capture.hpp"
#include "geneig_support.hpp"
#include "orven/geneig.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/services.hpp"
#include "test_support.hpp"

using namespace orven;
using geneig_test::Dense;
using geneig_test::Rng;
using orven_test::kNaN;

namespace {

// The reduction as two column-by-column passes over the lower triangle.
void plain_f01aef(int N, double* A, int IA, double* B, int IB, double* DL, int& IFAIL) {
    // Mirrors the upper triangles into the lower ones and saves B's diagonal in DL; both passes
    // then read only lower triangles.
    Mat a(A, IA), b(B, IB);
    for (long j = 1; j <= N; ++j) {
        for (long i = 1; i <= j; ++i) {
            a(j, i) = a(i, j);
            b(j, i) = b(i, j);
        }
        DL[j - 1] = b(j, j);
    }
    int info = 0;
    // On a nonzero info, DL is copied back along B's diagonal (stride IB + 1) and code 1 is
    // returned.
    F07FDF('L', N, B, IB, info);
    if (info != 0) {
        F06EFF(N, DL, 1, B, IB + 1);
        IFAIL = 1;
        return;
    }
    // First pass: column i of the lower triangle of X = A L^-T, from X L' = A: subtract the
    // earlier columns times row i of L, then divide by l_ii.
    for (long i = 1; i <= N; ++i) {
        F06PAF('N', int(N - i + 1), int(i - 1), -1.0, a.at(i, 1), IA, b.at(i, 1), IB, 1.0, a.at(i, i), 1);
        const double lii = b(i, i);
        for (long r = i; r <= N; ++r) a(r, i) = a(r, i) / lii;
    }
    // Second pass: column i of L^-1 X: subtract the earlier columns of L times row i of X, then
    // solve with the trailing triangle of L.
    for (long i = 1; i <= N; ++i) {
        F06PAF('N', int(N - i + 1), int(i - 1), -1.0, b.at(i, 1), IB, a.at(i, 1), IA, 1.0, a.at(i, i), 1);
        F06PJF('L', 'N', 'N', int(N - i + 1), b.at(i, i), i == N ? 1 : IB, a.at(i, i), 1);
    }
    // Swaps DL with B's diagonal, so DL holds L's diagonal and B's upper triangle is as on entry.
    F06EGF(N, DL, 1, B, IB + 1);
    IFAIL = 0;
}

enum class Kind { Random, Zeros, Graded, Tiny, Special };

// A symmetric A and a positive-definite B (upper triangles; the strictly
// lower triangles hold NaN, never to be read).
void pair(int n, Kind kind, std::uint64_t seed, Dense& a, Dense& b) {
    // Leading dimension n + 3 leaves three padding rows of -555.5 per column to be compared bit
    // for bit.
    a = Dense(n, n + 3);
    b = Dense(n, n + 3);
    Rng g(seed);
    Dense c = geneig_test::random_dense(n, n, seed + 1);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            a(i, j) = i <= j ? g.next() : kNaN;
            double s = 0.0;
            for (int k = 1; k <= n; ++k) s += c(i, k) * c(j, k);
            b(i, j) = i <= j ? s + (i == j ? n : 0.0) : kNaN;
        }
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= j; ++i) {
            switch (kind) {
                case Kind::Zeros:  // zero multipliers in both passes
                    if ((i + 2 * j) % 3 == 0) a(i, j) = (i % 2 ? 0.0 : -0.0);
                    if (i < j && (i * j) % 4 == 0) b(i, j) = 0.0;
                    break;
                case Kind::Graded: {
                    // Scaling by 10^(-i/4) 10^(-j/4) forms D A D and D B D, so A stays symmetric
                    // and B positive-definite; at n = 97 the corner is scaled by 10^-48.5.
                    const double d = std::pow(10.0, -double(i + j) / 4.0);
                    a(i, j) *= d;
                    b(i, j) *= d;
                    break;
                }
                case Kind::Tiny:  // divisions that give exact zeros from nonzero values
                    a(i, j) *= 1e-290;
                    if (i == j && std::abs(i - n / 2) <= 2) b(i, j) = 1e50;
                    break;
                case Kind::Special:
                    // Only n ≥ 4 reaches this element, since i = 3 must not exceed j = n - 1.
                    if (i == 3 && j == n - 1) a(i, j) = orven_test::kInf;
                    break;
                default:
                    break;
            }
        }
}

TEST(F01AEFPanels, SameBitsAsTheColumnByColumnPasses) {
    const Kind kinds[] = {Kind::Random, Kind::Zeros, Kind::Graded, Kind::Tiny, Kind::Special};
    const char* names[] = {"random", "zeros", "graded", "tiny", "infinity"};
    orven_test::on_every_isa([&] {
        for (int n : {1, 2, 5, 31, 32, 33, 64, 97})
            for (int k = 0; k < 5; ++k) {
                Dense a(1, 1), b(1, 1);
                pair(n, kinds[k], 17u * n + k, a, b);
                Dense a2 = a, b2 = b;
                // Both runs start from the same copies and DL from -1, so any difference in a
                // written element shows.
                std::vector<double> dl(n, -1.0), dl2(n, -1.0);
                int ifail = 1, ifail2 = 1;
                F01AEF(n, a.data(), a.ld, b.data(), b.ld, dl.data(), ifail);
                plain_f01aef(n, a2.data(), a2.ld, b2.data(), b2.ld, dl2.data(), ifail2);
                const std::string what = std::string(names[k]) + " n=" + std::to_string(n);
                EXPECT_EQ(ifail, ifail2) << what;
                EXPECT_TRUE(orven_test::same_bits(a.v, a2.v)) << what << ": A";
                EXPECT_TRUE(orven_test::same_bits(b.v, b2.v)) << what << ": B";
                EXPECT_TRUE(orven_test::same_bits(dl, dl2)) << what << ": DL";
            }
    });
}

TEST(F01AEF, ReducesToTheStandardProblem) {
    // C = L^-1 A L^-T: L C L' = A; the strictly upper triangle of A and the
    // upper triangle of B (diagonal included) come back unchanged.
    const int n = 40;
    Dense a(1, 1), b(1, 1);
    pair(n, Kind::Random, 5, a, b);
    const Dense a0 = a, b0 = b;
    std::vector<double> dl(n);
    int ifail = 0;
    F01AEF(n, a.data(), a.ld, b.data(), b.ld, dl.data(), ifail);
    ASSERT_EQ(ifail, 0);
    // L as F01AEF leaves it: diagonal in DL, strictly lower part in B; C is the symmetric result
    // held in A's lower triangle.
    auto L = [&](int i, int j) { return i == j ? dl[i - 1] : i > j ? b(i, j) : 0.0; };
    auto C = [&](int i, int j) { return i >= j ? a(i, j) : a(j, i); };
    double worst = 0.0;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= j; ++i) {
            if (i < j) {
                EXPECT_EQ(a(i, j), a0(i, j));
            }
            EXPECT_EQ(b(i, j), b0(i, j));
            double s = 0.0, bb = 0.0;
            for (int k = 1; k <= n; ++k) {
                for (int m = 1; m <= n; ++m) s += L(i, k) * C(k, m) * L(j, m);
                bb += L(i, k) * L(j, k);
            }
            // B's error is divided by n because B's diagonal, from the added n I, is of order n.
            worst = std::max({worst, std::fabs(s - a0(i, j)), std::fabs(bb - b0(i, j)) / n});
        }
    EXPECT_LT(worst, 1e-11);
    // B = I: C = A exactly (divisions by 1, products with zeros skipped).
    Dense i3(3, 3), a3(3, 3);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) {
            i3(i, j) = i == j ? 1.0 : 0.0;
            a3(i, j) = i + 10.0 * j;
        }
    std::vector<double> d3(3);
    ifail = 0;
    F01AEF(3, a3.data(), 3, i3.data(), 3, d3.data(), ifail);
    for (int j = 1; j <= 3; ++j)
        for (int i = j; i <= 3; ++i) EXPECT_EQ(a3(i, j), j + 10.0 * i);
}

TEST(F01AEF, ArgumentChecksAndNotPositiveDefinite) {
    std::vector<double> a(16, 1.0), b(16, 1.0), dl(4, -1.0);
    // N is checked before IA and IA before IB; with N = 0, max(1, N) is 1, so IA = 0 still fails.
    struct Case {
        int n, ia, ib;
        const char* record;
    } cases[] = {
        {-1, 4, 4, " ** On entry, N.lt.0: N =              -1"},
        {4, 3, 4, " ** On entry, IA.lt.max(1,N): IA =               3, N =               4"},
        {4, 4, 3, " ** On entry, IB.lt.max(1,N): IB =               3, N =               4"},
        {0, 0, 4, " ** On entry, IA.lt.max(1,N): IA =               0, N =               0"},
    };
    for (const Case& c : cases) {
        orven_test::LineCapture cap;
        int ifail = -1;
        F01AEF(c.n, a.data(), c.ia, b.data(), c.ib, dl.data(), ifail);
        EXPECT_EQ(ifail, 2);
        const auto lines = cap.shown();
        // Each failure gives three captured lines; the third is not compared.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.record);
        EXPECT_EQ(lines[1], " ** ABNORMAL EXIT from ORVEN Library routine F01AEF: IFAIL =     2");
        EXPECT_EQ(a, std::vector<double>(16, 1.0));  // nothing touched
        EXPECT_EQ(dl, std::vector<double>(4, -1.0));
    }
    {
        // N = 0 passes the checks and does nothing.
        orven_test::LineCapture cap;
        int ifail = -1;
        F01AEF(0, a.data(), 1, b.data(), 1, dl.data(), ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_TRUE(cap.shown().empty());
    }
    // B indefinite: code 1, its message, and the diagonal of B restored.
    double bi[9] = {4, 99, 99, 1, -3, 99, 0, 2, 5}, ai[9] = {1, 0, 0, 2, 1, 0, 3, 4, 1}, d3[3];
    // Column-major, the upper triangle of bi is b11 = 4, b12 = 1, b22 = -3, b13 = 0, b23 = 2, b33
    // = 5; the negative b22 makes B indefinite, and the 99s lie in the lower triangle.
    orven_test::LineCapture cap;
    int ifail = -1;
    F01AEF(3, ai, 3, bi, 3, d3, ifail);
    EXPECT_EQ(ifail, 1);
    const auto lines = cap.shown();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], " ** Matrix B is not positive-definite.");
    EXPECT_EQ(lines[1], " ** ABNORMAL EXIT from ORVEN Library routine F01AEF: IFAIL =     1");
    EXPECT_EQ(bi[0], 4.0);
    EXPECT_EQ(bi[4], -3.0);
    EXPECT_EQ(bi[8], 5.0);
    EXPECT_EQ(bi[3], 1.0);  // the upper triangle as on entry
    EXPECT_EQ(bi[7], 2.0);
}

}  // namespace
