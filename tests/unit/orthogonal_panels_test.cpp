// SPDX-License-Identifier: BSD-3-Clause
// The QR routines apply their reflectors to groups of columns held row by
// row (several reflectors per visit of a group).  Their results must be
// those of the plain loops, one reflector after another through the
// matrix-vector kernels, bit for bit: on every instruction-set path, for
// every group width (which the number of rows selects), with zeros,
// identity reflectors, infinities and NaNs in the data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orthogonal_support.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "orven/services.hpp"
#include "orven/detail/orthogonal.hpp"

using namespace orven;
using namespace orth_test;

namespace {

// ---------------------------------------------------------------- plain copies

void plain_qcf(int M, int N, double* A, int LDA, double* ZETA) {
    // Rows k..M of column k hold the reflector of step k. The step-k diagonal keeps R's entry, and
    // ZETA[k-1] receives the reflector's scalar, which is zero for an identity reflector.
    Mat a(A, LDA);
    // Only min(M-1, N) steps run, because the last row needs no reflector. For M = N = 3 this is
    // steps 1 and 2.
    for (int k = 1; k <= std::min(M - 1, N); ++k) {
        F06FRF(M - k, a(k, k), a.at(k + 1, k), 1, 0.0, ZETA[k - 1]);
        // A zero zeta means nothing to apply. The last column (k = N) has no columns to its right,
        // so it is skipped too.
        if (ZETA[k - 1] > 0.0 && k < N) {
            // The diagonal is swapped for zeta for the duration of the two kernel calls, so the
            // reflector's vector starts at a(k, k). It is then put back, so R's diagonal survives.
            const double kept = a(k, k);
            a(k, k) = ZETA[k - 1];
            // ZETA + k (length N-k) serves as scratch between the two kernel calls. Those slots
            // are written again by F06FRF in later steps, so the scratch is not kept.
            F06PAF('T', M - k + 1, N - k, 1.0, a.at(k, k + 1), LDA, a.at(k, k), 1, 0.0, ZETA + k, 1);
            F06PMF(M - k + 1, N - k, -1.0, a.at(k, k), 1, ZETA + k, 1, a.at(k, k + 1), LDA);
            a(k, k) = kept;
        }
    }
    // With M = N the loop stops at N-1, and step N-1 left scratch in ZETA[N-1]. For N = 3, step 2
    // wrote one scratch value into ZETA[2], which is then cleared to zero here.
    if (M == N) ZETA[N - 1] = 0.0;
}

// forward runs the reflectors from 1 to N, otherwise from N down to 1. sep takes zeta from ZETA;
// without sep it takes zeta from A's diagonal (the 'I' storage the tests build). Each reflector
// acts on rows k..M of all NCOLB columns of B.
void plain_qdf(bool forward, bool sep, int M, int N, double* A, int LDA, const double* ZETA, int NCOLB,
               double* B, int LDB) {
    Mat a(A, LDA);
    std::vector<double> work(NCOLB);
    for (int step = 1; step <= N; ++step) {
        const int k = forward ? step : N + 1 - step;
        const double zk = sep ? ZETA[k - 1] : a(k, k);
        // Written as !(zk > 0) so that a zero and a NaN zeta are both skipped as identity
        // reflectors.
        if (!(zk > 0.0)) continue;
        const double kept = a(k, k);
        a(k, k) = zk;
        // B + (k - 1) is row k of B's first column. The reflector therefore touches only rows k..M
        // of every column.
        F06PAF('T', M - k + 1, NCOLB, 1.0, B + (k - 1), LDB, a.at(k, k), 1, 0.0, work.data(), 1);
        F06PMF(M - k + 1, NCOLB, -1.0, a.at(k, k), 1, work.data(), 1, B + (k - 1), LDB);
        a(k, k) = kept;
    }
}

// The first min(N, NCOLQ) columns of A hold the reflectors on entry, in the same two storage forms
// as plain_qdf. On return, A holds the first NCOLQ columns of Q.
void plain_qef(bool sep, int M, int N, int NCOLQ, double* A, int LDA, const double* ZETA) {
    Mat a(A, LDA);
    std::vector<double> work(NCOLQ + 1);
    // When NCOLQ < N, only the first NCOLQ reflectors are used. For N = 5 and NCOLQ = 2, K = 2.
    const int K = std::min(N, NCOLQ);
    if (K > 1) F06QHF('U', K - 1, K - 1, 0.0, 0.0, a.at(1, 2), LDA);
    // Columns beyond N hold no reflector, so they are first given set values here. The reflectors
    // are then applied to them in the loop below.
    if (NCOLQ > N) {
        F06QHF('G', N, NCOLQ - N, 0.0, 0.0, a.at(1, N + 1), LDA);
        F06QHF('G', M - N, NCOLQ - N, 0.0, 1.0, a.at(N + 1, N + 1), LDA);
    }
    // The loop runs backwards so that each reflector k acts on columns k+1.. after the later
    // reflectors have already built them.
    for (int k = K; k >= 1; --k) {
        const double zk = sep ? ZETA[k - 1] : a(k, k);
        if (zk > 0.0) {
            a(k, k) = zk;
            // When k = M or k = NCOLQ, there is no column to the right, and only column k itself
            // is formed.
            if (k < M && NCOLQ - k > 0) {
                F06PAF('T', M - k + 1, NCOLQ - k, 1.0, a.at(k, k + 1), LDA, a.at(k, k), 1, 0.0, work.data(),
                       1);
                F06PMF(M - k + 1, NCOLQ - k, -1.0, a.at(k, k), 1, work.data(), 1, a.at(k, k + 1), LDA);
            }
            // Column k becomes -zk times the reflector's vector, plus one on the diagonal. This
            // gives the reflector's own column k without a separate kernel call.
            F06EDF(M - k + 1, -zk, a.at(k, k), 1);
            a(k, k) = a(k, k) + 1.0;
        } else {
            a(k, k) = 1.0;
            if (k < M) F06FBF(M - k, 0.0, a.at(k + 1, k), 1);
        }
    }
}

// QR is factored in place one column at a time. F01QAY gives ALPHA[i-1] and the reflector of
// column i, and F01QAZ then applies it to each later column j.
void plain_qaf(int M, int N, double* QR, int NRQR, double* ALPHA) {
    const double small = X02AMF(), sqrtsmall = std::sqrt(small), big = 1.0 / small;
    Mat qr(QR, NRQR);
    // A single row needs no reflector, so ALPHA is left as the caller filled it. The test's -3.0
    // fill must then survive on both sides.
    if (M == 1) return;
    for (int i = 1; i <= std::min(M - 1, N); ++i) {
        F01QAY(M - i + 1, qr.at(i, i), false, ALPHA[i - 1], small, sqrtsmall, big);
        // The last column has nothing to its right, so the return skips the inner loop.
        if (i == N) return;
        for (int j = i + 1; j <= N; ++j) F01QAZ(M - i + 1, qr.at(i, i), ALPHA[i - 1], qr.at(i, j));
    }
}

// Step k removes row k beyond its superdiagonal by rotations. It applies them to the trailing
// triangle and to Y's rows k+1..N, and stores their parameters in row k and column k of Q. The
// second loop builds Q from those stored parameters, and D and E finally receive A's diagonal and
// superdiagonal.
void plain_swf(int N, double* A, int LDA, double* D, double* E, int NCOLY, double* Y, int LDY, double* Q,
               int LDQ) {
    Mat a(A, LDA), q(Q, LDQ);
    Vec d(D), e(E);
    for (int k = 1; k <= N - 2; ++k) {
        // nr entries of row k lie right of the superdiagonal. For N = 5 and k = 1, nr = 3.
        const int nr = N - k - 1;
        F06FQF('V', 'B', nr, a(k, k + 1), a.at(k, k + 2), LDA, e.at(k + 1), d.at(k + 1));
        F06QTF('R', N - k, 1, N - k, e.at(k + 1), d.at(k + 1), a.at(k + 1, k + 1), LDA);
        if (NCOLY > 0) F06QXF('L', 'V', 'B', N - k, NCOLY, 1, N - k, e.at(k + 1), d.at(k + 1), Y + k, LDY);
        // The rotation parameters in e and d are stored into Q's row k and column k. The rebuild
        // loop below reads them back from there.
        F06EFF(nr, e.at(k + 1), 1, q.at(k, k + 2), LDQ);
        F06EFF(nr, d.at(k + 1), 1, q.at(k + 2, k), 1);
    }
    // The last two rows and columns of Q have no stored rotations. Their unit block is set before
    // the loop, which runs backwards from N-2.
    q(N, N) = 1.0;
    if (N > 1) q(N - 1, N) = q(N, N - 1) = 0.0;
    for (int k = N - 2; k >= 1; --k) {
        q(k + 1, k + 1) = 1.0;
        q(k, k + 1) = q(k + 1, k) = 0.0;
        for (int i = 1; i <= N - k - 1; ++i) {
            // Each stored value is read back into d and e (e with its sign flipped), and the slot
            // is cleared. This lets Q's row and column k become the unit row and column after the
            // rotations.
            d(k + i) = q(k, k + 1 + i);
            e(k + i) = -q(k + 1 + i, k);
            q(k, k + 1 + i) = q(k + 1 + i, k) = 0.0;
        }
        // The rotations of step k are applied to the trailing block of Q that the later steps have
        // already built.
        F06QXF('L', 'V', 'F', N - k, N - k, 1, N - k, d.at(k + 1), e.at(k + 1), q.at(k + 1, k + 1), LDQ);
    }
    q(1, 1) = 1.0;
    for (int i = 1; i <= N - 1; ++i) {
        d(i) = a(i, i);
        e(i) = a(i, i + 1);
    }
    // D and E are taken from A only after the rebuild, since the loops above reuse them as
    // rotation scratch.
    d(N) = a(N, N);
}

// F04JGR as written: each column of the inverse by F04JGY, then its sum of
// squares.
double plain_jgr(int N, const double* R, int NRR) {
    // scale = 0 and ssq = 1 start an empty scaled sum of squares. F04JGT adds each column to it,
    // and F04JGU turns it into the norm, limited by big.
    const double small = X02AMF(), big = 1.0 / small;
    std::vector<double> w(N);
    double scale = 0.0, ssq = 1.0;
    for (int j = N; j >= 1; --j) {
        // Column j of the inverse of the upper triangle has no entries below row j. Only its first
        // j entries are therefore solved, from the unit vector e_j.
        for (int i = 0; i < j - 1; ++i) w[i] = 0.0;
        w[j - 1] = 1.0;
        int fail;
        F04JGY(j, R, NRR, w.data(), w.data(), fail);
        // Any failing column makes the norm big (1/small), with no partial sum.
        if (fail != 0) return big;
        F04JGT(j, w.data(), scale, ssq, std::sqrt(small), false);
    }
    return F04JGU(scale, ssq, big);
}

// ---------------------------------------------------------------- data

// Random data with awkward entries: exact zeros, a column already reduced
// (an identity reflector), a zero column, tiny and huge scales, and (when
// asked) an infinity and a NaN late in the matrix.
Matrix awkward(int m, int n, int ld, unsigned seed, bool nonfinite) {
    // The matrix is drawn with all ld rows, so the padding rows below m are random too. Both sides
    // of each comparison start from the same copy.
    Matrix a = random_matrix(ld, n, seed);
    // Every seventh stored element is zeroed, counted through the flat array, so the zeros fall on
    // varying rows, including padding.
    for (std::size_t i = 0; i < a.size(); i += 7) a[i] = 0.0;
    if (n > 3)
        for (int i = 3; i < m; ++i) a[i + 2L * ld] = 0.0;  // column 3 reduced below its diagonal
    if (n > 5)
        for (int i = 0; i < m; ++i) a[i + 4L * ld] = 0.0;  // column 5 zero
    if (n > 7)
        for (int i = 0; i < m; ++i) a[i + 6L * ld] *= 1e-200;
    if (n > 9)
        for (int i = 0; i < m; ++i) a[i + 8L * ld] *= 1e150;
    if (nonfinite && n > 2) {
        // The infinity goes in the last column and the NaN in the one before it. Earlier
        // reflectors therefore see finite data, and the non-finite values spread only into the
        // final steps.
        a[(m - 1) + static_cast<long>(n - 1) * ld] = std::numeric_limits<double>::infinity();
        a[(m / 2) + static_cast<long>(n - 2) * ld] = std::nan("");
    }
    return a;
}

// All shapes have m >= n. Every zeta, and every ALPHA up to min(m-1, n), is therefore written by
// the plain loops.
struct Shape {
    int m, n;
};
// Groups of 32 lanes (up to 2560 rows), 16 and 8; one group, several, a
// last narrow one.
const Shape kShapes[] = {{1, 1},   {2, 2},    {9, 5},    {40, 40},   {70, 33},
                         {65, 64}, {100, 97}, {130, 70}, {3000, 20}, {6000, 20}};

// The reference is computed once on the baseline path. Each instruction-set path must then
// reproduce it exactly.
TEST(Panels, QRFactorizationMatchesThePlainLoop) {
    unsigned seed = 1;
    for (auto [m, n] : kShapes)
        for (bool nonfinite : {false, true}) {
            SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n) + (nonfinite ? " nonfinite" : ""));
            const int lda = m + 2;
            const Matrix a0 = awkward(m, n, lda, seed++, nonfinite);
            // The plain kernels are forced onto the baseline path so that the reference does not
            // depend on the machine running the test.
            detail::force_isa(detail::Isa::Baseline);
            Matrix ref = a0;
            std::vector<double> zref(n);
            plain_qcf(m, n, ref.data(), lda, zref.data());
            orven_test::on_every_isa([&] {
                Matrix a = a0;
                // The -1.0 fill differs from any value the plain loop writes, so an entry F01QCF
                // leaves unset fails the comparison.
                std::vector<double> z(n, -1.0);
                int ifail = 0;
                F01QCF(m, n, a.data(), lda, z.data(), ifail);
                EXPECT_TRUE(same_bits(a.data(), ref.data(), a.size()));
                EXPECT_TRUE(same_bits(z.data(), zref.data(), n));
            });
        }
}

TEST(Panels, ApplyingAndFormingQMatchThePlainLoops) {
    unsigned seed = 50;
    for (auto [m, n] : kShapes) {
        SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n));
        const int lda = m + 1;
        Matrix f = awkward(m, n, lda, seed++, false);
        std::vector<double> zeta(n);
        detail::force_isa(detail::Isa::Baseline);
        plain_qcf(m, n, f.data(), lda, zeta.data());
        // fi is the 'I' storage: the same factorization, with zeta_k in place of R's diagonal.
        Matrix fi = f;  // zeta on the diagonal
        for (int k = 0; k < n; ++k) fi[k + static_cast<long>(k) * lda] = zeta[k];
        // For example, 9 by 5 gives ncolb = 9, while 100 by 97 gives ncolb = 37.
        const int ncolb = std::min(m, 37);
        // B carries an infinity and a NaN. Skipped reflectors and NaN propagation must therefore
        // match on every path.
        const Matrix b0 = awkward(m, ncolb, m, seed++, true);
        for (bool forward : {true, false})
            for (bool sep : {true, false}) {
                Matrix& fac = sep ? f : fi;
                detail::force_isa(detail::Isa::Baseline);
                Matrix ref = b0;
                plain_qdf(forward, sep, m, n, fac.data(), lda, zeta.data(), ncolb, ref.data(), m);
                orven_test::on_every_isa([&] {
                    Matrix b = b0;
                    std::vector<double> work(ncolb);
                    int ifail = 0;
                    F01QDF(forward ? 'T' : 'N', sep ? 'S' : 'I', m, n, fac.data(), lda, zeta.data(), ncolb,
                           b.data(), m, work.data(), ifail);
                    EXPECT_TRUE(same_bits(b.data(), ref.data(), b.size())) << "F01QDF " << forward << sep;
                });
            }
        // There are fewer, equal and more columns than reflectors. For 9 by 5, ncolq takes the
        // values 2, 5 and 9; for square shapes the third value equals n.
        for (int ncolq : {std::max(n / 2, 1), n, std::min(m, n + 45)})
            for (bool sep : {true, false}) {
                // The 7.0 fill marks columns that are not copied from the factor. The routine must
                // set these itself, identically on both sides.
                Matrix start(static_cast<std::size_t>(lda) * ncolq, 7.0);
                const Matrix& fac = sep ? f : fi;
                std::copy(fac.begin(), fac.begin() + static_cast<long>(lda) * std::min(n, ncolq),
                          start.begin());
                detail::force_isa(detail::Isa::Baseline);
                Matrix ref = start;
                plain_qef(sep, m, n, ncolq, ref.data(), lda, zeta.data());
                orven_test::on_every_isa([&] {
                    Matrix q = start;
                    std::vector<double> work(ncolq + 1);
                    int ifail = 0;
                    F01QEF(sep ? 'S' : 'I', m, n, ncolq, q.data(), lda, zeta.data(), work.data(), ifail);
                    EXPECT_TRUE(same_bits(q.data(), ref.data(), q.size())) << "F01QEF " << ncolq << sep;
                });
            }
    }
}

TEST(Panels, ScaledQRMatchesThePlainLoop) {
    unsigned seed = 90;
    for (auto [m, n] : kShapes)
        for (bool nonfinite : {false, true}) {
            SCOPED_TRACE(std::to_string(m) + " by " + std::to_string(n) + (nonfinite ? " nonfinite" : ""));
            const int lda = m + 3;
            const Matrix a0 = awkward(m, n, lda, seed++, nonfinite);
            detail::force_isa(detail::Isa::Baseline);
            Matrix ref = a0;
            // For the 1 by 1 shape, plain_qaf writes no ALPHA. For 40 by 40 it stops at 39. The
            // -3.0 that remains must match in al.
            std::vector<double> aref(n, -3.0);
            plain_qaf(m, n, ref.data(), lda, aref.data());
            orven_test::on_every_isa([&] {
                Matrix a = a0;
                std::vector<double> al(n, -3.0);
                int ifail = 0;
                // QR is the same array as A, so the factorization is checked in place.
                F01QAF(m, n, a.data(), lda, a.data(), lda, al.data(), ifail);
                EXPECT_TRUE(same_bits(a.data(), ref.data(), a.size()));
                EXPECT_TRUE(same_bits(al.data(), aref.data(), n));
            });
        }
}

// F02SWF merges each step's passes over the triangle with the next step's;
// the triangle, D, E, Y and Q must come out as from the plain loop (the
// kernels one after another).  Zero rows give identity rotations.
TEST(Panels, BidiagonalReductionMatchesThePlainLoop) {
    unsigned seed = 200;
    for (int n : {1, 2, 3, 4, 5, 8, 9, 17, 31, 64, 101, 203})
        for (bool nonfinite : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (nonfinite ? " nonfinite" : ""));
            const int lda = n + 1;
            Matrix a0 = awkward(n, n, lda, seed++, nonfinite);
            if (n > 6)
                for (int j = 3; j < n; ++j) a0[2 + static_cast<long>(j) * lda] = 0.0;  // row 3 reduced
            const Matrix y0 = awkward(n, 3, n, seed++, false);
            detail::force_isa(detail::Isa::Baseline);
            // The 5.0 and 9.0 fills expose any entry of Q, D or E that one side writes and the
            // other does not.
            Matrix ra = a0, ry = y0, rq(static_cast<std::size_t>(n) * n, 5.0);
            std::vector<double> rd(n, 9.0), re(n, 9.0);
            plain_swf(n, ra.data(), lda, rd.data(), re.data(), 3, ry.data(), n, rq.data(), n);
            orven_test::on_every_isa([&] {
                Matrix aa = a0, yy = y0, qq(static_cast<std::size_t>(n) * n, 5.0);
                std::vector<double> d(n, 9.0), e(n, 9.0);
                int ifail = 0;
                F02SWF(n, aa.data(), lda, d.data(), e.data(), 3, yy.data(), n, true, qq.data(), n, ifail);
                ASSERT_EQ(ifail, 0);
                EXPECT_TRUE(same_bits(aa.data(), ra.data(), aa.size()));
                EXPECT_TRUE(same_bits(d.data(), rd.data(), n));
                EXPECT_TRUE(same_bits(e.data(), re.data(), n));
                EXPECT_TRUE(same_bits(yy.data(), ry.data(), yy.size()));
                EXPECT_TRUE(same_bits(qq.data(), rq.data(), qq.size()));
            });
        }
}

// F04JGR solves for a block of columns of the inverse at once; the norm
// must be that of the plain loop bit for bit, also when a diagonal element
// is zero or too small (the result is then 1/small) and for blocks of every
// width.
TEST(Panels, InverseNormMatchesThePlainLoop) {
    unsigned seed = 500;
    for (int n : {1, 2, 7, 31, 32, 33, 64, 100, 257})
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::to_string(n) + " kind " + std::to_string(kind));
            const int ld = n + 2;
            Matrix r = random_matrix(ld, n, seed++);
            // The ±3 shift moves the diagonal away from zero in the base cases. kind 1 then sets
            // one pivot to zero exactly.
            for (int j = 0; j < n; ++j) r[j + static_cast<long>(j) * ld] += j % 2 ? 3.0 : -3.0;
            if (kind == 1) r[(n / 2) + static_cast<long>(n / 2) * ld] = 0.0;     // a zero pivot
            // 1e-310 is below the smallest normal double.
            if (kind == 2) r[(n - 1) + static_cast<long>(n - 1) * ld] = 1e-310;  // too small
            if (kind == 3)
                for (int j = 0; j < n; ++j) r[j + static_cast<long>(j) * ld] *= std::pow(10.0, -(j % 9));
            detail::force_isa(detail::Isa::Baseline);
            const double ref = plain_jgr(n, r.data(), ld);
            std::vector<double> w(n);
            orven_test::on_every_isa([&] {
                const double got = F04JGR(n, r.data(), ld, w.data());
                EXPECT_TRUE(same_bits(&got, &ref, 1)) << got << " vs " << ref;
            });
        }
}

// F02SYF rotates Z' from the right instead of Z from the left; with zero
// diagonal elements (the chasing rotations) and identity rotations among
// them, B, Y, Z and the values must be those of the plain path.
TEST(Panels, BidiagonalQRWithVectorsMatchesThePlainPath) {
    unsigned seed = 300;
    for (int n : {1, 2, 3, 7, 40, 130}) {
        SCOPED_TRACE(n);
        // e0 keeps at least one element, so its data pointer is usable when n = 1.
        Matrix d0 = random_matrix(n, 1, seed++), e0 = random_matrix(std::max(n - 1, 1), 1, seed++);
        if (n > 5) {
            d0[3] = 0.0;      // an inner zero: F02XUW
            d0[n - 1] = 0.0;  // the last: F02XUS
            e0[1] = 0.0;
        }
        const Matrix b0 = random_matrix(n, 2, seed++), y0 = random_matrix(3, n, seed++),
                     z0 = random_matrix(n, 5, seed++);
        // run resets every array from the same start. The baseline run and each instruction-set
        // run therefore begin identically.
        auto run = [&](Matrix& d, Matrix& e, Matrix& b, Matrix& y, Matrix& z, std::vector<double>& w) {
            d = d0;
            e = e0;
            b = b0;
            y = y0;
            z = z0;
            w.assign(4 * n, 0.0);
            int ifail = 0;
            F02SYF(n, d.data(), e.data(), 2, b.data(), n, 3, y.data(), 3, 5, z.data(), n, w.data(), ifail);
            EXPECT_EQ(ifail, 0);
        };
        detail::force_isa(detail::Isa::Baseline);
        Matrix rd, re, rb, ry, rz;
        std::vector<double> rw;
        run(rd, re, rb, ry, rz, rw);
        orven_test::on_every_isa([&] {
            Matrix d, e, b, y, z;
            std::vector<double> w;
            run(d, e, b, y, z, w);
            EXPECT_TRUE(same_bits(d.data(), rd.data(), d.size()));
            EXPECT_TRUE(same_bits(e.data(), re.data(), e.size()));
            EXPECT_TRUE(same_bits(b.data(), rb.data(), b.size()));
            EXPECT_TRUE(same_bits(y.data(), ry.data(), y.size()));
            EXPECT_TRUE(same_bits(z.data(), rz.data(), z.size()));
            // Only the first element of the workspace is compared.
            EXPECT_TRUE(same_bits(w.data(), rw.data(), 1));
        });
    }
}

// The SVD driver with every combination of factors, tall and wide, with
// zeros, infinities and NaNs: every output as on the plain path.
TEST(Panels, SvdDriverMatchesItsPlainPath) {
    unsigned seed = 400;
    for (auto [m, n] : {Shape{1, 1}, Shape{9, 4}, Shape{4, 9}, Shape{33, 33}, Shape{70, 40}, Shape{40, 70}})
        for (bool nonfinite : {false, true})
            for (int wq = 0; wq < 2; ++wq)
                for (int wp = 0; wp < 2; ++wp) {
                    SCOPED_TRACE(std::to_string(m) + "x" + std::to_string(n) +
                                 (nonfinite ? " nonfinite" : "") + " wantq " + std::to_string(wq) +
                                 " wantp " + std::to_string(wp));
                    const int lda = m + 1, k = std::min(m, n);
                    // b0 uses seed + 1, which the next case's a0 reuses as its seed. Each case's
                    // own two matrices still differ.
                    const Matrix a0 = awkward(m, n, lda, seed, nonfinite), b0 = random_matrix(m, 3, seed + 1);
                    ++seed;
                    // The workspace length depends on the shape and on which factors are wanted,
                    // so it is computed once per case.
                    const long lw = f02wef_work_length(m, n, 3, wq, wp);
                    auto run = [&](Matrix& a, Matrix& q, Matrix& pt, Matrix& b, std::vector<double>& sv,
                                   std::vector<double>& w) {
                        a = a0;
                        b = b0;
                        q.assign(static_cast<std::size_t>(m) * m, 0.0);
                        pt.assign(static_cast<std::size_t>(n) * n, 0.0);
                        sv.assign(k, 0.0);
                        w.assign(lw, 0.0);
                        // ifail = 1 makes a failure return its code instead of ending the call.
                        // Non-finite data may fail, but it must still give the same outputs on
                        // every path.
                        int ifail = 1;
                        F02WEF(m, n, a.data(), lda, 3, b.data(), m, wq, q.data(), m, sv.data(), wp, pt.data(),
                               n, w.data(), ifail);
                        EXPECT_TRUE(ifail == 0 || nonfinite);
                    };
                    detail::force_isa(detail::Isa::Baseline);
                    Matrix ra, rq, rp, rb;
                    std::vector<double> rs, rw;
                    run(ra, rq, rp, rb, rs, rw);
                    orven_test::on_every_isa([&] {
                        Matrix aa, qq, pp, bb;
                        std::vector<double> ss, ww;
                        run(aa, qq, pp, bb, ss, ww);
                        EXPECT_TRUE(same_bits(aa.data(), ra.data(), aa.size()));
                        EXPECT_TRUE(same_bits(qq.data(), rq.data(), qq.size()));
                        EXPECT_TRUE(same_bits(pp.data(), rp.data(), pp.size()));
                        EXPECT_TRUE(same_bits(bb.data(), rb.data(), bb.size()));
                        EXPECT_TRUE(same_bits(ss.data(), rs.data(), ss.size()));
                        // Only the first k elements of the workspace are compared.
                        EXPECT_TRUE(same_bits(ww.data(), rw.data(), k));
                    });
                }
}

}  // namespace
