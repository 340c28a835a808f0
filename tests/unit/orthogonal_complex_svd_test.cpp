// SPDX-License-Identifier: BSD-3-Clause
// The complex SVD: F02XUF on triangles and its stages F02UWF, F02UXF,
// F02UYF (factors that reproduce the triangle, every combination of the
// wanted factors, phases, real data against the real routines), F02XEF on
// general matrices, the work lengths, and the failures and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orven/detail/isa.hpp"
#include "orthogonal_support.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"

using namespace orven;

namespace {

// The double-precision machine epsilon, 2^-52; every tolerance below is a multiple of it, scaled
// by a dimension and, where the data are not of order one, by a norm or the largest singular
// value.
constexpr double kEps = 2.220446049250313e-16;

using ZMatrix = std::vector<Complex>;  // column-major

// Fills only the leading m rows of each of the n columns, drawing the real part before the
// imaginary part, each uniform in [-1, 1); rows m to ld-1 stay zero, so padding under LDA is
// defined. The same seed always gives the same matrix.
ZMatrix random_zmatrix(int m, int n, int ld, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Both sizes are raised to at least 1, so a zero dimension still yields one element and data()
    // is a usable pointer.
    ZMatrix a(static_cast<std::size_t>(std::max(ld, 1)) * std::max(n, 1), Complex{0.0, 0.0});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) a[i + static_cast<std::size_t>(j) * ld] = Complex{u(gen), u(gen)};
    return a;
}

// The upper triangle of a random n by n matrix; NaN below (never read
// unless the right factor is formed in place).
ZMatrix random_triangle(int n, int ld, unsigned seed, bool nan_below) {
    // The whole square is drawn first, so the upper triangle for a given seed matches that of a
    // full random matrix; then the strict lower part is overwritten. With NaN there, any read of
    // it before it is written would carry NaN into the results and spoil the comparisons.
    ZMatrix a = random_zmatrix(n, n, ld, seed);
    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i)
            a[i + static_cast<std::size_t>(j) * ld] = nan_below ? Complex{NAN, NAN} : Complex{0.0, 0.0};
    return a;
}

// op(A) op(B), op = A, A' (t) or A^H (c), in plain loops.
ZMatrix zmultiply(const Complex* a, int lda, char ta, const Complex* b, int ldb, char tb, int m, int n,
                  int k) {
    // C has leading dimension m and starts at zero; k is the inner dimension, so op(A) is m by k
    // and op(B) is k by n.
    ZMatrix c(static_cast<std::size_t>(m) * n, Complex{0.0, 0.0});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            Complex s{0.0, 0.0};
            for (int l = 0; l < k; ++l) {
                // Any code other than 'n' reads the transposed element A(l, i); 'c' then also
                // conjugates it below. For example ta = 'c' with m = n = columns of Q and k = rows
                // of Q gives Q^H Q.
                Complex x = ta == 'n' ? a[i + static_cast<std::size_t>(l) * lda]
                                      : a[l + static_cast<std::size_t>(i) * lda];
                Complex y = tb == 'n' ? b[l + static_cast<std::size_t>(j) * ldb]
                                      : b[j + static_cast<std::size_t>(l) * ldb];
                if (ta == 'c') x = conj(x);
                if (tb == 'c') y = conj(y);
                s += x * y;
            }
            c[i + static_cast<std::size_t>(j) * m] = s;
        }
    return c;
}

// Largest modulus of an elementwise difference; hypot keeps the modulus from overflowing when the
// parts are large.
double zmax_diff(const Complex* a, int lda, const Complex* b, int ldb, int m, int n) {
    double d = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            const Complex x = a[i + static_cast<std::size_t>(j) * lda] -
                              b[i + static_cast<std::size_t>(j) * ldb];
            d = std::max(d, std::hypot(x.re, x.im));
        }
    return d;
}

// max |Q^H Q - I| for the m by n Q.
double unitarity(const Complex* q, int ldq, int m, int n) {
    // The n by n Gram matrix of the columns; it equals the identity exactly when the m by n Q has
    // orthonormal columns.
    const ZMatrix g = zmultiply(q, ldq, 'c', q, ldq, 'n', n, n, m);
    double d = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const Complex x = g[i + static_cast<std::size_t>(j) * n] - Complex{i == j ? 1.0 : 0.0, 0.0};
            d = std::max(d, std::hypot(x.re, x.im));
        }
    return d;
}

// Q diag(s) P^H, Q m by k, P^H k by n.
ZMatrix reassemble(const Complex* q, int ldq, const double* s, const Complex* ph, int ldph, int m, int n,
                   int k) {
    // Column j of Q is scaled by s[j] before the product, which is Q diag(s). For example k = 1, Q
    // = (1; 0), s = 2 and P^H = (1 0) give the 2 by 2 matrix with 2 at (1, 1) and zeros elsewhere.
    ZMatrix qs(static_cast<std::size_t>(m) * k);
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < m; ++i)
            qs[i + static_cast<std::size_t>(j) * m] = s[j] * q[i + static_cast<std::size_t>(j) * ldq];
    return zmultiply(qs.data(), m, 'n', ph, ldph, 'n', m, n, k);
}

// Length of RWORK that F02XUF uses (that of F02WUF's WORK).
int xuf_rwork(int n) { return std::max(1, 5 * n); }

// Every combination of WANTQ, WANTP and NCOLB: R = Q S P^H, unitary
// factors, Q^H B, and the same values whatever is wanted (the iteration on
// D and E does not depend on the vectors).
TEST(ComplexSVD, TriangleFactorsForEveryCombination) {
    for (int n : {1, 2, 3, 8, 33}) {
        // Two padding rows under each column make the routine honour LDA rather than assume a
        // dense layout; random_zmatrix leaves them zero.
        const int lda = n + 2;
        const ZMatrix r0 = random_triangle(n, lda, 10 + n, true);
        const ZMatrix b0 = random_zmatrix(n, 3, n, 20 + n);
        // Holds the values from the first combination run, which is WANTQ and WANTP both true with
        // NCOLB 0; every later combination must reproduce them bit for bit.
        std::vector<double> ref_sv;
        for (int wq = 1; wq >= 0; --wq)
            for (int wp = 1; wp >= 0; --wp)
                for (int ncolb : {0, 3}) {
                    SCOPED_TRACE("n " + std::to_string(n) + " wantq " + std::to_string(wq) + " wantp " +
                                 std::to_string(wp) + " ncolb " + std::to_string(ncolb));
                    // CWORK and RWORK get four extra entries set to -7 so that any write past the
                    // lengths the routine may use shows up in the checks below.
                    ZMatrix a = r0, b = b0, q(static_cast<std::size_t>(n) * n),
                            cw(n + 4, Complex{-7.0, -7.0});
                    std::vector<double> sv(n), rw(xuf_rwork(n) + 4, -7.0);
                    int ifail = 0;
                    F02XUF(n, a.data(), lda, ncolb, b.data(), n, wq, q.data(), n, sv.data(), wp, rw.data(),
                           cw.data(), ifail);
                    ASSERT_EQ(ifail, 0);
                    // The sentinels after xuf_rwork(n) entries of RWORK and after n entries of
                    // CWORK must be untouched.
                    for (int i = xuf_rwork(n); i < xuf_rwork(n) + 4; ++i) EXPECT_EQ(rw[i], -7.0);
                    for (int i = n; i < n + 4; ++i) EXPECT_EQ(cw[i].re, -7.0);
                    // Values come out in non-increasing order, so only the last needs the
                    // non-negativity check.
                    for (int i = 1; i < n; ++i) EXPECT_LE(sv[i], sv[i - 1]);
                    EXPECT_GE(sv[n - 1], 0.0);
                    if (ref_sv.empty())
                        ref_sv = sv;
                    else
                        EXPECT_TRUE(orth_test::same_bits(sv.data(), ref_sv.data(), n));
                    EXPECT_GE(rw[n - 1], 1.0);  // the sweep counter
                    if (wq) {
                        EXPECT_LE(unitarity(q.data(), n, n, n), 30 * n * kEps);
                    }
                    if (wp) {
                        // P^H is read from the leading n by n block of A. Its transpose is stored
                        // without conjugation: the Gram matrix of the transpose's columns is the
                        // conjugate of P^H (P^H)^H, and the conjugate of the identity is the
                        // identity, so unitarity checks the rows of P^H.
                        ZMatrix ph(static_cast<std::size_t>(n) * n);
                        for (int j = 0; j < n; ++j)
                            for (int i = 0; i < n; ++i)
                                ph[j + i * n] = a[i + static_cast<std::size_t>(j) * lda];
                        EXPECT_LE(unitarity(ph.data(), n, n, n), 30 * n * kEps);  // rows of P^H
                    }
                    if (wq && wp) {
                        // The reference triangle is rebuilt with zeros below the diagonal, since
                        // r0 holds NaN there.
                        ZMatrix rt(static_cast<std::size_t>(n) * n, Complex{0.0, 0.0});
                        for (int j = 0; j < n; ++j)
                            for (int i = 0; i <= j; ++i)
                                rt[i + j * n] = r0[i + static_cast<std::size_t>(j) * lda];
                        const ZMatrix back = reassemble(q.data(), n, sv.data(), a.data(), lda, n, n, n);
                        // The tolerance scales with sv[0], the largest singular value and so the
                        // 2-norm of R.
                        EXPECT_LE(zmax_diff(back.data(), n, rt.data(), n, n, n), 30 * n * kEps * sv[0]);
                    }
                    if (wq && ncolb > 0) {
                        // Q^H applied to the original B must match the B the routine returned.
                        const ZMatrix qhb = zmultiply(q.data(), n, 'c', b0.data(), n, 'n', n, 3, n);
                        EXPECT_LE(zmax_diff(qhb.data(), n, b.data(), n, n, 3), 30 * n * kEps);
                    }
                    if (ncolb == 0) {
                        // With NCOLB 0, B must be left bit for bit as given; the count is doubles,
                        // two per element.
                        EXPECT_TRUE(orth_test::same_bits(&b[0].re, &b0[0].re, 2 * b.size()));
                    }
                }
    }
}

// A diagonal matrix with phases: the values are the moduli, sorted; Q
// and P^H carry the phases and the order.
TEST(ComplexSVD, DiagonalWithPhases) {
    const int n = 4;
    // Moduli 2, 5, 1 and 0.5, so the sorted values are 5, 2, 1, 0.5 and the order is not the input
    // order.
    const Complex diag[n] = {{0.0, -2.0}, {3.0, 4.0}, {-1.0, 0.0}, {0.0, 0.5}};
    ZMatrix a(n * n, Complex{0.0, 0.0}), q(n * n), cw(n);
    for (int i = 0; i < n; ++i) a[i + i * n] = diag[i];
    const ZMatrix a0 = a;
    std::vector<double> sv(n), rw(xuf_rwork(n));
    int ifail = 0;
    // No B is passed: NCOLB is 0, B is null and LDB is 1; both factors are wanted.
    F02XUF(n, a.data(), n, 0, nullptr, 1, true, q.data(), n, sv.data(), true, rw.data(), cw.data(), ifail);
    ASSERT_EQ(ifail, 0);
    const double want[n] = {5.0, 2.0, 1.0, 0.5};
    for (int i = 0; i < n; ++i) EXPECT_NEAR(sv[i], want[i], 4 * kEps * want[i]);
    // P^H is read from A with leading dimension n, as in the triangle test.
    const ZMatrix back = reassemble(q.data(), n, sv.data(), a.data(), n, n, n, n);
    // The tolerance uses 5, the largest singular value.
    EXPECT_LE(zmax_diff(back.data(), n, a0.data(), n, n, n), 30 * n * kEps * 5.0);
}

// A real triangle given as complex: the values of F02WUF, to rounding;
// with real data every phase is 1 or -1, so Q and P^H stay real.
TEST(ComplexSVD, RealTriangleAsTheRealRoutine) {
    // The triangle is real upper triangular with zeros below; the complex copy carries zero
    // imaginary parts.
    for (int n : {2, 7, 30}) {
        SCOPED_TRACE(n);
        orth_test::Matrix r = orth_test::random_matrix(n, n, 77 + n);
        for (int j = 0; j < n; ++j)
            for (int i = j + 1; i < n; ++i) r[i + j * n] = 0.0;
        ZMatrix a(static_cast<std::size_t>(n) * n), q(static_cast<std::size_t>(n) * n), cw(n);
        for (std::size_t i = 0; i < r.size(); ++i) a[i] = Complex{r[i], 0.0};
        // rq and w serve the real routine F02WUF; w has 5n entries, the length xuf_rwork gives for
        // n > 0.
        std::vector<double> sv(n), rw(xuf_rwork(n)), rsv(n), rq(static_cast<std::size_t>(n) * n), w(5 * n);
        int ifail = 0;
        F02XUF(n, a.data(), n, 0, nullptr, 1, true, q.data(), n, sv.data(), true, rw.data(), cw.data(),
               ifail);
        ASSERT_EQ(ifail, 0);
        // The same call on the real data with the real routine, both factors wanted and no B.
        F02WUF(n, r.data(), n, 0, nullptr, 1, true, rq.data(), n, rsv.data(), true, w.data(), ifail);
        ASSERT_EQ(ifail, 0);
        // Values agree to rounding, scaled by the real routine's largest value.
        for (int i = 0; i < n; ++i) EXPECT_NEAR(sv[i], rsv[i], 30 * n * kEps * rsv[0]);
        // Imaginary parts of Q and of A, which holds P^H, must be exactly zero, not merely small.
        for (const Complex& z : q) EXPECT_EQ(z.im, 0.0);
        for (const Complex& z : a) EXPECT_EQ(z.im, 0.0);
    }
}

// F02UWF's Q^H Y against its Q, F02UXF applying P^H against the P^H it
// forms, and the real bidiagonal that both reproduce.
TEST(ComplexSVD, BidiagonalReductionOfATriangle) {
    for (int n : {1, 2, 3, 9, 40}) {
        SCOPED_TRACE(n);
        // NaN below the diagonal, so the reduction may use only the upper triangle before it
        // writes there.
        const ZMatrix r = random_triangle(n, n, 90 + n, true);
        ZMatrix a = r, q(static_cast<std::size_t>(n) * n), y = random_zmatrix(n, 3, n, 5), cw(n);
        const ZMatrix y0 = y;
        std::vector<double> d(n), e(n), rw(2 * n);
        int ifail = 0;
        // Three columns of Y receive Q^H, Q itself is formed in q, and the real diagonal and
        // superdiagonal go to d and e.
        F02UWF(n, a.data(), n, d.data(), e.data(), 3, y.data(), n, true, q.data(), n, cw.data(), ifail);
        ASSERT_EQ(ifail, 0);
        // Q^H applied to the original Y must match the Y the routine returned.
        const ZMatrix qhy = zmultiply(q.data(), n, 'c', y0.data(), n, 'n', n, 3, n);
        EXPECT_LE(zmax_diff(qhy.data(), n, y.data(), n, n, 3), 30 * n * kEps);
        ZMatrix z = random_zmatrix(n, 2, n, 6);
        const ZMatrix z0 = z;
        F02UXF(n, a.data(), n, 2, z.data(), n, rw.data(), cw.data(), ifail);
        ASSERT_EQ(ifail, 0);
        F02UXF(n, a.data(), n, 0, nullptr, 1, rw.data(), cw.data(), ifail);
        ASSERT_EQ(ifail, 0);
        const ZMatrix phz = zmultiply(a.data(), n, 'n', z0.data(), n, 'n', n, 2, n);
        EXPECT_LE(zmax_diff(phz.data(), n, z.data(), n, n, 2), 30 * n * kEps);
        // The real bidiagonal: d on the diagonal, e on the superdiagonal, so Q B P^H must give
        // back R.
        ZMatrix bd(static_cast<std::size_t>(n) * n, Complex{0.0, 0.0});
        for (int i = 0; i < n; ++i) {
            bd[i + i * n] = Complex{d[i], 0.0};
            if (i + 1 < n) bd[i + (i + 1) * n] = Complex{e[i], 0.0};
        }
        const ZMatrix qb = zmultiply(q.data(), n, 'n', bd.data(), n, 'n', n, n, n);
        const ZMatrix qbp = zmultiply(qb.data(), n, 'n', a.data(), n, 'n', n, n, n);
        ZMatrix rt(static_cast<std::size_t>(n) * n, Complex{0.0, 0.0});
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= j; ++i) rt[i + j * n] = r[i + j * n];
        // Each entry of R has modulus below sqrt(2), so its Frobenius norm is at most
        // sqrt(n(n+1)), which is at most n+1, which is at most 2n; that bound scales the
        // tolerance.
        EXPECT_LE(zmax_diff(qbp.data(), n, rt.data(), n, n, n), 30 * n * kEps * 2 * n);
    }
}

// F02UYF gives the values and the sweep counter of F02SYF bit for bit,
// and applies the same real rotations and interchanges to complex B, Y and
// Z as F02SYF does to their real and imaginary parts.
TEST(ComplexSVD, IterationAsTheRealOne) {
    for (int n : {1, 2, 7, 40}) {
        SCOPED_TRACE(n);
        // e has n-1 entries, raised to at least 1 so n = 1 still has a valid array.
        orth_test::Matrix d0 = orth_test::random_matrix(n, 1, 300 + n),
                          e0 = orth_test::random_matrix(std::max(n - 1, 1), 1, 400 + n);
        // Zero diagonal entries, one inside and one at the end, exercise the iteration's
        // zero-diagonal cases on the larger sizes.
        if (n > 5) {
            d0[3] = 0.0;
            d0[n - 1] = 0.0;
        }
        // B is n by 2 and Z is n by 4, both column-wise; Y is 3 by n, so it is transformed by
        // rows.
        const ZMatrix b0 = random_zmatrix(n, 2, n, 1), y0 = random_zmatrix(3, n, 3, 2),
                      z0 = random_zmatrix(n, 4, n, 3);
        orth_test::Matrix d = d0, e = e0, w(4 * n);
        ZMatrix b = b0, y = y0, z = z0;
        int ifail = 0;
        F02UYF(n, d.data(), e.data(), 2, b.data(), n, 3, y.data(), 3, 4, z.data(), n, w.data(), ifail);
        ASSERT_EQ(ifail, 0);
        // Real rotations and interchanges act on the real and imaginary parts independently. So
        // part 0 (real) and part 1 (imaginary) are each fed to F02SYF separately, and each must
        // match the complex result bit for bit.
        for (int part = 0; part < 2; ++part) {
            auto take = [&](const ZMatrix& x) {
                orth_test::Matrix r(x.size());
                for (std::size_t i = 0; i < x.size(); ++i) r[i] = part ? x[i].im : x[i].re;
                return r;
            };
            // Fresh copies for each part, since F02SYF overwrites d, e and its arrays.
            orth_test::Matrix rd = d0, re = e0, rb = take(b0), ry = take(y0), rz = take(z0), rw(4 * n);
            F02SYF(n, rd.data(), re.data(), 2, rb.data(), n, 3, ry.data(), 3, 4, rz.data(), n, rw.data(),
                   ifail);
            ASSERT_EQ(ifail, 0);
            EXPECT_TRUE(orth_test::same_bits(d.data(), rd.data(), n));
            // Only the first entry of the work array is compared, the sweep counter.
            EXPECT_TRUE(orth_test::same_bits(w.data(), rw.data(), 1));
            EXPECT_TRUE(orth_test::same_bits(take(b).data(), rb.data(), rb.size()));
            EXPECT_TRUE(orth_test::same_bits(take(y).data(), ry.data(), ry.size()));
            EXPECT_TRUE(orth_test::same_bits(take(z).data(), rz.data(), rz.size()));
        }
    }
}

// Fast and plain paths of the complex triangle SVD agree bit for bit.
TEST(ComplexSVD, TriangleSvdOnEveryPath) {
    for (int n : {3, 17, 64}) {
        SCOPED_TRACE(n);
        const ZMatrix r0 = random_triangle(n, n, 500 + n, false), b0 = random_zmatrix(n, 2, n, 7);
        // Each run resets every output from the same inputs, so the runs differ only in the path
        // taken.
        auto run = [&](ZMatrix& a, ZMatrix& q, ZMatrix& b, std::vector<double>& sv) {
            a = r0;
            b = b0;
            q.assign(static_cast<std::size_t>(n) * n, Complex{0.0, 0.0});
            sv.assign(n, 0.0);
            std::vector<double> rw(xuf_rwork(n));
            ZMatrix cw(n);
            int ifail = 0;
            F02XUF(n, a.data(), n, 2, b.data(), n, true, q.data(), n, sv.data(), true, rw.data(), cw.data(),
                   ifail);
            ASSERT_EQ(ifail, 0);
        };
        // The reference is computed on the baseline path first; each later path must then
        // reproduce A, Q, B and the values bit for bit.
        detail::force_isa(detail::Isa::Baseline);
        ZMatrix ra, rq, rb;
        std::vector<double> rs;
        run(ra, rq, rb, rs);
        orven_test::on_every_isa([&] {
            ZMatrix a, q, b;
            std::vector<double> sv;
            run(a, q, b, sv);
            EXPECT_TRUE(orven_test::same_bits(a, ra));
            EXPECT_TRUE(orven_test::same_bits(q, rq));
            EXPECT_TRUE(orven_test::same_bits(b, rb));
            EXPECT_TRUE(orven_test::same_bits(sv, rs));
        });
    }
}

TEST(ComplexSVD, TriangleFailuresAndArgumentErrors) {
    orven_test::LineCapture cap;
    // A NaN keeps the iteration from converging: F02XUF reports the count
    // under its own name, with the two records.
    ZMatrix a = {{1, 0}, {0, 0}, {NAN, 0}, {2, 1}}, cw(2);
    std::vector<double> sv(2), rw(10);
    int ifail = -1;
    F02XUF(2, a.data(), 2, 0, nullptr, 1, false, nullptr, 1, sv.data(), false, rw.data(), cw.data(), ifail);
    // IFAIL equals the count of values not found, 2, matching the second record.
    EXPECT_EQ(ifail, 2);
    auto lines = cap.shown();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "    The QR algorithm has failed to converge.");
    EXPECT_EQ(lines[1], "         2 singular values have NOT been found.");
    EXPECT_EQ(lines[2], " ** ABNORMAL EXIT from ORVEN Library routine F02XUF: IFAIL =     2");
    EXPECT_EQ(lines[3], " ** ORVEN soft failure - control returned");
    // The raw record behind the count line is 80 characters long, against 47 for the
    // argument-count record checked further on.
    EXPECT_EQ(cap.lines[1].second.size(), 80u);
    EXPECT_EQ(rw[1], 101.0);  // 50*N sweeps: the counter started at 1

    // N = 0: success at once, before any check.
    cap.lines.clear();
    ifail = -1;
    // N = 0 with LDA 0, NCOLB -1 and LDQ 0, all otherwise invalid, still returns 0 and writes
    // nothing.
    F02XUF(0, a.data(), 0, -1, nullptr, 0, true, nullptr, 0, sv.data(), true, rw.data(), cw.data(), ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_TRUE(cap.lines.empty());

    // F02XUF's checks in order, its count record 47 characters long.
    cap.lines.clear();
    ifail = -1;
    // Three errors: LDA 1 < N = 2, NCOLB -1, and LDQ 1 < 2 with WANTQ. Each error takes three
    // lines (blank, parameter, value), giving 9 lines, then the count, the exit and the
    // soft-failure lines, 12 in all.
    F02XUF(2, a.data(), 1, -1, nullptr, 1, true, nullptr, 1, sv.data(), false, rw.data(), cw.data(), ifail);
    EXPECT_EQ(ifail, -1);
    lines = cap.shown();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], " *****  Parameter  LDA  is invalid in routine  F02XUF  *****");
    EXPECT_EQ(lines[4], " *****  Parameter  NCOLB  is invalid in routine  F02XUF  *****");
    EXPECT_EQ(lines[7], " *****  Parameter  LDQ  is invalid in routine  F02XUF  *****");
    EXPECT_EQ(lines[9], "    The input parameters contained  3 error(s)");
    EXPECT_EQ(cap.lines[9].second.size(), 47u);

    // The stages: their own names, 80-character count records.
    struct StageCase {
        const char* name;
        // Each case takes IFAIL by reference so the loop can set the soft mode and read the
        // result.
        std::function<void(int&)> call;
    };
    double d[2], e[2];
    // Each stage gets exactly one invalid argument: LDA 1 < N = 2 for F02UWF and F02UXF, and N =
    // -1 for F02UYF.
    const StageCase stages[] = {
        {"F02UWF",
         [&](int& f) { F02UWF(2, a.data(), 1, d, e, 0, nullptr, 1, false, nullptr, 1, cw.data(), f); }},
        {"F02UXF", [&](int& f) { F02UXF(2, a.data(), 1, 0, nullptr, 1, rw.data(), cw.data(), f); }},
        {"F02UYF",
         [&](int& f) { F02UYF(-1, d, e, 0, nullptr, 1, 0, nullptr, 1, 0, nullptr, 1, rw.data(), f); }},
    };
    for (const StageCase& c : stages) {
        SCOPED_TRACE(c.name);
        cap.lines.clear();
        ifail = -1;
        c.call(ifail);
        EXPECT_EQ(ifail, -1);
        lines = cap.shown();
        // One error gives three lines plus the count, exit and soft-failure lines: 6.
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_NE(lines[1].find(std::string("is invalid in routine  ") + c.name), std::string::npos);
        EXPECT_EQ(lines[3], "    The input parameters contained  1 error(s)");
        EXPECT_EQ(cap.lines[3].second.size(), 80u);
    }
}

// An n by n unitary matrix: Q of the QR factorization of a random one.
ZMatrix random_unitary(int n, unsigned seed) {
    // Factors a random square matrix, then forms all n columns of its Q in place over the factors;
    // IFAIL is not checked here.
    ZMatrix a = random_zmatrix(n, n, n, seed), theta(n), work(n);
    int ifail = 0;
    F01RCF(n, n, a.data(), n, theta.data(), ifail);
    F01REF('S', n, n, n, a.data(), n, theta.data(), work.data(), ifail);
    return a;
}

// U diag(s) V^H, m by n, with the given singular values.
ZMatrix with_singular_values(int m, int n, const std::vector<double>& s, unsigned seed) {
    // Both unitary factors are square, m by m and n by n, from consecutive seeds.
    ZMatrix u = random_unitary(m, seed);
    const ZMatrix v = random_unitary(n, seed + 1);
    const int k = std::min(m, n);
    // Scaling the first k columns of U by s, then multiplying by the first k columns of V
    // conjugated through zmultiply's 'c', gives U_k diag(s) V_k^H, whose singular values are s up
    // to rounding.
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < m; ++i)
            u[i + static_cast<std::size_t>(j) * m] = s[j] * u[i + static_cast<std::size_t>(j) * m];
    return zmultiply(u.data(), m, 'n', v.data(), n, 'c', m, n, k);
}

// What F02XEF returned as Q (m by k) and P^H (k by n), by case.
struct Factors {
    ZMatrix q, ph;
    int ldph = 0;
    bool haveq = false, havep = false;
};
// Where the test reads F02XEF's factors. For M >= N with WANTQ, Q comes from the first k columns
// of A and P^H from ph. For M >= N with only WANTP, and for M < N with WANTP, P^H comes from the
// top k rows of A. For M < N with WANTQ, Q comes from q, whose columns then number k = M.
Factors factors_of(int m, int n, bool wq, bool wp, const ZMatrix& a, int lda, const ZMatrix& q,
                   const ZMatrix& ph, int ldph) {
    const int k = std::min(m, n);
    Factors f;
    auto top_rows = [&] {
        f.havep = true;
        f.ph.assign(static_cast<std::size_t>(k) * n, Complex{0.0, 0.0});
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < k; ++i)
                f.ph[i + static_cast<std::size_t>(j) * k] = a[i + static_cast<std::size_t>(j) * lda];
        f.ldph = k;
    };
    if (m >= n) {
        if (wq) {
            f.haveq = true;
            f.q.assign(static_cast<std::size_t>(m) * k, Complex{0.0, 0.0});
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < m; ++i)
                    f.q[i + static_cast<std::size_t>(j) * m] = a[i + static_cast<std::size_t>(j) * lda];
            if (wp) {
                f.havep = true;
                f.ph = ph;
                f.ldph = ldph;
            }
        } else if (wp) {
            top_rows();
        }
    } else {
        if (wq) {
            f.haveq = true;
            f.q = q;
        }
        if (wp) top_rows();
    }
    return f;
}

// Every combination of WANTQ, WANTP and NCOLB on tall, square and wide
// matrices with known singular values: the values, A = Q S P^H, unitarity,
// Q^H B, and neither work array written beyond its stated length.
TEST(ComplexSVD, DriverFactorsForEveryCombination) {
    const int cases[][2] = {{1, 1}, {6, 1}, {1, 5}, {5, 5}, {9, 6}, {6, 9}, {40, 40}, {70, 31}, {31, 70}};
    unsigned seed = 3;
    for (auto [m, n] : cases) {
        const int k = std::min(m, n);
        std::vector<double> s(k);
        // Values fall geometrically from 1 to 1e-6; for k = 5 they are 1, 10^-1.5, 1e-3, 10^-4.5
        // and 1e-6, before the last two are zeroed. For k = 1 the max with 1 avoids dividing by
        // zero and gives s = {1}.
        for (int i = 0; i < k; ++i) s[i] = std::pow(10.0, -6.0 * i / std::max(k - 1, 1));
        if (k > 4) s[k - 1] = s[k - 2] = 0.0;  // rank-deficient
        const ZMatrix a0 = with_singular_values(m, n, s, seed);
        // with_singular_values uses both seed and seed + 1, so the next case starts two further
        // on.
        seed += 2;
        for (int wq = 0; wq < 2; ++wq)
            for (int wp = 0; wp < 2; ++wp)
                for (int ncolb : {0, 2}) {
                    SCOPED_TRACE(std::to_string(m) + "x" + std::to_string(n) + " wantq " +
                                 std::to_string(wq) + " wantp " + std::to_string(wp) + " ncolb " +
                                 std::to_string(ncolb));
                    // One padding row makes the routine honour LDA; the copy below fills only the
                    // leading m rows.
                    const int lda = m + 1;
                    ZMatrix a(static_cast<std::size_t>(lda) * n);
                    for (int j = 0; j < n; ++j)
                        for (int i = 0; i < m; ++i)
                            a[i + static_cast<std::size_t>(j) * lda] =
                                a0[i + static_cast<std::size_t>(j) * m];
                    const ZMatrix b0 = random_zmatrix(m, 2, m, seed);
                    ZMatrix b = b0, q(static_cast<std::size_t>(m) * m), ph(static_cast<std::size_t>(n) * n);
                    std::vector<double> sv(k);
                    long lr, lc;
                    // The stated lengths of RWORK and CWORK for this case; both arrays get 8 extra
                    // sentinel entries of -777 to catch writes past them.
                    f02xef_work_lengths(m, n, ncolb, wq, wp, lr, lc);
                    ASSERT_GE(lr, 1);
                    ASSERT_GE(lc, 1);
                    std::vector<double> rw(lr + 8, -777.0);
                    ZMatrix cw(lc + 8, Complex{-777.0, -777.0});
                    int ifail = -1;
                    F02XEF(m, n, a.data(), lda, ncolb, b.data(), m, wq, q.data(), m, sv.data(), wp, ph.data(),
                           n, rw.data(), cw.data(), ifail);
                    ASSERT_EQ(ifail, 0);
                    for (long i = lr; i < lr + 8; ++i) EXPECT_EQ(rw[i], -777.0) << "RWORK beyond its length";
                    for (long i = lc; i < lc + 8; ++i)
                        EXPECT_EQ(cw[i].re, -777.0) << "CWORK beyond its length";
                    for (int i = 0; i < k; ++i) {
                        // The tolerance is relative to s[0] = 1, so the zeroed values must also
                        // come out near zero.
                        EXPECT_NEAR(sv[i], s[i], 30 * std::max(m, n) * kEps * s[0]);
                        if (i > 0) {
                            EXPECT_LE(sv[i], sv[i - 1]);
                        }
                    }
                    EXPECT_GE(rw[k - 1], 1.0);  // the sweep counter
                    const Factors f = factors_of(m, n, wq, wp, a, lda, q, ph, n);
                    if (f.haveq) {
                        EXPECT_LE(unitarity(f.q.data(), m, m, k), 30 * m * kEps);
                    }
                    if (f.havep) {
                        // P is the conjugate transpose of P^H, n by k, so the unitarity of its
                        // columns is the orthonormality of the rows of P^H.
                        ZMatrix p(static_cast<std::size_t>(n) * k);  // P = (P^H)^H, n by k
                        for (int j = 0; j < n; ++j)
                            for (int i = 0; i < k; ++i)
                                p[j + static_cast<std::size_t>(i) * n] = conj(
                                    f.ph[i + static_cast<std::size_t>(j) * f.ldph]);
                        EXPECT_LE(unitarity(p.data(), n, n, k), 30 * n * kEps);
                    }
                    if (f.haveq && f.havep) {
                        const ZMatrix back = reassemble(f.q.data(), m, sv.data(), f.ph.data(), f.ldph, m, n,
                                                        k);
                        EXPECT_LE(zmax_diff(back.data(), m, a0.data(), m, m, n),
                                  30 * std::max(m, n) * kEps * s[0]);
                    }
                    if (f.haveq && ncolb > 0) {
                        // Only the first k rows of the returned B are compared with Q^H B0, whose
                        // Q has k columns.
                        const ZMatrix qhb = zmultiply(f.q.data(), m, 'c', b0.data(), m, 'n', k, 2, m);
                        EXPECT_LE(zmax_diff(qhb.data(), k, b.data(), m, k, 2), 30 * m * kEps);
                    }
                    if (ncolb == 0) {
                        EXPECT_TRUE(orven_test::same_bits(b, b0));
                    }
                }
    }
}

// A real matrix given as complex: the singular values of F02WEF.
TEST(ComplexSVD, DriverOnARealMatrixAsF02WEF) {
    // Tall, wide and square real matrices, with no factors and no B, compared with the real driver
    // F02WEF.
    for (auto [m, n] : {std::pair{12, 7}, std::pair{7, 12}, std::pair{30, 30}}) {
        SCOPED_TRACE(std::to_string(m) + "x" + std::to_string(n));
        const int k = std::min(m, n);
        orth_test::Matrix r = orth_test::random_matrix(m, n, 60 + m);
        ZMatrix a(r.size());
        for (std::size_t i = 0; i < r.size(); ++i) a[i] = Complex{r[i], 0.0};
        std::vector<double> sv(k), rsv(k);
        long lr, lc;
        f02xef_work_lengths(m, n, 0, false, false, lr, lc);
        // Each routine gets its own work length for the same case.
        std::vector<double> rw(lr), w(f02wef_work_length(m, n, 0, false, false));
        ZMatrix cw(lc);
        int ifail = 0;
        F02XEF(m, n, a.data(), m, 0, nullptr, 1, false, nullptr, 1, sv.data(), false, nullptr, 1, rw.data(),
               cw.data(), ifail);
        ASSERT_EQ(ifail, 0);
        F02WEF(m, n, r.data(), m, 0, nullptr, 1, false, nullptr, 1, rsv.data(), false, nullptr, 1, w.data(),
               ifail);
        ASSERT_EQ(ifail, 0);
        for (int i = 0; i < k; ++i) EXPECT_NEAR(sv[i], rsv[i], 30 * std::max(m, n) * kEps * rsv[0]);
    }
}

// The driver with every combination of factors, tall and wide, with zero
// rows and elements near the overflow and underflow limits: every output as
// on the baseline path.  (With an infinity or a NaN in A, the sign of the
// NaNs that follow, which no instruction set fixes, decides the sign of the
// saturated quotients of F06CLF; the values are then meaningless anyway.)
TEST(ComplexSVD, DriverOnEveryPath) {
    unsigned seed = 700;
    for (auto [m, n] :
         {std::pair{9, 4}, std::pair{4, 9}, std::pair{33, 33}, std::pair{60, 35}, std::pair{35, 60}})
        for (bool nonfinite : {false, true})
            for (int wq = 0; wq < 2; ++wq)
                for (int wp = 0; wp < 2; ++wp) {
                    SCOPED_TRACE(std::to_string(m) + "x" + std::to_string(n) + (nonfinite ? " extreme" : "") +
                                 " wantq " + std::to_string(wq) + " wantp " + std::to_string(wp));
                    const int lda = m + 1, k = std::min(m, n);
                    ZMatrix a0 = random_zmatrix(m, n, lda, seed++);
                    // In columns 0, 3, 6 and so on, the element in row 3 is set to zero.
                    for (int j = 0; j < n; j += 3)
                        a0[2 + static_cast<std::size_t>(j) * lda] = Complex{0.0, 0.0};
                    // Despite the flag's name, every value added is finite: one near the overflow
                    // limit in A(2, 1), one subnormal in A(3, 2), and one tiny real part with a
                    // subnormal imaginary part in A(4, 3).
                    if (nonfinite) {
                        a0[1] = Complex{1e300, -1e299};
                        a0[lda + 2] = Complex{0.0, 1e-310};
                        a0[2 * lda + 3] = Complex{-1e-300, 1e-320};
                    }
                    const ZMatrix b0 = random_zmatrix(m, 3, m, seed++);
                    long lr, lc;
                    // Lengths for NCOLB 3 and this case's WANTQ and WANTP; the run passes exactly
                    // these lengths.
                    f02xef_work_lengths(m, n, 3, wq, wp, lr, lc);
                    auto run = [&](ZMatrix& a, ZMatrix& q, ZMatrix& ph, ZMatrix& b, std::vector<double>& sv,
                                   std::vector<double>& rw) {
                        a = a0;
                        b = b0;
                        q.assign(static_cast<std::size_t>(m) * m, Complex{0.0, 0.0});
                        ph.assign(static_cast<std::size_t>(n) * n, Complex{0.0, 0.0});
                        sv.assign(k, 0.0);
                        rw.assign(lr, 0.0);
                        ZMatrix cw(lc);
                        // IFAIL 1 selects the quiet soft mode, so a failure would show in the
                        // expectation rather than throw.
                        int ifail = 1;
                        F02XEF(m, n, a.data(), lda, 3, b.data(), m, wq, q.data(), m, sv.data(), wp, ph.data(),
                               n, rw.data(), cw.data(), ifail);
                        EXPECT_EQ(ifail, 0);
                    };
                    detail::force_isa(detail::Isa::Baseline);
                    ZMatrix ra, rq, rp, rb;
                    std::vector<double> rs, rr;
                    run(ra, rq, rp, rb, rs, rr);
                    orven_test::on_every_isa([&] {
                        ZMatrix aa, qq, pp, bb;
                        std::vector<double> ss, rw;
                        run(aa, qq, pp, bb, ss, rw);
                        EXPECT_TRUE(orven_test::same_bits(aa, ra));
                        EXPECT_TRUE(orven_test::same_bits(qq, rq));
                        EXPECT_TRUE(orven_test::same_bits(pp, rp));
                        EXPECT_TRUE(orven_test::same_bits(bb, rb));
                        EXPECT_TRUE(orven_test::same_bits(ss, rs));
                        // Only the first k entries of RWORK are compared, the last of which holds
                        // the sweep counter checked in the other driver test.
                        EXPECT_TRUE(orth_test::same_bits(rw.data(), rr.data(), k));
                    });
                }
}

TEST(ComplexSVD, DriverFailuresAndArgumentErrors) {
    orven_test::LineCapture cap;
    // M or N zero: success at once, even with other arguments invalid.
    Complex x[1] = {{5.0, 1.0}};
    double rw[16] = {};
    int ifail = -1;
    // M = 0 with LDA -1, NCOLB -2 and the other leading dimensions 0 still succeeds. The second
    // call starts with IFAIL 0, the hard mode in which a failed check throws, so returning 0 shows
    // that the quick return comes before any check.
    F02XEF(0, 3, x, -1, -2, x, 0, true, x, 0, rw, true, x, 0, rw, x, ifail);
    EXPECT_EQ(ifail, 0);
    F02XEF(3, 0, x, -1, -2, x, 0, true, x, 0, rw, true, x, 0, rw, x, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_TRUE(cap.lines.empty());

    // The checks in order, "LDPH" by its name, the count record 47 long.
    ZMatrix a(16), cw(16);
    ifail = -1;
    // M = 3, N = 2: LDA 2 < 3, NCOLB -1 and LDPH 1 < 2 are the three errors; LDQ 1 passes
    // unchecked because M >= N.
    F02XEF(3, 2, a.data(), 2, -1, a.data(), 1, true, a.data(), 1, rw, true, a.data(), 1, rw, cw.data(),
           ifail);
    EXPECT_EQ(ifail, -1);
    auto lines = cap.shown();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], " *****  Parameter  LDA  is invalid in routine  F02XEF  *****");
    EXPECT_EQ(lines[2], "        Value supplied is      2");
    EXPECT_EQ(lines[4], " *****  Parameter  NCOLB  is invalid in routine  F02XEF  *****");
    EXPECT_EQ(lines[7], " *****  Parameter  LDPH  is invalid in routine  F02XEF  *****");
    EXPECT_EQ(lines[9], "    The input parameters contained  3 error(s)");
    EXPECT_EQ(cap.lines[9].second.size(), 47u);
    // LDQ is checked only for M < N with WANTQ.
    cap.lines.clear();
    // M = 2 < N = 3 with WANTQ and LDQ 1 < M: the first error reported is LDQ.
    F02XEF(2, 3, a.data(), 2, 0, a.data(), 1, true, a.data(), 1, rw, true, a.data(), 1, rw, cw.data(), ifail);
    lines = cap.shown();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], " *****  Parameter  LDQ  is invalid in routine  F02XEF  *****");

    // A NaN keeps the iteration from converging: the count K under
    // F02XEF's name, with the two records.
    cap.lines.clear();
    // A(1, 1) = 1, A(2, 1) = i, A(1, 2) = NaN, A(2, 2) = 2 + i; neither factor is wanted.
    ZMatrix z = {{1, 0}, {0, 1}, {NAN, 0}, {2, 1}};
    double sv[2];
    ifail = -1;
    F02XEF(2, 2, z.data(), 2, 0, nullptr, 1, false, nullptr, 1, sv, false, nullptr, 1, rw, cw.data(), ifail);
    EXPECT_EQ(ifail, 2);
    lines = cap.shown();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "    The QR algorithm has failed to converge.");
    EXPECT_EQ(lines[1], "         2 singular values have NOT been found.");
    EXPECT_EQ(lines[2], " ** ABNORMAL EXIT from ORVEN Library routine F02XEF: IFAIL =     2");
    // The counter reads 101 = 50*2 + 1, as in the triangle case, now at index k - 1 = 1.
    EXPECT_EQ(rw[1], 101.0);
}

}  // namespace
