// SPDX-License-Identifier: BSD-3-Clause
// The batched reflector updates of bulge-chasing sweeps against their
// scalar forms applied one update after another, bit for bit, on every
// instruction-set path: runs of three-row reflectors on consecutive rows
// (kept in registers), two-row reflectors and rotations mixed in, column
// and row ranges around the vector widths, data with zeros, infinities and
// NaNs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orven/matrix.hpp"
#include "orven/detail/reflector_updates.hpp"
#include "test_support.hpp"

using namespace orven;
using kern::ReflectorUpdate;

namespace {

// A list of nr updates on rows (or columns) 1..n: mostly runs of kind 3 on
// consecutive k, now and then a kind 2, a rotation or a jump.
std::vector<ReflectorUpdate> updates(int nr, int n, unsigned seed) {
    orven_test::Rng g(seed);
    std::vector<ReflectorUpdate> R;
    long k = 1 + g.below(unsigned(n - 3));
    for (int b = 0; b < nr; ++b) {
        const unsigned pick = g.below(10);
        int kind = pick < 7 ? 3 : pick < 9 ? 2 : 1;
        if (pick == 0) k = 1 + g.below(unsigned(n - 3));  // a jump
        if (k + kind - 1 > n) k = 1;
        R.push_back({k, 1.0 + g.next() / 2, g.next(), g.next(), g.next(), g.next(), kind, 0});
        k = k + 1 > n - 2 ? 1 : k + 1;
    }
    return R;
}

TEST(ReflectorUpdates, BatchesMatchTheScalarForms) {
    unsigned seed = 1;
    orven_test::on_every_isa([&] {
        for (bool specials : {false, true})
            for (int n : {6, 17, 40, 101})
                for (int nr : {1, 5, 64}) {
                    const int ld = n + 3;
                    const auto R = updates(nr, n, ++seed);
                    auto sweep = R;  // the k not decreasing, as col_updates_to_k needs
                    std::stable_sort(
                        sweep.begin(), sweep.end(),
                        [](const ReflectorUpdate& u, const ReflectorUpdate& v) { return u.k < v.k; });
                    const auto a0 = orven_test::random_vector(size_t(ld) * n, ++seed, specials);
                    const std::string what = "n=" + std::to_string(n) + " nr=" + std::to_string(nr);
                    for (auto [lo, hi] : {std::pair{1, n}, std::pair{2, n - 1}, std::pair{3, 3}}) {
                        // Row operations on columns lo..hi.
                        auto got = a0, want = a0;
                        kern::row_updates(Mat(got.data(), ld), lo, hi, R.data(), nr);
                        for (int j = lo; j <= hi; ++j)
                            for (const auto& f : R) kern::row_update(Mat(want.data(), ld).col(j), f);
                        EXPECT_TRUE(orven_test::same_bits(got, want)) << "rows " << what;
                        // Column operations on rows lo..hi, all of them or
                        // each up to its own k.
                        for (bool to_k : {false, true}) {
                            const auto& list = to_k ? sweep : R;
                            got = a0;
                            want = a0;
                            if (to_k)
                                kern::col_updates_to_k(Mat(got.data(), ld), lo, hi, list.data(), nr);
                            else
                                kern::col_updates(Mat(got.data(), ld), lo, hi, list.data(), nr);
                            for (const auto& f : list) {
                                const long last = to_k && f.k < hi ? f.k : hi;
                                if (last >= lo) kern::col_update(Mat(want.data(), ld), f, lo, last);
                            }
                            EXPECT_TRUE(orven_test::same_bits(got, want))
                                << "columns " << what << " to_k " << to_k;
                        }
                    }
                }
    });
}

}  // namespace
