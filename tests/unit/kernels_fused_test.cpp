// SPDX-License-Identifier: BSD-3-Clause
// The fused rank-2 update and symmetric product (kern::syr2_symv) against
// the plain syr2 loop followed by the plain symv loop, bit for bit, on every
// instruction-set path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernels_reference.hpp"
#include "orven/detail/level2_fast.hpp"

namespace {

// Orders around the tile (8) and block (16) widths, the 128-row chunks and
// the prefetching threshold (300); data with exact zeros, whole zero
// columns of u and q (the update skips them), and, when asked,
// infinities and NaNs (a skipped column keeps its infinities, an updated
// one turns them into NaNs where the product is 0*inf).
TEST(FusedSyr2Symv, MatchesPlainUpdateThenProduct) {
    unsigned seed = 7000;
    orven_test::on_every_isa([&] {
        for (bool specials : {false, true})
            for (int n : {1, 2, 7, 8, 9, 16, 17, 31, 100, 333}) {
                const int lda = n + 3;  // the padding rows must stay as they are
                auto a = ref::data(std::size_t(lda) * n, ++seed, specials);
                auto u = ref::data(n, ++seed, specials);
                auto q = ref::data(n, ++seed, specials);
                auto x = ref::data(n, ++seed, specials);
                // Whole zero columns: both zero (skipped), one of them zero
                // (updated), including signed zeros.
                for (int c = 0; c < n; c += 5) u[c] = q[c] = 0.0;
                for (int c = 1; c < n; c += 7) {
                    u[c] = -0.0;
                    q[c] = 0.0;
                }
                for (int c = 2; c < n; c += 6) q[c] = 0.0;
                std::vector<double> y(n, 12345.0), want_y(n);
                auto want_a = a;
                ref::syr2(false, n, -1.0, {u.data(), n, 1}, {q.data(), n, 1}, {want_a.data(), lda});
                ref::symv(false, n, 0.625, {want_a.data(), lda}, {x.data(), n, 1}, 0.0,
                          {want_y.data(), n, 1});
                orven::kern::syr2_symv(n, -1.0, u.data(), q.data(), a.data(), lda, 0.625, x.data(), y.data());
                EXPECT_TRUE(ref::same_bits(a, want_a)) << "A, n=" << n << " specials=" << specials;
                EXPECT_TRUE(ref::same_bits(y, want_y)) << "y, n=" << n << " specials=" << specials;
            }
    });
}

// A general ALPHA2 and a matrix inside a larger array: the kernel reads
// and writes only the lower triangle of its N by N part.
TEST(FusedSyr2Symv, TouchesOnlyTheLowerTriangle) {
    orven_test::on_every_isa([&] {
        for (int n : {9, 16, 40}) {
            const int lda = n + 5, cols = n + 2;
            std::vector<double> a(std::size_t(lda) * cols, NAN);  // NaN everywhere outside
            auto in = ref::data(std::size_t(n) * n, 90u + n, false);
            for (int j = 0; j < n; ++j)
                for (int i = j; i < n; ++i) a[i + std::size_t(j) * lda] = in[i + std::size_t(j) * n];
            auto u = ref::data(n, 91u + n, false), q = ref::data(n, 92u + n, false),
                 x = ref::data(n, 93u + n, false);
            auto want_a = a;
            std::vector<double> y(n), want_y(n);
            ref::syr2(false, n, 0.3, {u.data(), n, 1}, {q.data(), n, 1}, {want_a.data(), lda});
            ref::symv(false, n, -1.5, {want_a.data(), lda}, {x.data(), n, 1}, 0.0, {want_y.data(), n, 1});
            orven::kern::syr2_symv(n, 0.3, u.data(), q.data(), a.data(), lda, -1.5, x.data(), y.data());
            EXPECT_TRUE(ref::same_bits(a, want_a)) << "n=" << n;
            EXPECT_TRUE(ref::same_bits(y, want_y)) << "n=" << n;
            for (double v : y) EXPECT_FALSE(std::isnan(v)) << "an element outside the triangle was read";
        }
    });
}

}  // namespace
