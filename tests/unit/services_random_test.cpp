// SPDX-License-Identifier: BSD-3-Clause
// The pseudo-random generator: its first values after loading, and value
// 64, the first of the second batch, against exact integer arithmetic.
#include <gtest/gtest.h>

#include <cstdint>

#include "orven/services.hpp"

namespace {

TEST(Random, SequenceFromLoad) {
    // This test owns the process's generator: it starts from the load state.
    const double first[] = {0.18629807732689174, 0.1288061072480965, 0.3948132489443775, 0.06719258150198278,
                            0.6788919496947776};
    unsigned __int128 x = 1060485742695258666ULL;
    const unsigned __int128 a = 302875106592253ULL, mod = static_cast<unsigned __int128>(1) << 60;
    for (int i = 1; i <= 130; ++i) {
        x = x * a % mod;
        const double v = orven::G05CAF(123.0);  // the argument has no effect
        const double exact = static_cast<double>(static_cast<std::uint64_t>(x)) * 0x1p-60;
        if (i <= 5) {
            EXPECT_NEAR(v, first[i - 1], 1e-16) << i;
        }
        // Every value, across the refills after 63 and 126, is x(i) / 2**60
        // (rounded once), whether reached step by step or by the batch
        // multiplier.
        EXPECT_NEAR(v, exact, 0x1p-53) << i;
        EXPECT_GT(v, 0.0);
        EXPECT_LE(v, 1.0 - orven::X02AJF());
    }
}

}  // namespace
