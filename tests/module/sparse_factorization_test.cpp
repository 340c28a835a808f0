// SPDX-License-Identifier: BSD-3-Clause
// f04axf on the test host with a caller-supplied factorization damaged at
// random: one to three of its integers replaced by odd values.  Each call
// ends with its results or with an error naming an argument; under the
// sanitizer build a read or write outside an array fails the test.  The
// factorization itself, left alone, solves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>

#include "host/test_host.hpp"

using namespace orvenf;

namespace {

// A packed factorization of order 12 in two diagonal blocks (rows 1..5 and
// 6..12), with off-diagonal entries, and row 12 without a pivot.
struct Packed {
    static constexpr int n = 12;
    std::vector<double> a;
    std::vector<double> icn, ikeep = std::vector<double>(5 * n, 0.0), idisp{0, 0};
};

Packed make(std::mt19937& rng) {
    Packed p;
    const int n = Packed::n;
    std::uniform_real_distribution<double> u(-1, 1);
    auto coin = [&](double prob) { return std::uniform_real_distribution<double>(0, 1)(rng) < prob; };
    auto start = [](int i) { return i <= 5 ? 1 : 6; };
    auto last = [](int i) { return i <= 5 ? 5 : 12; };
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j < start(i); ++j)
            if (coin(0.4)) {
                p.a.push_back(u(rng));
                p.icn.push_back(j);
                // Rows 6..12 may get entries in columns 1..5, left of their block; these are
                // stored first, and each row's count of them goes in the fifth section of ikeep.
                p.ikeep[4 * n + i - 1] += 1;
            }
    // The 1-based position of the first in-block entry: with seven entries before it, this is 8.
    p.idisp[0] = static_cast<double>(p.a.size() + 1);
    // Each row's in-block entries follow in row order: lower entries first, then the diagonal,
    // then upper entries up to the block's last column.
    for (int i = 1; i <= n; ++i) {
        int len = 0, lenl = 0;
        for (int j = start(i); j < i; ++j)
            if (coin(0.5)) {
                p.a.push_back(u(rng));
                p.icn.push_back(j);
                ++len, ++lenl;
            }
        // Row 12 gets no diagonal or upper entries, so its length counts only its lower entries.
        if (i != n) {
            p.a.push_back(3.0 + u(rng));
            p.icn.push_back(i);
            ++len;
            for (int j = i + 1; j <= last(i); ++j)
                if (coin(0.4)) {
                    p.a.push_back(u(rng));
                    p.icn.push_back(j);
                    ++len;
                }
        }
        // The first section of ikeep holds each row's in-block length and the fourth its count of
        // lower entries, so for each row the fourth never exceeds the first.
        p.ikeep[i - 1] = len;
        p.ikeep[3 * n + i - 1] = lenl;
    }
    // The 1-based position of the last entry, equal to the length of a and icn.
    p.idisp[1] = static_cast<double>(p.a.size());
    std::vector<int> rp(n), cp(n);
    std::iota(rp.begin(), rp.end(), 1);
    std::iota(cp.begin(), cp.end(), 1);
    std::shuffle(rp.begin(), rp.end(), rng);
    std::shuffle(cp.begin(), cp.end(), rng);
    for (int i = 1; i <= n; ++i) {
        // The second and third sections hold shuffled permutations of 1..12, with row 5's entry in
        // the second and row 12's entry in the third stored negated.
        p.ikeep[n + i - 1] = i == 5 ? -rp[i - 1] : rp[i - 1];
        p.ikeep[2 * n + i - 1] = i == n ? -cp[i - 1] : cp[i - 1];
    }
    return p;
}

// Passes the routine name, then a, icn, ikeep, the right-hand side, idisp, mtype, the common
// length of a and icn, and the order.
std::vector<Array> arguments(TestHost& h, const Packed& p, const std::vector<double>& rhs, int mtype) {
    const auto licn = static_cast<std::int64_t>(p.a.size());
    return {h.string("f04axf"),        h.real(licn, 1, p.a),
            h.real(licn, 1, p.icn),    h.real(5 * Packed::n, 1, p.ikeep),
            h.real(Packed::n, 1, rhs), h.real(2, 1, p.idisp),
            h.scalar(mtype),           h.scalar(static_cast<double>(licn)),
            h.scalar(Packed::n)};
}

TEST(F04AXF, DamagedFactorizationsEndInResultsOrRefusals) {
    TestHost h;
    std::mt19937 rng(2024);
    const std::vector<double> rhs(Packed::n, 1.0);
    int refused = 0, solved = 0;
    for (int base = 0; base < 20; ++base) {
        const Packed good = make(rng);
        // The undamaged factorization must solve for both mtype values before any damage is tried.
        for (int mtype : {1, 2}) {
            h.call(2, arguments(h, good, rhs, mtype));
            ASSERT_FALSE(h.error) << *h.error;
        }
        const double licn = static_cast<double>(good.a.size());
        // The integer extremes, values around zero, the block bounds 5 and 6, the order ±1 and the
        // array length ±1.
        const double odd[] = {
            -2147483648.0, -2147483647.0, -13,      -12,         -1, 0, 1, 2, 5, 6, 11, 12, 13,
            licn - 1,      licn,          licn + 1, 2147483647.0};
        for (int trial = 0; trial < 1000; ++trial) {
            // Each trial damages a fresh copy, so damage never builds up across trials.
            Packed p = good;
            const int changes = 1 + static_cast<int>(rng() % 3);
            for (int c = 0; c < changes; ++c) {
                // Two draws in three take a listed value; the rest take an integer in -20..19.
                const double v = rng() % 3 ? odd[rng() % std::size(odd)]
                                           : static_cast<double>(rng() % 40) - 20;
                switch (rng() % 3) {
                    case 0:
                        p.icn[rng() % p.icn.size()] = v;
                        break;
                    case 1:
                        p.ikeep[rng() % p.ikeep.size()] = v;
                        break;
                    default:
                        p.idisp[rng() % 2] = v;
                        break;
                }
            }
            h.call(2, arguments(h, p, rhs, 1 + static_cast<int>(rng() % 2)));
            if (h.error) {
                ++refused;
                const std::string& msg = *h.error;
                // A refusal must name an argument as out of range or of the wrong dimension.
                EXPECT_TRUE(msg.find("is out of range") != std::string::npos ||
                            msg.find("has incorrect dimension") != std::string::npos)
                    << msg;
            } else {
                ++solved;
            }
        }
    }
    // There are 20 bases times 1000 trials, so 20000 damaged calls; more than three quarters must
    // be refused.
    EXPECT_GT(refused, 15000);
    std::printf("%d damaged factorizations refused, %d accepted (damage that changed nothing that is read)\n",
                refused, solved);
}

}  // namespace
