// SPDX-License-Identifier: BSD-3-Clause
// Residuals with double-length rows, several rows per vector: one lane per
// row, each lane doing X03AAY's operations for its row in term order.
#include "orven/detail/residuals.hpp"

#include <cmath>

#include "orven/detail/dd_ops.hpp"
#include "orven/detail/isa.hpp"
#include "orven/dotprod.hpp"
#include "orven/detail/scaling.hpp"
#include "orven/detail/target.hpp"

namespace orven::dd {

namespace {

// ---------------------------------------------------------------- one row

// R(i) of residual_rows for one row, the plain way (A at A(i, 1)).
void row_plain(int N, const double* A, long LDA, const double* X, double b, double& r) {
    double S, s, hi, lo;
    start(-b, 0.0, S, s);
    accumulate(S, s, A, LDA, X, 1, N);
    finish(S, s, hi, lo);
    r = -hi;
}

// R(i) of residual_sym_upper for row i (0-based), the plain way: the column
// above the diagonal, then the row from the diagonal on.
void sym_row_plain(int N, const double* A, long LDA, const double* X, int i, double b, double& r) {
    double S, s, hi, lo;
    start(-b, 0.0, S, s);
    accumulate(S, s, A + long(i) * LDA, 1, X, 1, i);
    finish(S, s, hi, lo);
    start(hi, lo, S, s);
    accumulate(S, s, A + i + long(i) * LDA, LDA, X + i, 1, N - i);
    finish(S, s, hi, lo);
    r = -hi;
}

// ---------------------------------------------------------------- lanes

template <int W>
using VD = typename Lanes<W>::D;

template <int W>
ORVEN_INLINE VD<W> load(const double* p) {
    VD<W> v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template <int W>
ORVEN_INLINE void store(double* p, const VD<W>& v) {
    __builtin_memcpy(p, &v, sizeof v);
}

template <int W>
ORVEN_INLINE VD<W> splat(double x) {
    VD<W> v;
    for (int i = 0; i < W; ++i) v[i] = x;
    return v;
}

// Transposes the W by W block whose rows are v[0..W-1], by W/2 exchanges
// of ever larger sub-blocks between pairs of rows.
template <int W>
ORVEN_INLINE void transpose(VD<W> (&v)[W]) {
    using I = typename Lanes<W>::I;
    auto stage = [&](int b, const I& lo, const I& hi) ORVEN_LAMBDA {
        for (int i = 0; i < W; ++i) {
            if ((i / b) % 2 != 0) continue;
            const VD<W> a = v[i], c = v[i + b];
            v[i] = __builtin_shuffle(a, c, lo);
            v[i + b] = __builtin_shuffle(a, c, hi);
        }
    };
    if constexpr (W == 2) {
        stage(1, I{0, 2}, I{1, 3});
    } else if constexpr (W == 4) {
        stage(1, I{0, 4, 2, 6}, I{1, 5, 3, 7});
        stage(2, I{0, 1, 4, 5}, I{2, 3, 6, 7});
    } else {
        static_assert(W == 8);
        stage(1, I{0, 8, 2, 10, 4, 12, 6, 14}, I{1, 9, 3, 11, 5, 13, 7, 15});
        stage(2, I{0, 1, 8, 9, 4, 5, 12, 13}, I{2, 3, 10, 11, 6, 7, 14, 15});
        stage(4, I{0, 1, 2, 3, 8, 9, 10, 11}, I{4, 5, 6, 7, 12, 13, 14, 15});
    }
}

// The rows of a group read a short piece of each column in turn, a stride
// apart that the processor does not follow: the pieces some columns ahead
// are fetched while this one is used.
constexpr long kAhead = 8;

template <int ROWS>
ORVEN_INLINE void prefetch_ahead(const double* col, long LDA) {
    const double* p = col + kAhead * LDA;
#pragma GCC unroll 8
    for (int i = 0; i < ROWS; i += 8) __builtin_prefetch(p + i);
    if constexpr (ROWS % 8 != 0) __builtin_prefetch(p + ROWS - 1);
}

// G vectors of W lanes: rows j0..j0+G*W-1 (0-based), lane state (S, s).
template <int W, int G>
struct Group {
    VD<W> S[G], s[G];

    ORVEN_INLINE void begin(const double* B) {
        const VD<W> zero = splat<W>(0.0);
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) start(-load<W>(B + g * W), zero, S[g], s[g]);
    }

    // Adds x[g]*y to the state of every vector g; y is shared by all lanes.
    ORVEN_INLINE void add(const VD<W> (&x)[G], double y) {
        double hy, ty;
        split(y, hy, ty);
        const VD<W> vy = splat<W>(y), vhy = splat<W>(hy), vty = splat<W>(ty);
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) {
            VD<W> hx, tx;
            split(x[g], hx, tx);
            add_product(S[g], s[g], x[g], hx, tx, vy, vhy, vty);
        }
    }

    // R := -DHI for every lane.
    ORVEN_INLINE void end(double* R) const {
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) {
            VD<W> hi, lo;
            finish(S[g], s[g], hi, lo);
            store<W>(R + g * W, -hi);
        }
    }
};

// Rows j0..j0+G*W-1 of residual_rows (A, B, R at row j0).
template <int W, int G>
ORVEN_INLINE void rows_group(int N, const double* A, long LDA, const double* X, const double* B, double* R) {
    Group<W, G> st;
    st.begin(B);
    for (long k = 0; k < N; ++k) {
        const double* col = A + k * LDA;
        prefetch_ahead<W * G>(col, LDA);
        VD<W> x[G];
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) x[g] = load<W>(col + g * W);
        st.add(x, X[k]);
    }
    st.end(R);
}

// Lane index r in lane r.
template <int W>
ORVEN_INLINE typename Lanes<W>::I lane_index() {
    typename Lanes<W>::I v;
    for (int i = 0; i < W; ++i) v[i] = i;
    return v;
}

// a in the lanes where mask is set (all ones), b elsewhere.
template <int W>
ORVEN_INLINE VD<W> choose(const typename Lanes<W>::I& mask, const VD<W>& a, const VD<W>& b) {
    using I = typename Lanes<W>::I;
    return (VD<W>)((mask & (I)a) | (~mask & (I)b));
}

// Rows j0..j0+G*W-1 of residual_sym_upper.  Lane r of vector g is row
// i = j0 + g*W + r, whose terms are A(k, i) for k < i (column i above the
// diagonal) and A(i, k) for k >= i (row i), with the renormalisation
// between the two X03AAF calls at k = i.  Columns k < j0 reach every lane
// above its diagonal: blocks of W such elements are loaded down the columns
// i and transposed.  Columns k > j0 + G*W - 1 are past every lane's
// diagonal: their elements lie in one column.  In the W by W diagonal block
// of a vector, lane r takes its element from the transposed block while
// k < i and from the column once k >= i, and renormalises just before its
// first element from the column.
template <int W, int G>
ORVEN_INLINE void sym_group(int N, const double* A, long LDA, const double* X, int j0, const double* B,
                            double* R) {
    using I = typename Lanes<W>::I;
    Group<W, G> st;
    st.begin(B + j0);
    // W by W block of the columns of vector g's rows, rows k0..k0+W-1,
    // transposed: t[m] holds A(k0+m, i) across the lanes.
    auto column_block = [&](int g, long k0, VD<W>(&t)[W]) ORVEN_LAMBDA {
#pragma GCC unroll 8
        for (int r = 0; r < W; ++r) t[r] = load<W>(A + k0 + (j0 + g * W + r) * LDA);
        transpose<W>(t);
    };
    VD<W> tb[G][W];
    long k0 = 0;
    for (; k0 + W <= j0; k0 += W) {
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) column_block(g, k0, tb[g]);
        for (int m = 0; m < W; ++m) {
            VD<W> x[G];
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g) x[g] = tb[g][m];
            st.add(x, X[k0 + m]);
        }
    }
    for (long k = k0; k < j0; ++k) {  // fewer than W columns left (j0 not a multiple of W)
        VD<W> x[G];
        for (int g = 0; g < G; ++g)
            for (int r = 0; r < W; ++r) x[g][r] = A[k + (j0 + g * W + r) * LDA];
        st.add(x, X[k]);
    }
    const I lane = lane_index<W>();
    for (int b = 0; b < G; ++b) {
        k0 = j0 + b * W;
        // Vectors g > b are still in their columns, g < b already in their
        // rows; vector b crosses its diagonal here.
        for (int g = b + 1; g < G; ++g) column_block(g, k0, tb[g]);
        column_block(b, k0, tb[b]);  // the part above the diagonal is used
        for (int m = 0; m < W; ++m) {
            const double y = X[k0 + m];
            double hy, ty;
            split(y, hy, ty);
            const VD<W> vy = splat<W>(y), vhy = splat<W>(hy), vty = splat<W>(ty);
            {
                VD<W> hi, lo, S, s;
                finish(st.S[b], st.s[b], hi, lo);
                start(hi, lo, S, s);
                const I here = lane == m;
                st.S[b] = choose<W>(here, S, st.S[b]);
                st.s[b] = choose<W>(here, s, st.s[b]);
            }
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g) {
                VD<W> x = tb[g][m];
                if (g <= b) {
                    const VD<W> down = load<W>(A + j0 + g * W + (k0 + m) * LDA);
                    x = g < b ? down : choose<W>(lane > m, x, down);
                }
                VD<W> hx, tx;
                split(x, hx, tx);
                add_product(st.S[g], st.s[g], x, hx, tx, vy, vhy, vty);
            }
        }
    }
    for (long k = j0 + G * W; k < N; ++k) {
        const double* col = A + j0 + k * LDA;
        prefetch_ahead<W * G>(col, LDA);
        VD<W> x[G];
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) x[g] = load<W>(col + g * W);
        st.add(x, X[k]);
    }
    st.end(R + j0);
}

// Rows whose result is not finite are done again the plain way: a factor
// that the plain split cannot take (it overflows) is then split after
// scaling, and every other row gives the same bits either way.
template <class RowFn>
void redo_nonfinite(int j0, int count, double* R, RowFn row) {
    for (int i = j0; i < j0 + count; ++i)
        if (!std::isfinite(R[i])) row(i);
}

// The rows in groups of G vectors, then of one vector; the last rows, fewer
// than W, with one vector ending at the last row (the rows it shares with
// the group before come out the same again).  Fewer than W rows in all are
// done one by one.
template <int W, int G, class GroupFn, class OneFn, class RowFn>
ORVEN_INLINE void by_groups(int M, GroupFn group, OneFn one, RowFn plain, double* R) {
    int i = 0;
    for (; i + G * W <= M; i += G * W) {
        group(i);
        redo_nonfinite(i, G * W, R, plain);
    }
    for (; i + W <= M; i += W) {
        one(i);
        redo_nonfinite(i, W, R, plain);
    }
    if (i < M && M >= W) {
        one(M - W);
        redo_nonfinite(M - W, W, R, plain);
    } else {
        for (; i < M; ++i) plain(i);
    }
}

template <int W, int G>
ORVEN_INLINE void rows_lanes(int M, int N, const double* A, long LDA, const double* X, const double* B,
                             double* R) {
    by_groups<W, G>(
        M, [&](int i) ORVEN_LAMBDA { rows_group<W, G>(N, A + i, LDA, X, B + i, R + i); },
        [&](int i) ORVEN_LAMBDA { rows_group<W, 1>(N, A + i, LDA, X, B + i, R + i); },
        [&](int i) { row_plain(N, A + i, LDA, X, B[i], R[i]); }, R);
}

template <int W, int G>
ORVEN_INLINE void sym_lanes(int N, const double* A, long LDA, const double* X, const double* B, double* R) {
    by_groups<W, G>(
        N, [&](int i) ORVEN_LAMBDA { sym_group<W, G>(N, A, LDA, X, i, B, R); },
        [&](int i) ORVEN_LAMBDA { sym_group<W, 1>(N, A, LDA, X, i, B, R); },
        [&](int i) { sym_row_plain(N, A, LDA, X, i, B[i], R[i]); }, R);
}

// ---------------------------------------------------------------- paths

constexpr int kGroups = 4;  // vectors in flight: hides the latency of each lane's chain

ORVEN_TARGET_AVX512 void rows_w8(int M, int N, const double* A, long LDA, const double* X, const double* B,
                                 double* R) {
    rows_lanes<8, kGroups>(M, N, A, LDA, X, B, R);
}
ORVEN_TARGET_AVX2 void rows_w4(int M, int N, const double* A, long LDA, const double* X, const double* B,
                               double* R) {
    rows_lanes<4, kGroups>(M, N, A, LDA, X, B, R);
}
void rows_w2(int M, int N, const double* A, long LDA, const double* X, const double* B, double* R) {
    rows_lanes<2, kGroups>(M, N, A, LDA, X, B, R);
}

ORVEN_TARGET_AVX512 void sym_w8(int N, const double* A, long LDA, const double* X, const double* B,
                                double* R) {
    sym_lanes<8, kGroups>(N, A, LDA, X, B, R);
}
ORVEN_TARGET_AVX2 void sym_w4(int N, const double* A, long LDA, const double* X, const double* B, double* R) {
    sym_lanes<4, kGroups>(N, A, LDA, X, B, R);
}
void sym_w2(int N, const double* A, long LDA, const double* X, const double* B, double* R) {
    sym_lanes<2, kGroups>(N, A, LDA, X, B, R);
}

}  // namespace

void residual_rows(int M, int N, const double* A, long LDA, const double* X, const double* B, double* R) {
    switch (detail::isa()) {
        case detail::Isa::Avx512:
            rows_w8(M, N, A, LDA, X, B, R);
            break;
        case detail::Isa::Avx2:
            rows_w4(M, N, A, LDA, X, B, R);
            break;
        default:
            rows_w2(M, N, A, LDA, X, B, R);
    }
}

void residual_sym_upper(int N, const double* A, long LDA, const double* X, const double* B, double* R) {
    switch (detail::isa()) {
        case detail::Isa::Avx512:
            sym_w8(N, A, LDA, X, B, R);
            break;
        case detail::Isa::Avx2:
            sym_w4(N, A, LDA, X, B, R);
            break;
        default:
            sym_w2(N, A, LDA, X, B, R);
    }
}

void residual_rows_scaled(int M, int N, const double* A, long LDA, int EA, const double* X, const double* B,
                          int EB, double* R) {
    using scaling::times_pow2;
    for (long j = 0; j < M; ++j) {
        double S, s, hi, lo;
        start(-times_pow2(B[j], EB), 0.0, S, s);
        for (long k = 0; k < N; ++k) {
            const double x = times_pow2(A[j + k * LDA], EA), y = X[k];
            double hx, tx, hy, ty;
            split_guarded(x, hx, tx);
            split_guarded(y, hy, ty);
            add_product(S, s, x, hx, tx, y, hy, ty);
        }
        finish(S, s, hi, lo);
        R[j] = -hi;
    }
}

}  // namespace orven::dd
