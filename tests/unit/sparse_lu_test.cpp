// SPDX-License-Identifier: BSD-3-Clause
// Sparse solve with a supplied packed LU factorization: F04AXF.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "orven/sparse.hpp"
#include "sparse_testing.hpp"

using namespace orven;
using namespace sparse_test;

namespace {

// A packed factorization built from chosen factors, with the dense matrix
// it stands for: the permuted matrix M (block lower triangular, each
// diagonal block L U) and A with A(|IP(i)|, |IQ(j)|) = M(i, j).
struct Packed {
    int n = 0;
    std::vector<double> a;
    std::vector<int> icn, ikeep, idisp{1, 0};
    Dense A{0};
    int licn() const { return int(a.size()); }
    int* lenr() { return ikeep.data(); }
    int* ip() { return ikeep.data() + n; }
    int* iq() { return ikeep.data() + 2 * n; }
    int* lenrl() { return ikeep.data() + 3 * n; }
    int* lenoff() { return ikeep.data() + 4 * n; }
};

// Diagonal blocks of the given sizes; rows listed in `singular` lose their
// pivot and the rest of their U row (they must trail their block).
Packed build(const std::vector<int>& blocks, double density, std::uint64_t seed, bool with_blocks = true,
             const std::vector<int>& singular = {}) {
    Rng r(seed);
    const int n = std::accumulate(blocks.begin(), blocks.end(), 0);
    Packed p;
    p.n = n;
    p.ikeep.assign(5 * std::size_t(n), 0);
    Dense L(n), U(n), off(n);
    std::vector<int> start(n + 1);
    for (int b = 0, s = 1; b < int(blocks.size()); s += blocks[b++])
        for (int i = s; i < s + blocks[b]; ++i) start[i] = s;
    auto is_singular = [&](int i) {
        return std::find(singular.begin(), singular.end(), i) != singular.end();
    };
    for (int i = 1; i <= n; ++i) {
        L(i, i) = 1.0;
        for (int j = start[i]; j < i; ++j)
            if (r.next() < 2 * density - 1) L(i, j) = r.next();
        if (!is_singular(i)) {
            U(i, i) = 2.0 + r.next();
            for (int j = i + 1; j <= n && start[j] == start[i]; ++j)
                if (r.next() < 2 * density - 1) U(i, j) = r.next();
        }
        if (with_blocks)
            for (int j = 1; j < start[i]; ++j)
                if (r.next() < 2 * density - 1) off(i, j) = r.next();
    }
    // Packing: off-diagonal entries first, then the LU rows.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j < start[i]; ++j)
            if (off(i, j) != 0.0) {
                p.a.push_back(off(i, j));
                p.icn.push_back(j);
                ++p.lenoff()[i - 1];
            }
    if (!with_blocks) p.lenoff()[0] = -1;
    p.idisp[0] = int(p.a.size()) + 1;
    for (int i = 1; i <= n; ++i) {
        const std::size_t before = p.a.size();
        for (int j = start[i]; j < i; ++j)
            if (L(i, j) != 0.0) {
                p.a.push_back(-L(i, j));
                p.icn.push_back(j);
            }
        p.lenrl()[i - 1] = int(p.a.size() - before);
        for (int j = i; j <= n; ++j)
            if (U(i, j) != 0.0) {
                p.a.push_back(U(i, j));
                p.icn.push_back(j);
            }
        p.lenr()[i - 1] = int(p.a.size() - before);
    }
    p.idisp[1] = int(p.a.size());
    // Permutations, block ends and singular marks.
    std::vector<int> rp(n), cp(n);
    std::iota(rp.begin(), rp.end(), 1);
    std::iota(cp.begin(), cp.end(), 1);
    for (int i = n - 1; i > 0; --i) {
        std::swap(rp[i], rp[r.below(i + 1)]);
        std::swap(cp[i], cp[r.below(i + 1)]);
    }
    for (int i = 1; i <= n; ++i) {
        const bool ends = i < n && start[i + 1] != start[i];
        p.ip()[i - 1] = ends ? -rp[i - 1] : rp[i - 1];
        p.iq()[i - 1] = is_singular(i) ? -cp[i - 1] : cp[i - 1];
    }
    // The matrices: M = off + L U, A from M.
    p.A = Dense(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double m = off(i, j);
            for (int k = 1; k <= n; ++k) m += L(i, k) * U(k, j);
            p.A(rp[i - 1], cp[j - 1]) = m;
        }
    // Trailing slack in A and ICN that no position refers to.
    p.a.push_back(std::nan(""));
    p.icn.push_back(-7);
    return p;
}

double solve(Packed& p, std::vector<double>& rhs, int mtype) {
    std::vector<double> w(p.n, -1.0);
    double resid = -1.0;
    const std::vector<int> ikeep = p.ikeep;
    F04AXF(p.n, p.a.data(), p.licn(), p.icn.data(), p.ikeep.data(), rhs.data(), w.data(), mtype,
           p.idisp.data(), resid);
    EXPECT_EQ(p.ikeep, ikeep);
    return resid;
}

}  // namespace

// Both modes against the dense matrix, with and without a block structure.
TEST(F04AXF, SolvesBothModesWithAndWithoutBlocks) {
    struct Case {
        std::vector<int> blocks;
        double density;
        bool with_blocks;
    };
    for (const Case& c : {Case{{1}, 0.5, false}, Case{{2}, 1.0, false}, Case{{30}, 0.3, false},
                          Case{{30}, 0.3, true}, Case{{5, 1, 7, 3, 1, 10}, 0.4, true},
                          Case{{1, 1, 1, 1, 1}, 0.6, true}, Case{{60, 40}, 0.1, true}}) {
        Packed p = build(c.blocks, c.density, 40 + c.blocks.size(), c.with_blocks);
        Rng r(3);
        std::vector<double> x(p.n);
        for (auto& v : x) v = r.next();
        for (int mtype : {1, 0, 2, -5}) {
            std::vector<double> rhs = times(p.A, x, mtype != 1);
            EXPECT_EQ(solve(p, rhs, mtype), 0.0);
            EXPECT_LT(rel_diff(rhs, x), 1e-10) << p.n << " mtype " << mtype;
        }
    }
}

// A diagonal matrix, one entry per row, every row its own block.
TEST(F04AXF, DiagonalMatrix) {
    Packed p;
    p.n = 3;
    p.a = {2.0, 4.0, -8.0};
    p.icn = {1, 2, 3};
    p.ikeep = {1, 1, 1, -2, -3, 1, 3, 1, 2, 0, 0, 0, -1, 0, 0};
    p.idisp = {1, 3};
    for (int mtype : {1, 2}) {
        std::vector<double> rhs{1.0, 1.0, 1.0};
        EXPECT_EQ(solve(p, rhs, mtype), 0.0);
        // Row i holds A(|IP(i)|, |IQ(i)|): A(2,3) = 2, A(3,1) = 4, A(1,2) = -8.
        const std::vector<double> want = mtype == 1 ? std::vector<double>{1.0 / 4, -1.0 / 8, 1.0 / 2}
                                                    : std::vector<double>{-1.0 / 8, 1.0 / 2, 1.0 / 4};
        EXPECT_EQ(rhs, want);
    }
}

// Rows without a pivot: the solution component is 0 and the dropped value
// shows in RESID; a consistent right-hand side leaves RESID at rounding level.
TEST(F04AXF, SingularRowsAreDroppedIntoResid) {
    // Two rows, the second without a pivot: x = (b1 / 4, 0), RESID = |b2|.
    Packed p;
    p.n = 2;
    p.a = {4.0};
    p.icn = {1};
    p.ikeep = {1, 0, 1, 2, 1, -2, 0, 0, -1, 0};
    p.idisp = {1, 1};
    std::vector<double> rhs{2.0, -3.0};
    EXPECT_EQ(solve(p, rhs, 1), 3.0);
    EXPECT_EQ(rhs, (std::vector<double>{0.5, 0.0}));
    rhs = {2.0, -3.0};
    EXPECT_EQ(solve(p, rhs, 2), 3.0);
    EXPECT_EQ(rhs, (std::vector<double>{0.5, 0.0}));
    rhs = {2.0, 0.0};
    EXPECT_EQ(solve(p, rhs, 2), 0.0);

    // Trailing singular rows in two blocks of a larger matrix.
    Packed q = build({6, 5, 4}, 0.6, 8, true, {6, 14, 15});
    Rng r(5);
    std::vector<double> x(q.n);
    for (auto& v : x) v = r.next();
    for (int i : {6, 14, 15}) x[std::abs(q.iq()[i - 1]) - 1] = 0.0;
    std::vector<double> b = times(q.A, x);
    rhs = b;
    EXPECT_LT(solve(q, rhs, 1), 1e-12);
    EXPECT_LT(rel_diff(rhs, x), 1e-10);
    // The same right-hand side with row 6's equation disturbed: the excess
    // ends in RESID and that component stays 0.
    rhs = b;
    rhs[std::abs(q.ip()[5]) - 1] += 0.25;
    EXPECT_NEAR(solve(q, rhs, 1), 0.25, 1e-12);
    EXPECT_EQ(rhs[std::abs(q.iq()[5]) - 1], 0.0);
}
