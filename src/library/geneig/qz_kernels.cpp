// SPDX-License-Identifier: BSD-3-Clause
// Batched reflections of the QZ stages: the plain loops (baseline, two
// doubles per vector) and their AVX2 and AVX-512 forms, chosen by isa().
//
// Row reflections act on the columns of a batch in the lanes of vectors
// (each lane a column, gathered and scattered); column reflections act on
// blocks of rows, each lane a row.  Along a run of reflections on
// neighbouring rows or columns, the rows or columns that the next
// reflection shares stay in registers.  A lane never mixes two elements'
// sums, and there is no fused multiply-add: every element receives exactly
// the operations of the step-by-step loops, in their order.
//
// The vectors, their loads and stores and the lane-per-column gathers and
// scatters are the kernels' (lanes.hpp).  The arithmetic is not that of the
// kernels' batched reflector updates (reflector_updates.hpp): a reflection
// of qz.hpp adds t*h to each element, where the kernels' subtract p times
// their coefficient, and its column form starts its sum from the last
// column itself, where the kernels' multiply every term; the step-by-step
// stages fix these operations, so the batches here keep them.
#include "orven/detail/qz_kernels.hpp"

#include <algorithm>

#include "orven/detail/isa.hpp"
#include "orven/detail/lanes.hpp"
#include "orven/detail/parallel.hpp"
#include "orven/detail/target.hpp"

// Vectors pass only between always-inlined helpers of one instruction set.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#endif

namespace orven::qz {

namespace {

// Vectors of W lanes and their loads, stores, gathers and scatters: those
// of the kernels (lanes.hpp).
template <int W>
using V = lanes::vec<W>;

// ------------------------------------------------------------ one element set

// The reflection on (x, y[, z]); works for scalars and vectors alike.
template <class T>
ORVEN_INLINE void apply3(const Op& f, T& x, T& y, T& z) {
    const T t = x + f.g2 * y + f.g3 * z;
    x = x + t * f.h1;
    y = y + t * f.h2;
    z = z + t * f.h3;
}
template <class T>
ORVEN_INLINE void apply2(const Op& f, T& x, T& y) {
    const T t = x + f.g2 * y;
    x = x + t * f.h1;
    y = y + t * f.h2;
}

// ------------------------------------------------------------ row reflections

// G vectors of W lanes, held in registers.
template <int W, int G>
struct Pack {
    V<W> v[G];
};

template <int W, int G>
ORVEN_INLINE void apply_pack(const Op& f, Pack<W, G>& x, Pack<W, G>& y, Pack<W, G>& z) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) apply3(f, x.v[g], y.v[g], z.v[g]);
}
template <int W, int G>
ORVEN_INLINE void apply_pack(const Op& f, Pack<W, G>& x, Pack<W, G>& y) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) apply2(f, x.v[g], y.v[g]);
}

// Up to three neighbouring rows (or columns) of a batch held in registers:
// slots s0, s1, s2 hold the indices base, base+1, base+2.  Moving the
// window by one in either direction stores one slot and loads one.
template <class P, class Get, class Put>
struct Window {
    Get get;
    Put put;
    P s0{}, s1{}, s2{};
    long base = 0;
    int n = 0;
    // Makes the window start at `at` and hold `count` (2 or 3) slots.
    ORVEN_INLINE void cover(long at, int count) {
        if (n > 0 && at == base + 1) {
            put(s0, base);
            s0 = s1;
            s1 = s2;
            ++base;
            --n;
        } else if (n > 0 && at == base - 1) {
            if (n == 3) {
                put(s2, base + 2);
                n = 2;
            }
            s2 = s1;
            s1 = s0;
            s0 = get(at);
            base = at;
            ++n;
        } else if (n > 0 && at != base) {
            flush();
        }
        if (n == 0) {
            base = at;
            s0 = get(at);
            n = 1;
        }
        if (n < 2) {
            s1 = get(at + 1);
            n = 2;
        }
        if (count == 3 && n < 3) {
            s2 = get(at + 2);
            n = 3;
        }
    }
    ORVEN_INLINE void flush() {
        if (n > 0) put(s0, base);
        if (n > 1) put(s1, base + 1);
        if (n > 2) put(s2, base + 2);
        n = 0;
    }
};
template <class P, class Get, class Put>
ORVEN_INLINE Window<P, Get, Put> window(Get get, Put put) {
    return Window<P, Get, Put>{get, put};
}

template <int W>
struct MT {
    typedef long long type __attribute__((vector_size(W * 8)));
};
template <int W>
using M = typename MT<W>::type;

// The reflection on the lanes where mask is set; the other lanes keep
// their values.
template <int W, int G>
ORVEN_INLINE void apply_pack_masked(const Op& f, Pack<W, G>& x, Pack<W, G>& y, Pack<W, G>& z,
                                    const M<W>* mask) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        V<W> a = x.v[g], b = y.v[g], d = z.v[g];
        apply3(f, a, b, d);
        x.v[g] = mask[g] ? a : x.v[g];
        y.v[g] = mask[g] ? b : y.v[g];
        z.v[g] = mask[g] ? d : z.v[g];
    }
}
template <int W, int G>
ORVEN_INLINE void apply_pack_masked(const Op& f, Pack<W, G>& x, Pack<W, G>& y, const M<W>* mask) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        V<W> a = x.v[g], b = y.v[g];
        apply2(f, a, b);
        x.v[g] = mask[g] ? a : x.v[g];
        y.v[g] = mask[g] ? b : y.v[g];
    }
}

// ops[0..n) on the W*G columns c (0-based rows), the columns in the lanes
// of G vectors, column col0 in the first lane: a reflection acts on the
// lanes of the columns from its `first` on.  The rows shared by
// neighbouring reflections stay in a window of registers.
template <int W, int G>
ORVEN_INLINE void row_ops_lanes(double* const* c, const Op* ops, int n, long col0) {
    using P = Pack<W, G>;
    auto get = [c](long row) ORVEN_LAMBDA {
        P e;
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) e.v[g] = lanes::gather<V<W>>(c + W * g, row);
        return e;
    };
    auto put = [c](const P& e, long row) ORVEN_LAMBDA {
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) lanes::scatter(c + W * g, row, e.v[g]);
    };
    auto w = window<P>(get, put);
    for (int b = 0; b < n; ++b) {
        const Op& f = ops[b];
        w.cover(f.k - 1, f.kind);
        if (f.first <= col0) {
            if (f.kind == 3)
                apply_pack(f, w.s0, w.s1, w.s2);
            else
                apply_pack(f, w.s0, w.s1);
        } else {
            M<W> mask[G];
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g)
                for (int l = 0; l < W; ++l) mask[g][l] = col0 + W * g + l >= f.first ? -1 : 0;
            if (f.kind == 3)
                apply_pack_masked(f, w.s0, w.s1, w.s2, mask);
            else
                apply_pack_masked(f, w.s0, w.s1, mask);
        }
    }
    w.flush();
}

template <int W, int G>
ORVEN_INLINE long row_ops_body(Mat X, long j0, long j1, const Op* ops, int n) {
    long j = j0;
    for (; j + W * G - 1 <= j1; j += W * G) {
        double* c[W * G];
        for (int t = 0; t < W * G; ++t) c[t] = X.col(j + t);
        row_ops_lanes<W, G>(c, ops, n, j);
    }
    return j;
}

ORVEN_TARGET_AVX512 long row_ops_avx512(Mat X, long j0, long j1, const Op* ops, int n) {
    return row_ops_body<8, 1>(X, j0, j1, ops, n);
}
ORVEN_TARGET_AVX2 long row_ops_avx2(Mat X, long j0, long j1, const Op* ops, int n) {
    return row_ops_body<4, 2>(X, j0, j1, ops, n);
}
long row_ops_sse2(Mat X, long j0, long j1, const Op* ops, int n) {
    return row_ops_body<2, 2>(X, j0, j1, ops, n);
}

// ------------------------------------------------------------ column reflections

// ops[0..n) on the W*G rows from row r (1-based) of X, every reflection
// covering all of them; the columns shared by neighbouring reflections
// stay in a window of registers.
template <int W, int G>
ORVEN_INLINE void col_ops_tile(Mat X, long r, const Op* ops, int n) {
    using P = Pack<W, G>;
    auto get = [&X, r](long col) ORVEN_LAMBDA {
        const double* p = X.at(r, col);
        P c;
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) c.v[g] = lanes::load<V<W>>(p + W * g);
        return c;
    };
    auto put = [&X, r](const P& c, long col) ORVEN_LAMBDA {
        double* p = X.at(r, col);
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) lanes::store(p + W * g, c.v[g]);
    };
    auto w = window<P>(get, put);
    for (int b = 0; b < n; ++b) {
        const Op& f = ops[b];
        w.cover(f.k, f.kind);
        if (f.kind == 3)
            apply_pack(f, w.s2, w.s1, w.s0);
        else
            apply_pack(f, w.s1, w.s0);
    }
    w.flush();
}

// The tiles of W*G rows from i0 (every reflection covering them) up to i1;
// returns the first row not done.
template <int W, int G>
ORVEN_INLINE long col_ops_body(Mat X, long i0, long i1, const Op* ops, int n) {
    long i = i0;
    for (; i + W * G - 1 <= i1; i += W * G) col_ops_tile<W, G>(X, i, ops, n);
    return i;
}

ORVEN_TARGET_AVX512 long col_ops_avx512(Mat X, long i0, long i1, const Op* ops, int n) {
    return col_ops_body<8, 2>(X, i0, i1, ops, n);
}
ORVEN_TARGET_AVX2 long col_ops_avx2(Mat X, long i0, long i1, const Op* ops, int n) {
    return col_ops_body<4, 2>(X, i0, i1, ops, n);
}
long col_ops_sse2(Mat X, long i0, long i1, const Op* ops, int n) {
    return col_ops_body<2, 2>(X, i0, i1, ops, n);
}

// One column reflection on rows i0..i1, W rows to a vector; returns the
// first row not done.
template <int W>
ORVEN_INLINE long col_op_body(Mat X, const Op& f, long i0, long i1) {
    double* c0 = X.col(f.k) - 1;
    double* c1 = X.col(f.k + 1) - 1;
    double* c2 = X.col(f.k + 2) - 1;
    long i = i0;
    if (f.kind == 3) {
        for (; i + W - 1 <= i1; i += W) {
            V<W> x = lanes::load<V<W>>(c2 + i), y = lanes::load<V<W>>(c1 + i), z = lanes::load<V<W>>(c0 + i);
            apply3(f, x, y, z);
            lanes::store(c2 + i, x);
            lanes::store(c1 + i, y);
            lanes::store(c0 + i, z);
        }
    } else {
        for (; i + W - 1 <= i1; i += W) {
            V<W> x = lanes::load<V<W>>(c1 + i), y = lanes::load<V<W>>(c0 + i);
            apply2(f, x, y);
            lanes::store(c1 + i, x);
            lanes::store(c0 + i, y);
        }
    }
    return i;
}

ORVEN_TARGET_AVX512 long col_op_avx512(Mat X, const Op& f, long i0, long i1) {
    return col_op_body<4>(X, f, col_op_body<8>(X, f, i0, i1), i1);
}
ORVEN_TARGET_AVX2 long col_op_avx2(Mat X, const Op& f, long i0, long i1) {
    return col_op_body<2>(X, f, col_op_body<4>(X, f, i0, i1), i1);
}
long col_op_sse2(Mat X, const Op& f, long i0, long i1) { return col_op_body<2>(X, f, i0, i1); }

// ------------------------------------------------------------ V times a triangle

// Rows r..r+W*G-1 of V := V*U, U the upper triangle of B (N by N), last
// column first, each element the sum over k = 1..j of V(i, k)*U(k, j) from
// 0 in order of k: four columns at a time, the rows in the lanes.
template <int W, int G>
ORVEN_INLINE void times_upper_tile(Mat v, long r, long N, Mat b) {
    using P = Pack<W, G>;
    auto get = [&v, r](long col) ORVEN_LAMBDA {
        const double* p = v.at(r, col);
        P c;
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) c.v[g] = lanes::load<V<W>>(p + W * g);
        return c;
    };
    auto put = [&v, r](const P& c, long col) ORVEN_LAMBDA {
        double* p = v.at(r, col);
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) lanes::store(p + W * g, c.v[g]);
    };
    long j = N;
    for (; j >= 4; j -= 4) {
        P acc[4];
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g) acc[c].v[g] = V<W>{};
        const double* u0 = b.col(j - 3) - 1;
        const double* u1 = b.col(j - 2) - 1;
        const double* u2 = b.col(j - 1) - 1;
        const double* u3 = b.col(j) - 1;
        auto step = [&](long k, int from) ORVEN_LAMBDA {
            const P x = get(k);
            const double u[4] = {u0[k], u1[k], u2[k], u3[k]};
#pragma GCC unroll 4
            for (int c = 0; c < 4; ++c) {
                if (c < from) continue;
#pragma GCC unroll 8
                for (int g = 0; g < G; ++g) acc[c].v[g] = acc[c].v[g] + x.v[g] * u[c];
            }
        };
        for (long k = 1; k <= j - 3; ++k) step(k, 0);
        step(j - 2, 1);
        step(j - 1, 2);
        step(j, 3);
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c) put(acc[c], j - 3 + c);
    }
    for (; j >= 1; --j) {
        P acc;
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) acc.v[g] = V<W>{};
        const double* u = b.col(j) - 1;
        for (long k = 1; k <= j; ++k) {
            const P x = get(k);
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g) acc.v[g] = acc.v[g] + x.v[g] * u[k];
        }
        put(acc, j);
    }
}

template <int W, int G>
ORVEN_INLINE long times_upper_body(Mat v, long rows, long N, Mat b) {
    long r = 1;
    for (; r + W * G - 1 <= rows; r += W * G) times_upper_tile<W, G>(v, r, N, b);
    return r;
}

// Rows 1..rows of V (V's first row at the tile's place); returns the first
// row left for the plain loop.
ORVEN_TARGET_AVX512 long times_upper_avx512(Mat v, long rows, long N, Mat b) {
    return times_upper_body<8, 2>(v, rows, N, b);
}
ORVEN_TARGET_AVX2 long times_upper_avx2(Mat v, long rows, long N, Mat b) {
    return times_upper_body<4, 2>(v, rows, N, b);
}
long times_upper_sse2(Mat v, long rows, long N, Mat b) { return times_upper_body<2, 2>(v, rows, N, b); }

long tile_rows() {
    return detail::isa() == detail::Isa::Avx512 ? 16 : detail::isa() == detail::Isa::Avx2 ? 8 : 4;
}

long col_ops_tiles(Mat X, long i0, long i1, const Op* ops, int n) {
    const detail::Isa level = detail::isa();
    return level == detail::Isa::Avx512 ? col_ops_avx512(X, i0, i1, ops, n)
           : level == detail::Isa::Avx2 ? col_ops_avx2(X, i0, i1, ops, n)
                                        : col_ops_sse2(X, i0, i1, ops, n);
}

}  // namespace

void row_op(Mat X, const Op& f, long j0, long j1) {
    const long k = f.k;
    for (long j = j0; j <= j1; ++j) {
        if (f.kind == 3)
            apply3(f, X(k, j), X(k + 1, j), X(k + 2, j));
        else
            apply2(f, X(k, j), X(k + 1, j));
    }
}

void col_op(Mat X, const Op& f, long i0, long i1) {
    if (i0 > i1) return;
    const detail::Isa level = detail::isa();
    long i = level == detail::Isa::Avx512 ? col_op_avx512(X, f, i0, i1)
             : level == detail::Isa::Avx2 ? col_op_avx2(X, f, i0, i1)
                                          : col_op_sse2(X, f, i0, i1);
    const long k = f.k;
    for (; i <= i1; ++i) {
        if (f.kind == 3)
            apply3(f, X(i, k + 2), X(i, k + 1), X(i, k));
        else
            apply2(f, X(i, k + 1), X(i, k));
    }
}

namespace {

// Element updates (of a reflection, or terms of a product) a thread should
// have at least before a batch is split.  A sweep makes a batch every few
// dozen steps, each a start and a join of the threads: split from 2^15
// updates, F02BJF at order 1000 ran 1.3 times faster on two idle cores, but
// three times slower when another process shared them (every join waits
// for a thread that has lost its processor).  From 2^17 only the large
// batches (V's, and those of large pencils) are split.
constexpr double kMinPartWork = 1 << 17;

// row_ops on columns j0..j1 of which the first is reached by a reflection.
void row_ops_range(Mat X, long j0, long j1, const Op* ops, int n) {
    // Columns from `from` on receive every reflection; before it, the
    // reflections that reach column j are those from p(j) on.
    auto p = [&](long j) {  // first reflection whose columns include j
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (ops[mid].first <= j)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const detail::Isa level = detail::isa();
    const long width = level == detail::Isa::Avx512 ? 8 : level == detail::Isa::Avx2 ? 8 : 4;
    long j = j0;
    while (j <= j1) {
        const int b = p(j);
        if (b == n) {  // no reflection reaches column j
            ++j;
            continue;
        }
        // A group of columns: the reflections from p(je) on reach some of
        // them, those from b on all of them.
        const long je = std::min(j + width - 1, j1);
        const int bw = p(je);
        long done = j;
        if (je - j + 1 == width)
            done = level == detail::Isa::Avx512 ? row_ops_avx512(X, j, je, ops + bw, n - bw)
                   : level == detail::Isa::Avx2 ? row_ops_avx2(X, j, je, ops + bw, n - bw)
                                                : row_ops_sse2(X, j, je, ops + bw, n - bw);
        for (long c = done; c <= je; ++c)
            for (int q = p(c); q < n; ++q) row_op(X, ops[q], c, c);
        j = je + 1;
    }
}

// col_ops on rows i0..i1, a tile of rows at a time from i0.
void col_ops_range(Mat X, long i0, long i1, const Op* ops, int n) {
    const long T = tile_rows();
    long r = i0;
    for (; r + T - 1 <= i1; r += T) {
        // Along the list: runs of reflections that reach every row of the
        // tile go through the vector kernel, the others act on the rows of
        // the tile they reach, in their place in the list.
        const long re = r + T - 1;
        int b = 0;
        while (b < n) {
            int e = b;
            while (e < n && ops[e].first <= r && ops[e].last >= re) ++e;
            if (e > b) {
                col_ops_tiles(X, r, re, ops + b, e - b);
                b = e;
                continue;
            }
            const long lo = std::max(r, ops[b].first), hi = std::min(re, ops[b].last);
            if (lo <= hi) col_op(X, ops[b], lo, hi);
            ++b;
        }
    }
    // The last rows, fewer than a tile.
    for (int b = 0; b < n; ++b) {
        const long lo = std::max(r, ops[b].first), hi = std::min(i1, ops[b].last);
        if (lo <= hi) col_op(X, ops[b], lo, hi);
    }
}

// times_upper on rows r0..r1 of V, in tiles of rows from r0.
void times_upper_range(Mat v, long r0, long r1, long N, Mat b) {
    const detail::Isa level = detail::isa();
    const long rows = r1 - r0 + 1;
    Mat w(v.at(r0, 1), v.ld);  // rows r0..r1 as rows 1..rows
    long r = level == detail::Isa::Avx512 ? times_upper_avx512(w, rows, N, b)
             : level == detail::Isa::Avx2 ? times_upper_avx2(w, rows, N, b)
                                          : times_upper_sse2(w, rows, N, b);
    r += r0 - 1;
    for (; r <= r1; ++r)
        for (long j = N; j >= 1; --j) {
            double zz = 0.0;
            for (long k = 1; k <= j; ++k) zz = zz + v(r, k) * b(k, j);
            v(r, j) = zz;
        }
}

}  // namespace

// The batches below split the elements they act on among threads: the
// columns of row_ops, the rows of col_ops and times_upper, in ranges whose
// boundaries fall on the groups and tiles of the one-thread loop, so every
// element meets the same code path and operations as there.

namespace {

// A batch as the elements it may split: the columns (left reflections) or
// the rows (right ones) first..first+count-1, in units of `grain` from the
// first; count 0 when nothing is to be done.
struct Span {
    long first = 1, count = 0, grain = 1;
};

Span span_of(const Batch& t) {
    if (t.n == 0 || t.lo > t.hi) return {};
    if (t.left) {
        // Columns left of the last reflection's first are reached by none:
        // the groups of columns start after them.
        const long js = std::max(t.lo, t.ops[t.n - 1].first);
        if (js > t.hi) return {};
        return {js, t.hi - js + 1, detail::isa() == detail::Isa::Baseline ? 4L : 8L};
    }
    return {t.lo, t.hi - t.lo + 1, tile_rows()};
}

void run_share(const Batch& t, const Span& s, int parts, int p) {
    const auto [lo, hi] = detail::part_range(s.count, parts, p, s.grain);
    if (lo >= hi) return;
    if (t.left)
        row_ops_range(t.X, s.first + lo, s.first + hi - 1, t.ops, t.n);
    else
        col_ops_range(t.X, s.first + lo, s.first + hi - 1, t.ops, t.n);
}

}  // namespace

// The batches split the elements they act on among threads: the columns of
// left reflections, the rows of right ones and of times_upper, in ranges
// whose boundaries fall on the groups and tiles of the one-thread loops, so
// every element meets the same code path and operations as there.

void apply(const Batch* list, int count) {
    Span spans[8];
    if (count > 8) {
        for (int b = 0; b < count; b += 8) apply(list + b, std::min(8, count - b));
        return;
    }
    double work = 0.0;
    for (int b = 0; b < count; ++b) {
        spans[b] = span_of(list[b]);
        work += double(spans[b].count) * double(list[b].n);
    }
    const int parts = detail::parts_for(work, kMinPartWork);
    detail::parallel_parts(parts, [&](int p) {
        for (int b = 0; b < count; ++b)
            if (spans[b].count > 0) run_share(list[b], spans[b], parts, p);
    });
}

void row_ops(Mat X, long j0, long j1, const Op* ops, int n) {
    const Batch t{X, true, j0, j1, ops, n};
    apply(&t, 1);
}

void col_ops(Mat X, long i0, long i1, const Op* ops, int n) {
    const Batch t{X, false, i0, i1, ops, n};
    apply(&t, 1);
}

void times_upper(Mat v, long N, Mat b) {
    if (N < 1) return;
    const int parts = detail::parts_for(double(N) * double(N) * double(N + 1) / 2, kMinPartWork);
    detail::parallel_parts(parts, [&](int p) {
        const auto [lo, hi] = detail::part_range(N, parts, p, tile_rows());
        if (lo < hi) times_upper_range(v, 1 + lo, hi, N, b);
    });
}

}  // namespace orven::qz
