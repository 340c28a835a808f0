// SPDX-License-Identifier: BSD-3-Clause
// The complex Hermitian eigenproblem: the reduction F01BCF, the QL iteration
// with complex vectors F02AYF and the drivers F02AWF and F02AXF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orven/symeig.hpp"
#include "symeig_support.hpp"

using namespace orven;
using namespace symeig_test;
using orven_test::LineCapture;

namespace {

using C = std::complex<double>;  // storage and reference sums only

// A dense Hermitian n by n matrix.
struct Herm {
    int n;
    std::vector<C> a;
    explicit Herm(int order) : n(order), a(std::size_t(order) * order) {}
    C& operator()(int i, int j) { return a[(i - 1) + std::size_t(j - 1) * n]; }
    C operator()(int i, int j) const { return a[(i - 1) + std::size_t(j - 1) * n]; }
    void set(int i, int j, C v) {
        (*this)(i, j) = v;
        (*this)(j, i) = std::conj(v);
    }
    // The arrays a routine receives, with leading dimension ld: the lower
    // triangle of the real or the imaginary parts; everything the routines
    // must not read (rows below n, the strictly upper triangle, and with
    // nan_diag the imaginary diagonal) holds NaN.
    std::vector<double> part(bool imag, int ld, bool nan_diag = false) const {
        std::vector<double> out(std::size_t(ld) * n, kNaN);
        for (int j = 1; j <= n; ++j)
            for (int i = j; i <= n; ++i) {
                const C v = (*this)(i, j);
                out[(i - 1) + std::size_t(j - 1) * ld] = imag ? (i == j && nan_diag ? kNaN : v.imag())
                                                              : v.real();
            }
        return out;
    }
    double norm1() const {
        double best = 0.0;
        for (int j = 1; j <= n; ++j) {
            double s = 0.0;
            for (int i = 1; i <= n; ++i) s += std::abs((*this)(i, j));
            best = std::max(best, s);
        }
        return best;
    }
};

Herm random_herm(int n, std::uint64_t seed) {
    orven_test::Rng r(seed);
    Herm h(n);
    for (int j = 1; j <= n; ++j) {
        h(j, j) = r.next();
        for (int i = j + 1; i <= n; ++i) h.set(i, j, C(r.next(), r.next()));
    }
    return h;
}

// ||A V - V diag(w)||_1 / (n eps ||A||_1) and ||V^H V - I||_1 / (n eps).
double residual(const Herm& A, const std::vector<double>& w, const std::vector<C>& V) {
    const int n = A.n;
    double worst = 0.0;
    for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int i = 1; i <= n; ++i) {
            C t = 0.0;
            for (int k = 1; k <= n; ++k) t += A(i, k) * V[(k - 1) + std::size_t(j) * n];
            s += std::abs(t - w[j] * V[(i - 1) + std::size_t(j) * n]);
        }
        worst = std::max(worst, s);
    }
    return worst / (n * eps() * std::max(A.norm1(), 1e-300));
}
double unitarity(int n, const std::vector<C>& V) {
    double worst = 0.0;
    for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int i = 0; i < n; ++i) {
            C t = 0.0;
            for (int k = 0; k < n; ++k) t += std::conj(V[k + std::size_t(i) * n]) * V[k + std::size_t(j) * n];
            s += std::abs(t - (i == j ? 1.0 : 0.0));
        }
        worst = std::max(worst, s);
    }
    return worst / (n * eps());
}

struct Eigen {
    std::vector<double> eval, vr, vi;
    int ifail;
};

// F02AXF with leading dimensions above n, on copies that must come back
// unchanged.
Eigen f02axf(const Herm& A, int ifail = 1) {
    const int n = A.n, ld = n + 2;
    const std::vector<double> ar = A.part(false, ld), ai = A.part(true, ld);
    std::vector<double> ar1 = ar, ai1 = ai, work(n), wkr(n), wki(n);
    Eigen e{std::vector<double>(n), std::vector<double>(std::size_t(ld) * n),
            std::vector<double>(std::size_t(ld + 1) * n), ifail};
    F02AXF(ar1.data(), ld, ai1.data(), ld, n, e.eval.data(), e.vr.data(), ld, e.vi.data(), ld + 1,
           work.data(), wkr.data(), wki.data(), e.ifail);
    EXPECT_TRUE(orven_test::same_bits(ar1, ar) && orven_test::same_bits(ai1, ai))
        << "F02AXF changed its input";
    return e;
}

std::vector<double> f02awf(const Herm& A, int& ifail) {
    const int n = A.n, ld = n + 1;
    std::vector<double> ar = A.part(false, ld), ai = A.part(true, ld + 2, true), eval(n), work(n), wkr(n),
                        wki(n);
    F02AWF(ar.data(), ld, ai.data(), ld + 2, n, eval.data(), work.data(), wkr.data(), wki.data(), ifail);
    return eval;
}

// Checks everything the drivers promise of A's eigen-decomposition.
void check(const Herm& A, const std::string& what) {
    SCOPED_TRACE(what);
    const int n = A.n;
    const Eigen e = f02axf(A);
    ASSERT_EQ(e.ifail, 0);
    int ifail = 1;
    const std::vector<double> w = f02awf(A, ifail);
    ASSERT_EQ(ifail, 0);
    // The same tridiagonal matrix (F02AWF forms it without accumulating the
    // unitary matrix) and the same QL iteration: the same values.
    EXPECT_TRUE(orven_test::same_bits(w, e.eval));
    EXPECT_TRUE(std::is_sorted(e.eval.begin(), e.eval.end()));
    // VR has leading dimension n + 2, VI n + 3.
    std::vector<C> Vt(std::size_t(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            Vt[i + std::size_t(j) * n] = C(e.vr[i + std::size_t(j) * (n + 2)],
                                           e.vi[i + std::size_t(j) * (n + 3)]);
    EXPECT_LT(residual(A, e.eval, Vt), 30.0);
    EXPECT_LT(unitarity(n, Vt), 30.0);
    // Each vector: norm 1 and its first component of largest modulus real
    // and positive.
    for (int j = 0; j < n; ++j) {
        double s = 0.0, big = 0.0;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            const double t = std::norm(Vt[i + std::size_t(j) * n]);
            s += t;
            if (t > big) big = t, k = i;
        }
        EXPECT_NEAR(s, 1.0, 4 * n * eps());
        EXPECT_EQ(Vt[k + std::size_t(j) * n].imag(), 0.0);
        EXPECT_GT(Vt[k + std::size_t(j) * n].real(), 0.0);
    }
}

TEST(F01BCF, UnitaryQMakesTheMatrixRealTridiagonal) {
    for (int n : {1, 2, 3, 9, 40}) {
        SCOPED_TRACE(n);
        const Herm A = random_herm(n, 7 + n);
        const int ld = n + 3;
        std::vector<double> ar = A.part(false, ld, true), ai = A.part(true, ld, true), d(n), e(n), wkr(n),
                            wki(n);
        F01BCF(n, 0.0, ar.data(), ld, ai.data(), ld, d.data(), e.data(), wkr.data(), wki.data());
        EXPECT_EQ(e[0], 0.0);
        std::vector<C> Q(std::size_t(n) * n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                Q[i + std::size_t(j) * n] = C(ar[i + std::size_t(j) * ld], ai[i + std::size_t(j) * ld]);
        EXPECT_LT(unitarity(n, Q), 30.0);
        // Q^H A Q = T.
        double worst = 0.0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                C t = 0.0;
                for (int k = 0; k < n; ++k)
                    for (int m = 0; m < n; ++m)
                        t += std::conj(Q[k + std::size_t(i) * n]) * A(k + 1, m + 1) *
                             Q[m + std::size_t(j) * n];
                const double want = i == j ? d[i] : i == j + 1 ? e[i] : j == i + 1 ? e[j] : 0.0;
                worst = std::max(worst, std::abs(t - want));
            }
        EXPECT_LT(worst / (n * eps() * A.norm1()), 30.0);
        // The rows below n are not touched.
        for (int j = 0; j < n; ++j)
            for (int i = n; i < ld; ++i) EXPECT_TRUE(std::isnan(ar[i + std::size_t(j) * ld]));
    }
}

TEST(HermitianDrivers, AccurateDecompositions) {
    for (int n : {1, 2, 3, 8, 33, 90}) check(random_herm(n, n), "random " + std::to_string(n));
    // Hilbert-like: 1 / (i + j - 1) with a phase in each element.
    Herm hilbert(10);
    for (int j = 1; j <= 10; ++j)
        for (int i = j; i <= 10; ++i)
            hilbert.set(i, j, std::polar(1.0 / (i + j - 1), i == j ? 0.0 : 0.3 * (i - j)));
    check(hilbert, "complex Hilbert");
    // Repeated eigenvalues: U diag(1 1 1 2 2 3) U^H with a unitary U made
    // of the eigenvectors of a random Hermitian matrix.
    const Herm R = random_herm(6, 5);
    const Eigen r = f02axf(R);
    Herm rep(6);
    const double lam[] = {1, 1, 1, 2, 2, 3};
    for (int j = 1; j <= 6; ++j)
        for (int i = j; i <= 6; ++i) {
            C t = 0.0;
            for (int k = 0; k < 6; ++k)
                t += lam[k] * C(r.vr[i - 1 + k * 8], r.vi[i - 1 + k * 9]) *
                     std::conj(C(r.vr[j - 1 + k * 8], r.vi[j - 1 + k * 9]));
            if (i == j) t = t.real();
            rep.set(i, j, t);
        }
    check(rep, "repeated eigenvalues");
    // Tiny and huge scales: nothing underflows or overflows.
    for (double s : {1e-150, 1e150}) {
        Herm t = random_herm(12, 4);
        for (auto& v : t.a) v *= s;
        check(t, "scale " + std::to_string(s));
    }
}

// Off-diagonal elements that are complex zeros (+0, -0 in either part): no
// step transforms, the eigenvalues are the diagonal sorted exactly and the
// vectors the identity with its columns permuted by the sort.
TEST(HermitianDrivers, DiagonalIsExact) {
    Herm A(5);
    const double dg[] = {3, -1, 2, 2, 0};
    for (int i = 1; i <= 5; ++i) A(i, i) = dg[i - 1];
    A.set(4, 2, C(-0.0, 0.0));
    A.set(5, 1, C(0.0, -0.0));
    const Eigen e = f02axf(A);
    ASSERT_EQ(e.ifail, 0);
    EXPECT_EQ(e.eval, (std::vector<double>{-1, 0, 2, 2, 3}));
    const int perm[] = {2, 5, 3, 4, 1};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(e.vr[i + j * 7], i + 1 == perm[j] ? 1.0 : 0.0) << i << "," << j;
            EXPECT_EQ(e.vi[i + j * 8], 0.0);
        }
}

// A real symmetric matrix given with AI = 0: the eigenvalues of F02AAF and
// real eigenvectors (every imaginary part exactly zero).
TEST(HermitianDrivers, RealSymmetricGivenAsComplex) {
    const int n = 15;
    const Sym S = random_sym(n, 21);
    Herm A(n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) A(i, j) = S(i, j);
    check(A, "real symmetric");
    const Eigen e = f02axf(A);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) EXPECT_EQ(e.vi[i + j * (n + 3)], 0.0);
    std::vector<double> a = S.lower(n), w(n), work(n);
    int ifail = 0;
    F02AAF(a.data(), n, n, w.data(), work.data(), ifail);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(e.eval[i], w[i], 30 * n * eps() * S.norm1());
}

// F02AYF is F02AMF on the real and the imaginary parts: with VR = Z and
// VI = -Z it leaves F02AMF's vectors and their negatives, bit for bit.
TEST(F02AYF, TheIterationOfF02AMFOnBothParts) {
    const int n = 150;  // sweeps longer than one batch of 128 rotations
    std::vector<double> d(n), e(n);
    orven_test::Rng r(3);
    for (int i = 0; i < n; ++i) d[i] = 2.0 + 0.001 * i, e[i] = 1.0 + 0.1 * r.next();
    std::vector<double> z(std::size_t(n) * n), zi(std::size_t(n + 1) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            z[i + std::size_t(j) * n] = r.next();
            zi[i + std::size_t(j) * (n + 1)] = -z[i + std::size_t(j) * n];
        }
    std::vector<double> zr = z, d1 = d, e1 = e;
    int if1 = 0, if2 = 0;
    F02AMF(n, eps(), d.data(), e.data(), z.data(), n, if1);
    F02AYF(n, eps(), d1.data(), e1.data(), zr.data(), n, zi.data(), n + 1, if2);
    EXPECT_EQ(if1, 0);
    EXPECT_EQ(if2, 0);
    EXPECT_TRUE(orven_test::same_bits(d1, d));
    EXPECT_TRUE(orven_test::same_bits(zr, z));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) ASSERT_EQ(zi[i + std::size_t(j) * (n + 1)], -z[i + std::size_t(j) * n]);
}

// A diagonal element of AI that is not exactly zero: F02AXF stops with
// code 2 after copying the rows above it; F02AWF does not look.
TEST(HermitianDrivers, NonzeroImaginaryDiagonalIsCodeTwoForF02AXFOnly) {
    Herm A = random_herm(4, 9);
    A(3, 3) = C(A(3, 3).real(), 1e-300);
    const Eigen e = f02axf(A);
    EXPECT_EQ(e.ifail, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j <= i; ++j) {
            EXPECT_EQ(e.vr[i + j * 6], A(i + 1, j + 1).real());
            EXPECT_EQ(e.vi[i + j * 7], A(i + 1, j + 1).imag());
        }
    EXPECT_EQ(e.vr[2], 0.0);  // row 3 not copied
    int ifail = 1;
    f02awf(A, ifail);
    EXPECT_EQ(ifail, 0);
    LineCapture cap;
    EXPECT_EQ(f02axf(A, -1).ifail, 2);
    EXPECT_EQ(cap.shown(),
              (std::vector<std::string>{" ** ABNORMAL EXIT from ORVEN Library routine F02AXF: IFAIL =     2",
                                        " ** ORVEN soft failure - control returned"}));
}

// A NaN keeps the QL iteration from converging: code 1 under each
// routine's own name, in the caller's failure mode.
TEST(HermitianDrivers, ExhaustedBudgetIsReportedUnderTheRoutinesName) {
    Herm A = random_herm(4, 3);
    A.set(3, 2, C(kNaN, 0.0));
    const auto lines = [](const char* name) {
        return std::vector<std::string>{
            std::string(" ** ABNORMAL EXIT from ORVEN Library routine ") + name + ": IFAIL =     1",
            " ** ORVEN soft failure - control returned"};
    };
    {
        LineCapture cap;
        EXPECT_EQ(f02axf(A, 1).ifail, 1);
        int ifail = 1;
        f02awf(A, ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_TRUE(cap.shown().empty());
    }
    {
        LineCapture cap;
        EXPECT_EQ(f02axf(A, -1).ifail, 1);
        EXPECT_EQ(cap.shown(), lines("F02AXF"));
    }
    {
        LineCapture cap;
        int ifail = -1;
        f02awf(A, ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(cap.shown(), lines("F02AWF"));
    }
    {
        LineCapture cap;
        std::vector<double> d{1, 2, 3}, e{0, kNaN, 1}, vr(9), vi(9);
        int ifail = -1;
        F02AYF(3, eps(), d.data(), e.data(), vr.data(), 3, vi.data(), 3, ifail);
        EXPECT_EQ(ifail, 1);
        EXPECT_EQ(cap.shown(), lines("F02AYF"));
    }
    const auto hard = orven_test::hard_failure([&] { f02axf(A, 0); });
    EXPECT_TRUE(hard.ended);
    EXPECT_EQ(hard.routine, "F02AXF");
    EXPECT_EQ(hard.code, 1);
}

}  // namespace

namespace {

// The reduction F01BCF on its fast paths (the accumulation by panels of
// columns, the vector kernels) against its plain form, step after step,
// bit for bit: Q, D, E and the phases, on every instruction-set path.
enum class Kind { Random, ZeroRow, Diagonal, Tiny, Special };

std::vector<double> hermitian_part(int n, int ld, Kind kind, bool imag, std::uint64_t seed) {
    orven_test::Rng rng(seed + (imag ? 1000 : 0));
    std::vector<double> a(std::size_t(ld) * n);
    for (auto& v : a) v = 100.0 + rng.next();  // outside the lower triangle: must survive
    const int m = n / 3;
    for (int j = 1; j <= n; ++j)
        for (int i = j; i <= n; ++i) {
            double v = rng.next();
            switch (kind) {
                case Kind::ZeroRow:
                    if (i == m + 1 || j == m + 1) v = imag ? -0.0 : 0.0;
                    break;
                case Kind::Diagonal:
                    if (i != j) v = 0.0;
                    break;
                case Kind::Tiny:
                    if (i > j && (i == m + 1 || j == m + 1)) v *= 1e-310;
                    break;
                case Kind::Special:
                    if (i == n / 2 + 1 && j == 1) v = imag ? INFINITY : kNaN;
                    break;
                default:
                    break;
            }
            if (imag && i == j) v = 0.0;
            a[(i - 1) + std::size_t(j - 1) * ld] = v;
        }
    return a;
}

struct Reduced {
    std::vector<double> ar, ai, d, e, wkr, wki;
};

Reduced reduce(int n, Kind kind, std::uint64_t seed) {
    const int ldr = n + 1, ldi = n + 3;
    Reduced r{hermitian_part(n, ldr, kind, false, seed),
              hermitian_part(n, ldi, kind, true, seed),
              std::vector<double>(n, -7.0),
              std::vector<double>(n, -7.0),
              std::vector<double>(n, -7.0),
              std::vector<double>(n, -7.0)};
    F01BCF(n, 0.0, r.ar.data(), ldr, r.ai.data(), ldi, r.d.data(), r.e.data(), r.wkr.data(), r.wki.data());
    return r;
}

TEST(F01BCFFast, SameBitsAsThePlainReduction) {
    const Kind kinds[] = {Kind::Random, Kind::ZeroRow, Kind::Diagonal, Kind::Tiny, Kind::Special};
    const char* names[] = {"random", "zero row", "diagonal", "tiny row", "NaN and infinity"};
    orven_test::on_every_isa([&] {
        for (int n : {1, 2, 3, 4, 5, 8, 9, 16, 17, 33, 70})
            for (int k = 0; k < 5; ++k) {
                const Reduced want = orven_test::on_plain_paths([&] { return reduce(n, kinds[k], n); });
                const Reduced got = reduce(n, kinds[k], n);
                const std::string what = std::string(names[k]) + " n=" + std::to_string(n);
                EXPECT_TRUE(orven_test::same_bits(got.ar, want.ar)) << what << ": AR";
                EXPECT_TRUE(orven_test::same_bits(got.ai, want.ai)) << what << ": AI";
                EXPECT_TRUE(orven_test::same_bits(got.d, want.d)) << what << ": D";
                EXPECT_TRUE(orven_test::same_bits(got.e, want.e)) << what << ": E";
                EXPECT_TRUE(orven_test::same_bits(got.wkr, want.wkr)) << what << ": WKR";
                EXPECT_TRUE(orven_test::same_bits(got.wki, want.wki)) << what << ": WKI";
            }
    });
}

TEST(F01BCFFast, SameBitsAtLargerOrders) {
    orven_test::on_every_isa([&] {
        for (int n : {130, 257}) {
            const Reduced want = orven_test::on_plain_paths([&] { return reduce(n, Kind::Random, 5); });
            const Reduced got = reduce(n, Kind::Random, 5);
            EXPECT_TRUE(orven_test::same_bits(got.ar, want.ar) && orven_test::same_bits(got.ai, want.ai) &&
                        orven_test::same_bits(got.d, want.d) && orven_test::same_bits(got.e, want.e))
                << n;
        }
    });
}

}  // namespace
