// SPDX-License-Identifier: BSD-3-Clause
// Crout LU with scaled pivoting: F07ADG, F07ADH, F07ADJ, F07AEG.
#include <gtest/gtest.h>

#include "lu_testing.hpp"
#include "orven/lu.hpp"
#include "orven/detail/blocksize.hpp"
#include "orven/detail/lu.hpp"

using namespace orven;
using namespace lu_test;

namespace {

std::vector<int> pivots_of(const std::vector<double>& rpiv, int k) {
    std::vector<int> p;
    for (int i = 0; i < k; ++i) p.push_back(int(std::lround(rpiv[i])));
    return p;
}

// ||P*A - L*U||_1 / (max(m, n) * eps * ||A||_1), L with its diagonal, U unit.
double crout_residual(const Matrix& A, const Matrix& F, const std::vector<int>& piv) {
    Matrix pa = A;
    const int mn = std::min(A.m, A.n);
    for (int i = 1; i <= mn; ++i)
        if (piv[i - 1] != i) ref_swap_rows(pa, i, piv[i - 1]);
    Matrix d(A.m, A.n, A.m);
    for (int j = 1; j <= A.n; ++j)
        for (int i = 1; i <= A.m; ++i) {
            double s = 0.0;
            for (int k = 1; k <= std::min({i, j, mn}); ++k) s += F(i, k) * (k == j ? 1.0 : F(k, j));
            d(i, j) = pa(i, j) - s;
        }
    return norm1(d) / (std::max(A.m, A.n) * eps() * norm1(A));
}

struct Shape {
    int m, n, lda;
};

// Panel-by-panel elimination of a large matrix gives the factors, the pivot
// and scale entries and INFO of plain Crout steps, bit for bit.
TEST(F07ADH, MatchesCroutStepsBitForBit) {
    orven_test::on_every_isa([&] {
        const Shape shapes[] = {{4, 4, 4},       {7, 3, 9},      {3, 7, 3},    {49, 49, 49},
                                {180, 180, 183}, {200, 90, 200}, {90, 200, 95}};
        for (const Shape& s : shapes) {
            for (bool specials : {false, true}) {
                // The seed depends on the shape, so each shape gets its own matrix.
                Matrix a = random_matrix(s.m, s.n, s.lda, 40 + s.m + 3 * s.n);
                // The scales are taken before the specials are written, and both routines start
                // from this same RPIV. A zero written over an entry leaves its row's scale stale,
                // which both paths share.
                std::vector<double> rpiv = ref_row_scales(a);
                if (specials) {
                    // sprinkle_specials writes to a(m-2, ·) and a(·, n-3), so shapes under 4×4
                    // skip the specials pass.
                    if (s.m < 4 || s.n < 4) continue;
                    sprinkle_specials(a);
                }
                Matrix ref = a;
                std::vector<double> rref = rpiv;
                const int info_ref = ref_crout(ref, rref);
                // Starting INFO at -1 makes a call that never sets it fail the comparison with the
                // reference.
                int info = -1;
                F07ADH(s.m, s.n, a.data(), s.lda, rpiv.data(), info);
                EXPECT_EQ(info, info_ref);
                // Without specials a random matrix must factor completely.
                if (!specials) {
                    EXPECT_EQ(info, 0);
                }
                // Bitwise equality also covers NaN and infinity in the same places.
                EXPECT_TRUE(same_bits(a, ref)) << s.m << "x" << s.n << (specials ? " with specials" : "");
                EXPECT_TRUE(same_bits(rpiv, rref));
                EXPECT_TRUE(a.padding_intact());
            }
        }
    });
}

// A step without an acceptable pivot in the middle of the second panel stops
// the elimination; the matrix and RPIV are left exactly as the plain steps
// leave them.
TEST(F07ADH, FailingStepLeavesTheStateOfThePlainSteps) {
    for (int n : {8, 150}) {
        // For n = 150, column 70 lies in the second panel; for n = 8 the column is 5.
        const int k = n == 8 ? 5 : 70;
        Matrix a = random_matrix(n, n, n, 77);
        // Every scaled candidate in column k is 0, which is below the 8*eps tolerance, so
        // ref_crout stops at step k.
        for (int i = 1; i <= n; ++i) a(i, k) = 0.0;
        std::vector<double> rpiv = ref_row_scales(a);
        Matrix ref = a;
        std::vector<double> rref = rpiv;
        // The reference stops there, with RPIV(k) already holding the chosen row.
        EXPECT_EQ(ref_crout(ref, rref), k);
        int info = 0;
        F07ADH(n, n, a.data(), n, rpiv.data(), info);
        EXPECT_EQ(info, k);
        EXPECT_TRUE(same_bits(a, ref));
        EXPECT_TRUE(same_bits(rpiv, rref));
    }
}

TEST(F07ADG, SmallCases) {
    // Rows (1, 1000) and (2, 0): relative to its row norm the 2 is larger.
    double a[4] = {1, 2, 1000, 0};
    double rpiv[3];
    int info = -1;
    // Scales are 1/sqrt(1+1e6), about 0.001, and 1/2. The scaled candidates are 1*0.001 and 2*0.5
    // = 1, so row 2 is chosen, giving rpiv[0] = 2. Step 2 has only row 2 left.
    F07ADG(2, 2, a, 2, rpiv, info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(rpiv[0], 2.0);
    EXPECT_EQ(rpiv[1], 2.0);
    // Column-major: after the swap, row 1 is (2, 0) and row 2 is (1, 1000). So U(1,2) = 0/2 and
    // L(2,2) = 1000 - 1*0.
    EXPECT_EQ(a[0], 2.0);     // L(1,1)
    EXPECT_EQ(a[2], 0.0);     // U(1,2) = 0 / 2
    EXPECT_EQ(a[3], 1000.0);  // L(2,2)

    // A zero row: INFO names it and A is untouched.
    double z[9] = {1, 0, 3, 4, 0, 6, 7, 0, 10};
    const std::vector<double> before(z, z + 9);
    // Column-major, the second row of z is (0, 0, 0). A is compared unchanged, so the zero row is
    // found before any elimination.
    F07ADG(3, 3, z, 3, rpiv, info);
    EXPECT_EQ(info, 2);
    EXPECT_EQ(std::vector<double>(z, z + 9), before);

    // A singular matrix: the second step finds nothing acceptable.
    double s[4] = {1, 2, 2, 4};
    double rp[2];
    // Row 2 is twice row 1, so after step 1 the second pivot candidate is 0.
    F07ADG(2, 2, s, 2, rp, info);
    EXPECT_EQ(info, 2);

    // With M = 0 the call succeeds with null A and RPIV.
    F07ADG(0, 4, nullptr, 1, nullptr, info);
    EXPECT_EQ(info, 0);
}

TEST(F07ADG, ScaledResidualAndBlockedAgreement) {
    orven_test::on_every_isa([&] {
        const Shape shapes[] = {{30, 30, 30}, {120, 120, 121}, {90, 50, 92}, {50, 90, 50}};
        for (const Shape& s : shapes) {
            const Matrix orig = random_matrix(s.m, s.n, s.lda, 100 + s.m + s.n);
            Matrix a = orig;
            std::vector<double> rpa(s.m);
            int info = -1;
            F07ADG(s.m, s.n, a.data(), s.lda, rpa.data(), info);
            ASSERT_EQ(info, 0);
            const int mn = std::min(s.m, s.n);
            // The Crout pivot rows come back as doubles in RPIV, so they are rounded to integers
            // for the residual and the comparison.
            const std::vector<int> pa = pivots_of(rpa, mn);
            EXPECT_LT(crout_residual(orig, a, pa), 30.0) << s.m << "x" << s.n;
            // The blocked path solves for the block row of U by division where
            // the steps multiply by a reciprocal: agreement to rounding.
            for (int nb : {2, 16, 64, 400}) {
                Matrix b = orig;
                std::vector<double> rpb(s.m);
                {
                    // The guard stores nb under F07ADF for this block only and puts 1 back when it
                    // ends.
                    BlockSize guard("F07ADF", nb);  // the row F07ADG reads
                    F07ADG(s.m, s.n, b.data(), s.lda, rpb.data(), info);
                }
                ASSERT_EQ(info, 0);
                // The values may differ in the last bits, but the pivot choices must not.
                EXPECT_EQ(pivots_of(rpb, mn), pa) << "nb " << nb;
                double diff = 0.0, size = 0.0;
                for (int j = 1; j <= s.n; ++j)
                    for (int i = 1; i <= s.m; ++i) {
                        diff = std::max(diff, std::fabs(a(i, j) - b(i, j)));
                        size = std::max(size, std::fabs(a(i, j)));
                    }
                // The tolerance is relative to the largest entry of the unblocked factors.
                EXPECT_LT(diff, 1000 * eps() * size) << "nb " << nb;
                EXPECT_TRUE(b.padding_intact());
            }
        }
        int nb = 0;
        // With last argument 0 the stored size is read back; under F07ADG's own name it is 1 after
        // the guards.
        F07ZAZ(1, "F07ADG", nb, 0);
        EXPECT_EQ(nb, 1);
    });
}

TEST(F07AEG, SolvesAndOneOrTwoRightHandSides) {
    const int n = 100;
    // Leading dimension n+1 leaves a padding row that padding_intact checks.
    const Matrix A = random_matrix(n, n, n + 1, 61);
    Matrix f = A;
    std::vector<double> rpiv(n);
    int info = -1;
    F07ADG(n, n, f.data(), f.ld, rpiv.data(), info);
    ASSERT_EQ(info, 0);
    const Matrix b = random_matrix(n, 1, n + 4, 62);
    // Any TRANS other than 'N' solves with A', including lowercase 'c'.
    for (char trans : {'N', 'T', 'c'}) {
        const bool t = trans != 'N';
        Matrix one = b;
        Matrix two(n, 2, n + 4);
        // Both columns of the two-column right-hand side equal b, so each must reproduce the
        // one-column solution.
        for (int i = 1; i <= n; ++i) two(i, 1) = two(i, 2) = b(i, 1);
        F07AEG(trans, n, 1, f.data(), f.ld, rpiv.data(), one.data(), one.ld, info);
        EXPECT_EQ(info, 0);
        F07AEG(trans, n, 2, f.data(), f.ld, rpiv.data(), two.data(), two.ld, info);
        double rmax = 0.0, xn = 0.0;
        for (int i = 1; i <= n; ++i) {
            double s = 0.0;
            for (int k = 1; k <= n; ++k) s += (t ? A(k, i) : A(i, k)) * one(k, 1);
            rmax += std::fabs(s - b(i, 1));
            xn += std::fabs(one(i, 1));
            // The one- and two-column solves must give identical bits, not merely agree to
            // rounding.
            EXPECT_EQ(two(i, 1), one(i, 1)) << trans << " row " << i;
            EXPECT_EQ(two(i, 2), one(i, 1)) << trans << " row " << i;
        }
        // The residual is the 1-norm of op(A)*x - b, scaled by n*eps*||A||_1*||x||_1.
        EXPECT_LT(rmax / (n * eps() * norm1(A) * xn), 30.0) << trans;
        EXPECT_TRUE(two.padding_intact());
    }
}

TEST(F07ADJ, RealPivotsInterchangeAndUndo) {
    Matrix a = random_matrix(5, 4, 5, 3);
    const Matrix orig = a;
    const double rpiv[3] = {4.0, 2.0, 5.0};
    // The pivots are applied forward over rows 1..3. Swap (1,4) gives rows 4,2,3,1,5; (2,2) does
    // nothing; (3,5) gives 4,2,5,1,3.
    F07ADJ(4, a.data(), 5, 1, 3, rpiv, 1);
    const int order[5] = {4, 2, 5, 1, 3};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(a(i, 2), orig(order[i - 1], 2));
    // Direction -1 applies the same swaps from the last to the first, restoring A exactly.
    F07ADJ(4, a.data(), 5, 1, 3, rpiv, -1);
    EXPECT_TRUE(same_bits(a, orig));
}

TEST(LuCroutArguments, IllegalValuesAreReportedByNumber) {
    double a[16] = {}, rp[4] = {1, 2, 3, 4};
    int info = 0;
    // Each case breaks one argument: M or N negative, or LDA below max(1, M). The reported number
    // is that argument's position.
    expect_illegal("F07ADG       ", 1, info, [&] { F07ADG(-2, 1, a, 1, rp, info); });
    expect_illegal("F07ADG       ", 2, info, [&] { F07ADG(1, -2, a, 1, rp, info); });
    expect_illegal("F07ADG       ", 4, info, [&] { F07ADG(2, 2, a, 1, rp, info); });
    expect_illegal("F07ADH       ", 1, info, [&] { F07ADH(-1, 1, a, 1, rp, info); });
    expect_illegal("F07ADH       ", 4, info, [&] { F07ADH(3, 1, a, 2, rp, info); });
    expect_illegal("F07AEG       ", 1, info, [&] { F07AEG('Q', 2, 1, a, 2, rp, a, 2, info); });
    expect_illegal("F07AEG       ", 3, info, [&] { F07AEG('T', 2, -1, a, 2, rp, a, 2, info); });
    expect_illegal("F07AEG       ", 5, info, [&] { F07AEG('N', 2, 1, a, 1, rp, a, 2, info); });
    expect_illegal("F07AEG       ", 8, info, [&] { F07AEG('N', 2, 1, a, 2, rp, a, 1, info); });
    // Pivots that do not round to a row of B.
    for (double bad : {0.4, 4.6, -1.0, std::nan("")}) {
        double r[4] = {1, 2, bad, 4};
        expect_illegal("F07AEG       ", 6, info, [&] { F07AEG('N', 4, 1, a, 4, r, rp, 4, info); });
    }
}

}  // namespace
