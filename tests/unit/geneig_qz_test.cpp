// SPDX-License-Identifier: BSD-3-Clause
// The QZ stages: the reduction of F02BJW and the sweeps of F02BJX postpone
// most of each reflection's work and batch it; the results must be those of
// the step-by-step stages bit for bit (A, B, V, ITS, IFAIL) on every
// instruction-set path.  Then
// the details of F02BJY, F02BJZ and F02BJF that the end-to-end tests cannot
// see.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orven/detail/qz_kernels.hpp"
#include "geneig_support.hpp"
#include "orven/geneig.hpp"
#include "orven/services.hpp"
#include "orven/detail/geneig.hpp"
#include "test_support.hpp"

using namespace orven;
using geneig_test::Dense;
using geneig_test::Rng;

namespace {

enum class Kind { Random, SingularB, Symmetric, Zeros, Split, Special };

// A pencil (A, B) of order n in arrays with leading dimension n + 1.
void pencil(int n, Kind kind, std::uint64_t seed, Dense& a, Dense& b) {
    a = geneig_test::random_dense(n, n + 1, seed);
    b = geneig_test::random_dense(n, n + 1, seed + 1);
    Rng g(seed + 2);
    switch (kind) {
        case Kind::SingularB:  // B of rank n - 3: infinite eigenvalues
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) b(i, j) = i + 3 > n ? 0.0 : b(i, j);
            break;
        case Kind::Symmetric:  // real eigenvalues: single shifts
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) {
                    a(i, j) = a(j, i);
                    b(i, j) = i == j ? 1.0 + 0.1 * g.next() : 0.0;
                }
            break;
        case Kind::Zeros:
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i)
                    if (g.next() > 0.6) a(i, j) = (g.next() > 0 ? 0.0 : -0.0);
            break;
        case Kind::Split:  // block upper triangular: the pencil splits
            for (int j = 1; j <= n / 2; ++j)
                for (int i = n / 2 + 1; i <= n; ++i) a(i, j) = b(i, j) = 0.0;
            break;
        case Kind::Special:
            a(n / 2 + 1, 2) = orven_test::kInf;
            break;
        default:
            break;
    }
}

struct Result {
    std::vector<double> a, b, v;
    std::vector<int> its;
    int ifail;
};

Result reduce_and_iterate(bool plain, int n, const Dense& a0, const Dense& b0, bool matv, double eps1) {
    Dense a = a0, b = b0;
    Result r{{}, {}, std::vector<double>(std::size_t(n + 2) * n, -333.0), std::vector<int>(n, -1), 1};
    if (plain)
        geneig_test::plain_f02bjw(n, a.data(), a.ld, b.data(), b.ld, matv, r.v.data(), n + 2);
    else
        F02BJW(n, a.data(), a.ld, b.data(), b.ld, matv, r.v.data(), n + 2);
    if (plain)
        geneig_test::plain_f02bjx(n, a.data(), a.ld, b.data(), b.ld, eps1, matv, r.v.data(), n + 2,
                                  r.its.data(), r.ifail);
    else
        F02BJX(n, a.data(), a.ld, b.data(), b.ld, eps1, matv, r.v.data(), n + 2, r.its.data(), r.ifail);
    r.a = a.v;
    r.b = b.v;
    return r;
}

TEST(QZBatched, SameBitsAsTheStepByStepStages) {
    const Kind kinds[] = {Kind::Random, Kind::SingularB, Kind::Symmetric,
                          Kind::Zeros,  Kind::Split,     Kind::Special};
    const char* names[] = {"random", "singular B", "symmetric", "zeros", "split", "infinity"};
    orven_test::on_every_isa([&] {
        for (int n : {3, 4, 7, 18, 75})
            for (int k = 0; k < 6; ++k)
                for (bool matv : {true, false}) {
                    Dense a(1, 1), b(1, 1);
                    pencil(n, kinds[k], 100u * n + k, a, b);
                    const double eps1 = k == 4 ? 1e-9 : 0.0;
                    const Result got = reduce_and_iterate(false, n, a, b, matv, eps1);
                    const Result want = reduce_and_iterate(true, n, a, b, matv, eps1);
                    const std::string what = std::string(names[k]) + " n=" + std::to_string(n) +
                                             (matv ? " V" : "");
                    EXPECT_TRUE(orven_test::same_bits(got.a, want.a)) << what << ": A";
                    EXPECT_TRUE(orven_test::same_bits(got.b, want.b)) << what << ": B";
                    EXPECT_TRUE(orven_test::same_bits(got.v, want.v)) << what << ": V";
                    EXPECT_EQ(got.its, want.its) << what;
                    EXPECT_EQ(got.ifail, want.ifail) << what;
                }
    });
}

// Sweeps longer than a batch, more reflections of V than its batch holds,
// and more left reflections of a column than wait at a time.
TEST(QZBatched, SameBitsAtLargerOrders) {
    for (int n : {150, 211, 300})
        for (Kind k : {Kind::Random, Kind::SingularB}) {
            if (n == 300 && k != Kind::Random) continue;
            Dense a(1, 1), b(1, 1);
            pencil(n, k, 7u + n, a, b);
            for (bool matv : {true, false}) {
                const Result got = reduce_and_iterate(false, n, a, b, matv, 0.0);
                const Result want = reduce_and_iterate(true, n, a, b, matv, 0.0);
                EXPECT_TRUE(orven_test::same_bits(got.a, want.a)) << n;
                EXPECT_TRUE(orven_test::same_bits(got.b, want.b)) << n;
                EXPECT_TRUE(orven_test::same_bits(got.v, want.v)) << n;
                EXPECT_EQ(got.its, want.its) << n;
            }
        }
}

// The eigenvectors of the pencil are transformed by V := V*U (U upper
// triangular, last column first): each element's sum in order, on every
// path, with zeros, infinities and NaNs about.
TEST(QZBatched, TimesUpperTriangleSameBitsAsTheLoop) {
    orven_test::on_every_isa([] {
        for (int n : {1, 3, 4, 5, 8, 17, 33, 70}) {
            Dense v = geneig_test::random_dense(n, n + 2, 40u + n),
                  u = geneig_test::random_dense(n, n + 1, 90u + n);
            Rng g(n);
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) {
                    const double r = g.next();
                    if (r > 0.9) v(i, j) = 0.0;
                    if (r < -0.97) v(i, j) = r < -0.985 ? orven_test::kNaN : orven_test::kInf;
                    if (i > j) u(i, j) = orven_test::kNaN;  // below the diagonal: never read
                }
            Dense want = v;
            Mat w(want.data(), want.ld), b(u.data(), u.ld);
            for (long j = n; j >= 1; --j)
                for (long i = 1; i <= n; ++i) {
                    double zz = 0.0;
                    for (long k = 1; k <= j; ++k) zz = zz + w(i, k) * b(k, j);
                    w(i, j) = zz;
                }
            qz::times_upper(Mat(v.data(), v.ld), n, b);
            EXPECT_TRUE(orven_test::same_bits(v.v, want.v)) << "n=" << n;
        }
    });
}

}  // namespace
