// SPDX-License-Identifier: BSD-3-Clause
// Batched updates by the small reflectors (and splitting rotations) of
// bulge-chasing sweeps.
//
// Row operations: a batch of updates runs down groups of columns held in
// the lanes of vectors; along a run of three-row reflectors on consecutive
// rows the two rows shared with the next reflector stay in registers.
// Column operations: the rows that every update of a batch covers go in
// blocks held in vector registers through the whole batch, along a run of
// three-column reflectors on consecutive columns with the two shared
// columns kept in registers; the other rows in strips, update by update.
// Each element receives exactly the rounded operations of the scalar
// forms row_update and col_update, in the same order.  The vector code is
// written once over a vector type (four lanes from the AVX2 level of isa()
// up; the baseline runs the scalar row operations and two-lane column
// operations).  No fused multiply-add.
#include "orven/detail/reflector_updates.hpp"

#include <immintrin.h>

#include <cstring>

#include "orven/detail/isa.hpp"
#include "orven/detail/lanes.hpp"
#include "orven/detail/target.hpp"
#include "partition.hpp"
#include "thresholds.hpp"

namespace orven::kern {

namespace {

using Op = ReflectorUpdate;

using namespace lanes;

constexpr int kGroups = 4;  // vectors of columns or rows in flight
static_assert(kGroups * 4 == kRowUpdateColumns);
constexpr long kStrip = 32;                    // rows per strip of the non-rolling column operations
constexpr long kAhead = 64;                    // rows ahead prefetched by the column operations
constexpr long kColumnOpsGrain = kGroups * 4;  // rows of a block of the rolling column operations

// ------------------------------------------------------------ row operations

// Row operations of R[0..nr) on the G*lanes columns c, the columns in the
// lanes of G vectors.  Built for AVX2, as its only callers are: the
// processor's four-lane forms of lanes.hpp inline into it under either compiler.
template <class V, int G>
ORVEN_TARGET_AVX2 ORVEN_INLINE void row_ops_lanes(double* const* c, const Op* R, int nr) {
    constexpr int W = kLanes<V>;
    bool live = false;  // rows k+1, k+2 of the previous reflector are in e1, e2
    long lk = 0;        // 0-based index of the row held in e1
    V e1[G], e2[G];
    _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) e1[g] = e2[g] = splat<V>(0.0);
    for (int b = 0; b < nr; ++b) {
        const Op& f = R[b];
        const long o = f.k - 1;
        if (live && !(f.kind == 3 && o == lk)) {
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                scatter(c + W * g, lk, e1[g]);
                scatter(c + W * g, lk + 1, e2[g]);
            }
            live = false;
        }
        const V x = splat<V>(f.x), q = splat<V>(f.q);
        if (f.kind == 3) {
            const V y = splat<V>(f.y), zz = splat<V>(f.zz), r = splat<V>(f.r);
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const V a0 = live ? e1[g] : gather<V>(c + W * g, o);
                const V a1 = live ? e2[g] : gather<V>(c + W * g, o + 1);
                const V a2 = gather<V>(c + W * g, o + 2);
                const V p = (a0 + q * a1) + r * a2;
                scatter(c + W * g, o, a0 - p * x);
                e1[g] = a1 - p * y;
                e2[g] = a2 - p * zz;
            }
            live = true;
            lk = o + 1;
        } else if (f.kind == 2) {
            const V y = splat<V>(f.y);
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const V a0 = gather<V>(c + W * g, o);
                const V a1 = gather<V>(c + W * g, o + 1);
                const V p = a0 + q * a1;
                scatter(c + W * g, o, a0 - p * x);
                scatter(c + W * g, o + 1, a1 - p * y);
            }
        } else {
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const V a0 = gather<V>(c + W * g, o);
                const V a1 = gather<V>(c + W * g, o + 1);
                scatter(c + W * g, o, q * a0 + x * a1);
                scatter(c + W * g, o + 1, q * a1 - x * a0);
            }
        }
    }
    if (live) {
        _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
            scatter(c + W * g, lk, e1[g]);
            scatter(c + W * g, lk + 1, e2[g]);
        }
    }
}

// (flatten: the four-lane gather and scatter, built for AVX2, inline here.)
ORVEN_TARGET_AVX2 ORVEN_FLATTEN void row_ops_avx2(double* const* c, const Op* R, int nr) {
    row_ops_lanes<v4d, kGroups>(c, R, nr);
}
ORVEN_TARGET_AVX2 ORVEN_FLATTEN void row_ops_avx2_one(double* const* c, const Op* R, int nr) {
    row_ops_lanes<v4d, 1>(c, R, nr);
}

// ------------------------------------------------------------ column operations

// Column operation of f on rows i0..i1 of a, two rows per vector operation,
// the last odd row by col_update.
void col_op_pairs(Mat a, const Op& f, long i0, long i1) {
    double* c0 = a.col(f.k);
    double* c1 = a.col(f.k + 1);
    double* c2 = f.kind == 3 ? a.col(f.k + 2) : c1;
    const v2d x = {f.x, f.x}, y = {f.y, f.y}, zz = {f.zz, f.zz}, q = {f.q, f.q}, r = {f.r, f.r};
    long i = i0 - 1;
    for (; i + 2 <= i1; i += 2) {
        v2d a0 = load<v2d>(c0 + i), a1 = load<v2d>(c1 + i);
        if (f.kind == 3) {
            v2d a2 = load<v2d>(c2 + i);
            const v2d p = x * a0 + y * a1 + zz * a2;
            a0 -= p;
            a1 -= p * q;
            a2 -= p * r;
            store(c2 + i, a2);
        } else if (f.kind == 2) {
            const v2d p = x * a0 + y * a1;
            a0 -= p;
            a1 -= p * q;
        } else {
            const v2d t = a0;
            a0 = q * t + x * a1;
            a1 = q * a1 - x * t;
        }
        store(c0 + i, a0);
        store(c1 + i, a1);
    }
    if (i < i1) col_update(a, f, i + 1, i1);
}

// Column operations of R[0..nr) on the G*lanes rows from i0 of a, all of
// which every update covers, one block of rows to a vector.  Along a run
// of three-column reflectors on consecutive columns the two columns shared
// with the next reflector stay in registers: each loads one column and
// stores one.  Built for AVX2, like the row operations.
template <class V, int G>
ORVEN_TARGET_AVX2 ORVEN_INLINE void col_ops_rolling(Mat a, long i0, const Op* R, int nr) {
    constexpr int W = kLanes<V>;
    const long o = i0 - 1;
    bool live = false;  // columns k+1, k+2 of the previous reflector are in e1, e2
    long lk = 0;        // the column held in e1
    V e1[G], e2[G];
    _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) e1[g] = e2[g] = splat<V>(0.0);
    for (int b = 0; b < nr; ++b) {
        const Op& f = R[b];
        if (live && !(f.kind == 3 && f.k == lk)) {
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                store(a.col(lk) + o + W * g, e1[g]);
                store(a.col(lk + 1) + o + W * g, e2[g]);
            }
            live = false;
        }
        const V x = splat<V>(f.x), q = splat<V>(f.q);
        double* c0 = a.col(f.k) + o;
        double* c1 = a.col(f.k + 1) + o;
        if (f.kind == 3) {
            const V y = splat<V>(f.y), zz = splat<V>(f.zz), r = splat<V>(f.r);
            double* c2 = a.col(f.k + 2) + o;
            // The next blocks of rows of the columns loaded here: the block
            // order defeats the hardware's stream detection.
            __builtin_prefetch(c2 + kAhead);
            __builtin_prefetch(c2 + kAhead + 8);
            if (!live) {
                __builtin_prefetch(c0 + kAhead);
                __builtin_prefetch(c0 + kAhead + 8);
                __builtin_prefetch(c1 + kAhead);
                __builtin_prefetch(c1 + kAhead + 8);
            }
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const V a0 = live ? e1[g] : load<V>(c0 + W * g);
                const V a1 = live ? e2[g] : load<V>(c1 + W * g);
                const V a2 = load<V>(c2 + W * g);
                const V p = (x * a0 + y * a1) + zz * a2;
                store(c0 + W * g, a0 - p);
                e1[g] = a1 - p * q;
                e2[g] = a2 - p * r;
            }
            live = true;
            lk = f.k + 1;
        } else {
            __builtin_prefetch(c0 + kAhead);
            __builtin_prefetch(c1 + kAhead);
            const V y = splat<V>(f.y);
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const V a0 = load<V>(c0 + W * g);
                const V a1 = load<V>(c1 + W * g);
                if (f.kind == 2) {
                    const V p = x * a0 + y * a1;
                    store(c0 + W * g, a0 - p);
                    store(c1 + W * g, a1 - p * q);
                } else {
                    store(c0 + W * g, q * a0 + x * a1);
                    store(c1 + W * g, q * a1 - x * a0);
                }
            }
        }
    }
    if (live) {
        _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
            store(a.col(lk) + o + W * g, e1[g]);
            store(a.col(lk + 1) + o + W * g, e2[g]);
        }
    }
}

ORVEN_TARGET_AVX2 void col_ops_avx2(Mat a, long i0, const Op* R, int nr) {
    col_ops_rolling<v4d, kGroups>(a, i0, R, nr);
}

// Column operations of R[0..nr) on rows r0..r1 of a; with TO_K each update
// reaches only the rows up to its own k.
template <bool TO_K>
void col_ops(Mat a, long r0, long r1, const Op* R, int nr) {
    if (nr == 0 || r0 > r1) return;
    if (detail::isa() >= detail::Isa::Avx2) {
        // Rows that every update of the batch covers, in blocks of 16.
        constexpr long block = kGroups * kLanes<v4d>;
        const long full = (TO_K && R[0].k < r1) ? R[0].k : r1;
        for (; r0 + block - 1 <= full; r0 += block) col_ops_avx2(a, r0, R, nr);
    }
    for (long s0 = r0; s0 <= r1; s0 += kStrip) {
        const long s1 = (s0 + kStrip - 1 < r1) ? s0 + kStrip - 1 : r1;
        for (int b = 0; b < nr; ++b) {
            const long e = (TO_K && R[b].k < s1) ? R[b].k : s1;
            if (e >= s0) col_op_pairs(a, R[b], s0, e);
        }
    }
}

// The row operations of R[0..nr) on columns j0..j1 on this thread.
void row_updates_one(Mat a, long j0, long j1, const ReflectorUpdate* R, int nr) {
    if (nr == 0) return;
    long j = j0;
    if (detail::isa() >= detail::Isa::Avx2) {
        constexpr int lanes = kLanes<v4d>;
        for (; j + lanes * kGroups - 1 <= j1; j += lanes * kGroups) {
            double* c[lanes * kGroups];
            for (int t = 0; t < lanes * kGroups; ++t) c[t] = a.col(j + t);
            row_ops_avx2(c, R, nr);
        }
        for (; j + lanes - 1 <= j1; j += lanes) {
            double* c[lanes];
            for (int t = 0; t < lanes; ++t) c[t] = a.col(j + t);
            row_ops_avx2_one(c, R, nr);
        }
    }
    for (; j <= j1; ++j) {
        double* c = a.col(j);
        for (int b = 0; b < nr; ++b) row_update(c, R[b]);
    }
}

}  // namespace

// On threads: the row operations by ranges of columns (cut at multiples of
// the widest group of columns), the column operations by ranges of rows
// (at multiples of a block of rows of the rolling form), counted from the
// first column or row.  Each column (row) receives its operations as on one
// thread.

void row_updates(Mat a, long j0, long j1, const ReflectorUpdate* R, int nr) {
    if (nr == 0 || j0 > j1) return;
    const long n = j1 - j0 + 1;
    const int parts = parts_of(double(nr) * n, kRowUpdatePartWork, n, kRowUpdateColumns);
    for_each_part(parts, n, kRowUpdateColumns,
                  [&](long f, long l) { row_updates_one(a, j0 + f, j0 + l - 1, R, nr); });
}

void col_updates(Mat a, long r0, long r1, const ReflectorUpdate* R, int nr) {
    if (nr == 0 || r0 > r1) return;
    const long n = r1 - r0 + 1;
    const int parts = parts_of(double(nr) * n, kColUpdatePartWork, n, kColumnOpsGrain);
    for_each_part(parts, n, kColumnOpsGrain,
                  [&](long f, long l) { col_ops<false>(a, r0 + f, r0 + l - 1, R, nr); });
}

void col_updates_to_k(Mat a, long r0, long r1, const ReflectorUpdate* R, int nr) {
    if (nr == 0 || r0 > r1) return;
    // No row past the largest k of the list receives anything.
    long kmax = R[0].k;
    for (int b = 1; b < nr; ++b) kmax = R[b].k > kmax ? R[b].k : kmax;
    if (kmax < r1) r1 = kmax;
    if (r0 > r1) return;
    const long n = r1 - r0 + 1;
    const int parts = parts_of(double(nr) * n, kColUpdatePartWork, n, kColumnOpsGrain);
    for_each_part(parts, n, kColumnOpsGrain,
                  [&](long f, long l) { col_ops<true>(a, r0 + f, r0 + l - 1, R, nr); });
}

}  // namespace orven::kern
