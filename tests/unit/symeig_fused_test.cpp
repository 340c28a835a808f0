// SPDX-License-Identifier: BSD-3-Clause
// F01AGF holds each step's rank-2 update back and applies it in the next
// step's pass over the triangle.  Its results must be those of its plain
// form, the straightforward reduction, bit for bit: A, D, E and E2, on
// every instruction-set path, with skipped steps mid-way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "symeig_support.hpp"
#include "test_support.hpp"

using namespace orven;

namespace {

using orven_test::same_bits;

enum class Kind { Random, BlockDiagonal, ZeroRow, Tridiagonal, Diagonal, Tiny, Special };

// An n by n symmetric matrix in an array with leading dimension n + 2 (the
// strictly upper triangle and the padding hold values that must survive).
std::vector<double> matrix(int n, Kind kind, std::uint64_t seed) {
    const int lda = n + 2;
    orven_test::Rng rng(seed);
    std::vector<double> a(std::size_t(lda) * n);
    for (auto& v : a) v = 100.0 + rng.next();
    const int m = n / 3;  // the block, zero row or tiny row
    for (int j = 1; j <= n; ++j)
        for (int i = j; i <= n; ++i) {
            double v = rng.next();
            switch (kind) {
                case Kind::BlockDiagonal:
                    if (j <= m && i > m) v = -0.0;
                    break;  // signed zeros must stay
                case Kind::ZeroRow:
                    if (i == m + 1 || j == m + 1) v = 0.0;
                    break;
                case Kind::Tridiagonal:
                    if (i > j + 1) v = 0.0;
                    break;
                case Kind::Diagonal:
                    if (i != j) v = 0.0;
                    break;
                case Kind::Tiny:
                    if (i > j && (i == m + 1 || j == m + 1)) v *= 1e-310;
                    break;
                case Kind::Special:
                    if (i == n / 2 && j == 1) v = INFINITY;
                    break;
                default:
                    break;
            }
            a[(i - 1) + std::size_t(j - 1) * lda] = v;
        }
    return a;
}

struct Result {
    std::vector<double> a, d, e, e2;
};

Result reduce(int n, const std::vector<double>& a0, bool e2_is_e) {
    Result r{a0, std::vector<double>(n, -7.0), std::vector<double>(n, -7.0), std::vector<double>(n, -7.0)};
    double* e2 = e2_is_e ? r.e.data() : r.e2.data();
    F01AGF(n, 0.0, r.a.data(), n + 2, r.d.data(), r.e.data(), e2);
    return r;
}

// The fused reduction against its plain form (the product and the update
// as two separate kernels, step after step).
void expect_same(int n, const std::vector<double>& a0, bool e2_is_e, const std::string& what) {
    const Result want = orven_test::on_plain_paths([&] { return reduce(n, a0, e2_is_e); });
    const Result got = reduce(n, a0, e2_is_e);
    EXPECT_TRUE(same_bits(got.a, want.a)) << what << ": A";
    EXPECT_TRUE(same_bits(got.d, want.d)) << what << ": D";
    EXPECT_TRUE(same_bits(got.e, want.e)) << what << ": E";
    EXPECT_TRUE(same_bits(got.e2, want.e2)) << what << ": E2";
}

TEST(F01AGFFused, SameBitsAsTheUnfusedReduction) {
    const Kind kinds[] = {Kind::Random,   Kind::BlockDiagonal, Kind::ZeroRow, Kind::Tridiagonal,
                          Kind::Diagonal, Kind::Tiny,          Kind::Special};
    const char* names[] = {"random",   "block diagonal", "zero row", "tridiagonal",
                           "diagonal", "tiny row",       "infinity"};
    orven_test::on_every_isa([&] {
        for (int n : {1, 2, 3, 5, 16, 17, 33, 50, 129})
            for (int k = 0; k < 7; ++k)
                expect_same(n, matrix(n, kinds[k], 31u * n + k), k % 2 == 1,
                            std::string(names[k]) + " n=" + std::to_string(n));
    });
}

// Orders above the prefetching threshold of the product (300).
TEST(F01AGFFused, SameBitsAtLargerOrders) {
    for (int n : {301, 420})
        for (Kind k : {Kind::Random, Kind::BlockDiagonal})
            expect_same(n, matrix(n, k, 5u + n), false, "n=" + std::to_string(n));
}

// The eigenvalues of F02AAF follow from D and E; a check through the driver
// that the fused reduction is what it runs (against Octave-independent
// properties: trace and sum of squares are kept).
TEST(F01AGFFused, F02AAFEigenvaluesKeepTraceAndFrobeniusNorm) {
    const int n = 90;
    auto m = matrix(n, Kind::Random, 77);
    std::vector<double> a(std::size_t(n) * n);
    double trace = 0.0, fro = 0.0;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            const double v = m[i + std::size_t(j) * (n + 2)];
            a[i + std::size_t(j) * n] = a[j + std::size_t(i) * n] = v;
            trace += i == j ? v : 0.0;
            fro += (i == j ? 1.0 : 2.0) * v * v;
        }
    std::vector<double> ev(n), work(n);
    int ifail = 1;
    F02AAF(a.data(), n, n, ev.data(), work.data(), ifail);
    ASSERT_EQ(ifail, 0);
    double s = 0.0, s2 = 0.0;
    for (double v : ev) {
        s += v;
        s2 += v * v;
    }
    EXPECT_NEAR(s, trace, 1e-11 * n);
    EXPECT_NEAR(s2, fro, 1e-11 * fro);
}

// F01AJF holds its updates back the same way (the reduction it shares with
// F01BCF): Z, D and E as in its plain form, bit for bit.
TEST(F01AJFFused, SameBitsAsTheUnfusedReduction) {
    const Kind kinds[] = {Kind::Random,   Kind::BlockDiagonal, Kind::ZeroRow, Kind::Tridiagonal,
                          Kind::Diagonal, Kind::Tiny,          Kind::Special};
    struct Out {
        std::vector<double> z, d, e;
    };
    orven_test::on_every_isa([&] {
        for (int n : {1, 2, 3, 5, 17, 50, 129})
            for (int k = 0; k < 7; ++k) {
                const std::vector<double> a = matrix(n, kinds[k], 17u * n + k);
                auto run = [&] {
                    Out o{std::vector<double>(std::size_t(n + 1) * n, -7.0), std::vector<double>(n, -7.0),
                          std::vector<double>(n, -7.0)};
                    F01AJF(n, 0.0, a.data(), n + 2, o.d.data(), o.e.data(), o.z.data(), n + 1);
                    return o;
                };
                const Out want = orven_test::on_plain_paths(run);
                const Out got = run();
                EXPECT_TRUE(same_bits(got.z, want.z) && same_bits(got.d, want.d) && same_bits(got.e, want.e))
                    << "kind " << k << " n=" << n;
            }
    });
}

}  // namespace
