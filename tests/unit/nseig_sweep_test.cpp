// SPDX-License-Identifier: BSD-3-Clause
// The double-shift QR sweep is reorganised for speed (postponed row and
// column operations, batches of updates in vector registers); its plain
// step-by-step form (on the plain paths) is the reference it must match bit
// for bit, through the drivers F02APF and F02AQF and on every
// instruction-set path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orven/matrix.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "test_support.hpp"

#include "orven/detail/f02apz.hpp"

namespace {

using namespace orven;

const double eps = X02AJF();

// f in the plain form of the sweep (the reference), then in the organised
// form on every instruction-set path.
using orven_test::expect_same_as_plain;

struct Hess {
    int n, ld;
    std::vector<double> a;
};

// Balanced and reduced (upper Hessenberg, multipliers below) from a.
Hess reduce(std::vector<double> a, int n, int ld) {
    int klow, khigh;
    std::vector<double> scale(n);
    std::vector<int> irow(n);
    F01ATF(n, 2, a.data(), ld, klow, khigh, scale.data());
    F01AKF(n, klow, khigh, a.data(), ld, irow.data());
    for (int j = 1; j <= n; ++j)
        for (int i = j + 2; i <= n; ++i) a[(i - 1) + size_t(j - 1) * ld] = 0.0;
    return {n, ld, a};
}

// The eigenvalues (F02APF), and the eigenvalues with the transformed V
// (F02AQF, V a full matrix rather than the identity so that every column
// operation on it shows), of the Hessenberg matrix h: the plain sweep
// against the organised one.  Iteration counts and error codes go in as
// doubles.
void compare(const Hess& h, const std::string& what) {
    const int n = h.n, ld = h.ld;
    expect_same_as_plain(what + " F02APF", [&] {
        std::vector<double> a = h.a, wr(n, 9), wi(n, 9);
        std::vector<int> its(n, 9);
        int ifail = 1;
        F02APF(n, eps, a.data(), ld, wr.data(), wi.data(), its.data(), ifail);
        return std::vector<std::vector<double>>{
            a, wr, wi, std::vector<double>(its.begin(), its.end()), {double(ifail)}};
    });
    const std::vector<double> v0 = orven_test::random_vector(size_t(ld) * n, n);
    expect_same_as_plain(what + " F02AQF", [&] {
        std::vector<double> a = h.a, v = v0, wr(n, 9), wi(n, 9);
        std::vector<int> its(n, 9);
        int ifail = 1;
        F02AQF(n, 1, n, eps, a.data(), ld, v.data(), ld, wr.data(), wi.data(), its.data(), ifail);
        return std::vector<std::vector<double>>{
            a, v, wr, wi, std::vector<double>(its.begin(), its.end()), {double(ifail)}};
    });
}

std::vector<double> random_full(int n, int ld, unsigned seed) {
    return orven_test::random_matrix(n, n, ld, seed).v;
}

TEST(QRSweep, MatchesThePlainSweepBitForBit) {
    for (int n : {1, 2, 3, 4, 5, 7, 9, 17, 40, 66, 67, 130, 200}) {
        const int ld = n + (n % 3);
        compare(reduce(random_full(n, ld, 1000 + n), n, ld), "random n=" + std::to_string(n));
    }
}

TEST(QRSweep, MatchesOnStructuredAndSpecialValues) {
    // Cyclic permutation (exceptional shifts), graded entries, zeros in the
    // bulge's path, and infinities and NaNs (budget exhausted).
    for (int n : {3, 8, 70}) {
        std::vector<double> a(size_t(n) * n, 0.0);
        for (int i = 2; i <= n; ++i) a[(i - 1) + size_t(i - 2) * n] = 1;
        a[size_t(n - 1) * n] = 1;
        compare({n, n, a}, "cyclic " + std::to_string(n));
    }
    {
        const int n = 90;
        std::vector<double> a = random_full(n, n, 5);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) a[i + size_t(j) * n] *= std::pow(2.0, (i - j) % 40);
        compare(reduce(a, n, n), "graded");
    }
    {
        const int n = 80;
        Hess h = reduce(random_full(n, n, 6), n, n);
        for (int j = 3; j < n; j += 7)
            for (int i = 0; i < n; i += 5) h.a[i + size_t(j) * n] = 0.0;
        compare(h, "sparse-ish");
        Hess hi = h;
        hi.a[10 + size_t(50) * n] = INFINITY;
        compare(hi, "infinity");
        Hess hn = h;
        hn.a[3 + size_t(70) * n] = NAN;
        compare(hn, "nan above");
        Hess hs = h;
        hs.a[40 + size_t(39) * n] = NAN;
        compare(hs, "nan subdiagonal");
    }
}

TEST(QRSweep, SkippedStepsAndPostponedUpdates) {
    // A first reflector with q = r = 0 leaves a bulge (A(k, k-1), 0, 0) at
    // each step, so every zero subdiagonal element makes a step vanish.
    // Several sweeps in a row through one list of postponed updates, with
    // the active block shrinking.
    const int n = 150;
    std::vector<double> h0 = reduce(random_full(n, n, 77), n, n).a;
    for (int k : {2, 3, 40, 63, 64, 65, 66, 100, 148}) h0[k + size_t(k - 1) * n] = 0.0;  // A(k+1, k) = 0
    const std::vector<double> v0 = random_full(n, n, 78);
    struct Sweep {
        int m, l, en;
        double p, q, r;
    };
    const Sweep sweeps[] = {{1, 1, n, 1, 0, 0},      {1, 1, n, 0.6, -0.3, 0.1},
                            {5, 3, n - 1, -1, 0, 0}, {2, 1, n - 7, 0.2, 0.5, -0.7},
                            {30, 30, 120, 1, 0, 0},  {1, 1, 60, 0.3, 0.3, 0.3}};
    expect_same_as_plain("A and V after sweeps", [&] {
        std::vector<double> a = h0, v = v0;
        QRPending pend;
        pend.A = a.data();
        pend.IA = n;
        pend.V = v.data();
        pend.IV = n;
        pend.N = n;
        pend.LO = 1;
        pend.HI = n;
        pend.n = 0;
        for (const Sweep& w : sweeps) F02APZ(a.data(), n, w.m, w.l, w.en, 1, w.p, w.q, w.r, &pend);
        F02APY(pend);
        return std::vector<std::vector<double>>{a, v};
    });
    // The eigenvalue form: active block only.
    expect_same_as_plain("A after sweeps, active block", [&] {
        std::vector<double> b = h0;
        for (const Sweep& w : sweeps) F02APZ(b.data(), n, w.m, w.l, w.en, w.l, w.p, w.q, w.r, nullptr);
        return std::vector<std::vector<double>>{b};
    });
}

}  // namespace
