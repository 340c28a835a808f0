// SPDX-License-Identifier: BSD-3-Clause
// The norm of the inverse of R by blocks of columns.
//
// F04JGR solves R x = e_j for j = N down to 1 (F04JGY: x(i) := x(i)/R(i,i),
// then x(1..i-1) := x(1..i-1) - x(i)*R(1..i-1,i) for i = j down to 1) and
// adds each solution to a scaled sum of squares.  The solves of different
// j never meet, so a block of them runs side by side: the block is held row
// by row, lane l for one j, and at step i every lane with j >= i takes the
// same two operations as in its own solve.  The sums of squares are then
// taken column by column in the original order.  A division that cannot be
// made safely in any lane makes the result 1/small, as it does in F04JGR,
// which stops at the first one it meets.
#include "inverse_norm.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orven/detail/isa.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"
#include "scratch.hpp"
#include "orven/detail/target.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven::orth {

namespace {

constexpr int kLanes = 32;

typedef double v4d __attribute__((vector_size(32)));
typedef long long v4i __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));
typedef long long v8i __attribute__((vector_size(64)));

// x(r, lanes) := x(r, lanes) - x(i, lanes)*R(r, i) for r = 1..i-1 in the
// lanes whose mask is set (F01QAW: y - a*x with a = x(i)).
template <class V, class MV>
ORVEN_INLINE void update_rows(double* X, long i, const double* rcol, const MV* m) {
    constexpr int L = sizeof(V) / sizeof(double), NV = kLanes / L;
    V xi[NV];
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) std::memcpy(&xi[v], X + (i - 1) * kLanes + v * L, sizeof(V));
    double* row = X;
    for (long r = 1; r < i; ++r, row += kLanes) {
        const double rr = rcol[r - 1];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            V x;
            std::memcpy(&x, row + v * L, sizeof(V));
            const V nx = x - xi[v] * rr;
            x = m[v] ? nx : x;
            std::memcpy(row + v * L, &x, sizeof(V));
        }
    }
}

ORVEN_TARGET_AVX2 void update_avx2(double* X, long i, const double* rcol, const long long* mask) {
    v4i m[kLanes / 4];
    std::memcpy(m, mask, sizeof m);
    update_rows<v4d, v4i>(X, i, rcol, m);
}

ORVEN_TARGET_AVX512 void update_avx512(double* X, long i, const double* rcol, const long long* mask) {
    v8i m[kLanes / 8];
    std::memcpy(m, mask, sizeof m);
    update_rows<v8d, v8i>(X, i, rcol, m);
}

}  // namespace

bool inverse_norm_blocks(int N, const double* R, int NRR, double& RESULT) {
    if (detail::isa() < detail::Isa::Avx2 || X02DAF(0.0)) return false;
    double* X = scratch(static_cast<long>(N) * kLanes + N);
    if (!X) return false;
    double* col = X + static_cast<long>(N) * kLanes;
    auto update = detail::isa() == detail::Isa::Avx512 ? update_avx512 : update_avx2;
    const double small = X02AMF(), big = 1.0 / small;
    CMat r(R, NRR);
    double scale = 0.0, ssq = 1.0;
    alignas(64) long long mask[kLanes];
    for (long j1 = N; j1 >= 1; j1 -= kLanes) {
        const int lanes = static_cast<int>(std::min<long>(kLanes, j1));
        // Lane l solves for j = j1 - l: e_j in rows 1..j.
        for (long i = 1; i <= j1; ++i) {
            double* row = X + (i - 1) * kLanes;
            for (int l = 0; l < kLanes; ++l) row[l] = (l < lanes && i == j1 - l) ? 1.0 : 0.0;
        }
        for (long i = j1; i >= 1; --i) {
            const double d = r(i, i);
            double* row = X + (i - 1) * kLanes;
            for (int l = 0; l < kLanes; ++l) {
                const bool live = l < lanes && j1 - l >= i;
                mask[l] = live ? -1 : 0;
                if (!live) continue;
                if (F04JGX(row[l], d, small)) {
                    RESULT = big;
                    return true;
                }
                row[l] = row[l] / d;
            }
            if (i > 1) update(X, i, r.col(i), mask);
        }
        for (int l = 0; l < lanes; ++l) {
            const long j = j1 - l;
            for (long i = 1; i <= j; ++i) col[i - 1] = X[(i - 1) * kLanes + l];
            F04JGT(static_cast<int>(j), col, scale, ssq, std::sqrt(small), false);
        }
    }
    RESULT = F04JGU(scale, ssq, big);
    return true;
}

}  // namespace orven::orth
