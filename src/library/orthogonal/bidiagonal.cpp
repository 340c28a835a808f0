// SPDX-License-Identifier: BSD-3-Clause
// The reduction loop of F02SWF with its passes over the triangle merged.
//
// Step k of the plain loop makes three passes over the trailing triangle
// T = A(k+1..N, k+1..N): F06FQF generates from row k the right rotations
// R(J) of the column pairs (J, J+1), J = N-1 down to k+1; F06QTF applies
// them (pair after pair, from the right) and generates the left rotations
// L(J) that restore the triangle; then it applies the L(J), each column
// J' from the bottom up (L(J'-1) .. L(k+1)).  Step k+1 needs row k+1 as the
// last pass leaves it.
//
// The last pass of step k finishes the columns from the right, and step
// k+1 consumes row k+1 from the right too: as soon as columns J' and J'+1
// are finished, step k+1 can generate R(J'), apply it to columns J' and
// J'+1 and generate L(J').  So one sweep from right to left does, at each
// column J', the left rotations of step k on column J' and then step k+1's
// work on the pair (J', J'+1).  Every element receives the same operations
// in the same order as in the plain loop; the triangle is read once per
// step instead of twice, and each column is still in the cache when the
// pair rotation comes back to it.  The rotations on Y and the copies into
// Q use the rotations of step k before the sweep overwrites them.
#include "bidiagonal.hpp"

#include <algorithm>

#include "orven/detail/isa.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/rotations.hpp"
#include "orven/detail/target.hpp"

namespace orven::orth {

namespace {

typedef double v4d __attribute__((vector_size(32)));

// x := c*x + s*y, y := c*y - s*x on n pairs (F06QTF's rotation of a column
// pair), a vector of rows at a time.
template <class V>
ORVEN_INLINE void pair_rows(long n, double c, double s, double* x, double* y) {
    constexpr int L = sizeof(V) / sizeof(double);
    long i = 0;
    for (; i + L <= n; i += L) {
        V xv, yv;
        __builtin_memcpy(&xv, x + i, sizeof(V));
        __builtin_memcpy(&yv, y + i, sizeof(V));
        const V nx = c * xv + s * yv;
        const V ny = c * yv - s * xv;
        __builtin_memcpy(x + i, &nx, sizeof(V));
        __builtin_memcpy(y + i, &ny, sizeof(V));
    }
    for (; i < n; ++i) {
        const double t = x[i];
        x[i] = c * t + s * y[i];
        y[i] = c * y[i] - s * t;
    }
}

typedef double v8d __attribute__((vector_size(64)));

ORVEN_TARGET_AVX2 void pair_avx2(long n, double c, double s, double* x, double* y) {
    pair_rows<v4d>(n, c, s, x, y);
}
ORVEN_TARGET_AVX512 void pair_avx512(long n, double c, double s, double* x, double* y) {
    pair_rows<v8d>(n, c, s, x, y);
}

// The left rotations L(J) = (E(J), D(J)), J = top-1 down to lo, on rows
// (J, J+1) of the columns col0..col0+G-1, where column col receives those
// with J <= col-1 (its chain starts at its own bottom).  Each column's
// value at the row just above the current plane is carried in a register;
// the columns are independent chains that the processor overlaps.
template <int G>
ORVEN_INLINE void left_chains(Mat a, long col0, long lo, const double* E, const double* D) {
    double carry[G];
    // Column col0+g starts at J = col0+g-1 with the carried value A(col0+g, col0+g).
    const long top = col0 + G - 1;
    for (int g = 0; g < G; ++g) carry[g] = a(col0 + g, col0 + g);
    for (long J = top - 1; J >= lo; --J) {
        const double c = E[J - 1], s = D[J - 1];
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) {
            if (J > col0 + g - 1) continue;  // above this column's chain start: not yet
            double* colp = a.col(col0 + g);
            const double p = colp[J - 1];
            const double q = carry[g];
            colp[J] = c * q - s * p;
            carry[g] = c * p + s * q;
        }
    }
    for (int g = 0; g < G; ++g) a(lo, col0 + g) = carry[g];
}

// The same for 2L columns (two vectors of L lanes) from col0, their chains
// vectorised once every column has started: rows are taken L at a time as
// L column segments per vector, transposed in registers so that a vector
// holds one row of L columns, rotated row after row with the carried row in
// a register, and transposed back.  Each element receives the operations of
// its own chain in the same order; only the columns share instructions.
// The start of the chains (the triangle at the group's bottom) and the last
// rows of a column that do not fill a tile go one column at a time.
template <class V>
ORVEN_INLINE void transpose_tile(V* x) {
    constexpr int L = sizeof(V) / sizeof(double);
    if constexpr (L == 4) {
        const V t0 = __builtin_shufflevector(x[0], x[1], 0, 4, 2, 6);
        const V t1 = __builtin_shufflevector(x[0], x[1], 1, 5, 3, 7);
        const V t2 = __builtin_shufflevector(x[2], x[3], 0, 4, 2, 6);
        const V t3 = __builtin_shufflevector(x[2], x[3], 1, 5, 3, 7);
        x[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        x[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        x[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        x[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    } else {
        V t[8], u[8];
#pragma GCC unroll 4
        for (int i = 0; i < 8; i += 2) {
            t[i] = __builtin_shufflevector(x[i], x[i + 1], 0, 8, 2, 10, 4, 12, 6, 14);
            t[i + 1] = __builtin_shufflevector(x[i], x[i + 1], 1, 9, 3, 11, 5, 13, 7, 15);
        }
#pragma GCC unroll 2
        for (int i = 0; i < 8; i += 4) {
            u[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[i + 1] = __builtin_shufflevector(t[i + 1], t[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
            u[i + 2] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            u[i + 3] = __builtin_shufflevector(t[i + 1], t[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
        }
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            x[i] = __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
            x[i + 4] = __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
        }
    }
}

template <class V>
ORVEN_INLINE void left_chains_tiles(Mat a, long col0, long lo, const double* E, const double* D) {
    constexpr int L = sizeof(V) / sizeof(double), G = 2 * L;
    // The start of every chain, one column at a time, until all 2L columns
    // have reached row col0 (the carried value of each is then in row col0).
    double carry[G];
    const long top = col0 + G - 1;
    for (int g = 0; g < G; ++g) carry[g] = a(col0 + g, col0 + g);
    for (long J = top - 1; J >= col0 && J >= lo; --J) {
        const double c = E[J - 1], s = D[J - 1];
        for (int g = static_cast<int>(J - col0 + 1); g < G; ++g) {  // the chains that have started
            double* colp = a.col(col0 + g);
            const double p = colp[J - 1], q = carry[g];
            colp[J] = c * q - s * p;
            carry[g] = c * p + s * q;
        }
    }
    if (col0 - 1 < lo) {
        for (int g = 0; g < G; ++g) a(lo, col0 + g) = carry[g];
        return;
    }
    V cv[2];
    __builtin_memcpy(&cv[0], carry, sizeof(V));
    __builtin_memcpy(&cv[1], carry + L, sizeof(V));
    long J = col0 - 1;  // the next plane: rows (J, J+1), row J+1 carried
    for (; J - L + 1 >= lo; J -= L) {
        // Rows J-L+1..J of the 2L columns, then the rotations J..J-L+1.
        V x[2][L];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
#pragma GCC unroll 8
            for (int g = 0; g < L; ++g)
                __builtin_memcpy(&x[h][g], a.at(J - L + 1, col0 + h * L + g), sizeof(V));
            transpose_tile(x[h]);
        }
#pragma GCC unroll 8
        for (int t = L - 1; t >= 0; --t) {
            const double c = E[J - L + t], s = D[J - L + t];  // plane J-L+1+t
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
                const V p = x[h][t], q = cv[h];
                x[h][t] = c * q - s * p;  // row J-L+2+t, final
                cv[h] = c * p + s * q;
            }
        }
        // x[h][t] now holds rows J-L+2..J+1: back to columns, one row down.
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            transpose_tile(x[h]);
#pragma GCC unroll 8
            for (int g = 0; g < L; ++g)
                __builtin_memcpy(a.at(J - L + 2, col0 + h * L + g), &x[h][g], sizeof(V));
        }
    }
    __builtin_memcpy(carry, &cv[0], sizeof(V));
    __builtin_memcpy(carry + L, &cv[1], sizeof(V));
    for (; J >= lo; --J) {
        const double c = E[J - 1], s = D[J - 1];
        for (int g = 0; g < G; ++g) {
            double* colp = a.col(col0 + g);
            const double p = colp[J - 1], q = carry[g];
            colp[J] = c * q - s * p;
            carry[g] = c * p + s * q;
        }
    }
    for (int g = 0; g < G; ++g) a(lo, col0 + g) = carry[g];
}

ORVEN_TARGET_AVX2 void chains_avx2(Mat a, long col0, long lo, const double* E, const double* D) {
    left_chains_tiles<v4d>(a, col0, lo, E, D);
}
ORVEN_TARGET_AVX512 void chains_avx512(Mat a, long col0, long lo, const double* E, const double* D) {
    left_chains_tiles<v8d>(a, col0, lo, E, D);
}

}  // namespace

bool swf_fused(int N, double* A, int LDA, double* D, double* E, int NCOLY, double* Y, int LDY, bool WANTQ,
               double* Q, int LDQ) {
    if (detail::isa() < detail::Isa::Avx2) return false;
    const bool wide = detail::isa() == detail::Isa::Avx512;
    auto chains = wide ? chains_avx512 : chains_avx2;
    auto pair = wide ? pair_avx512 : pair_avx2;
    const long G = wide ? 16 : 8;  // columns per group
    Mat a(A, LDA), q(Q, LDQ);
    Vec d(D), e(E);

    // Step k's work on the pair (J, J+1): generate R(J) from row k, apply it
    // to rows k+1..J, then the diagonal part and L(J).  Both rotations are
    // kept in (E(J), D(J)), the second over the first.
    auto pair_step = [&](long k, long J) {
        F06BAF(a(k, J), a(k, J + 1), e(J), d(J));
        const double c = e(J), s = d(J);
        if (!(c == 1.0 && s == 0.0)) pair(J - k, c, s, a.at(k + 1, J), a.at(k + 1, J + 1));
        const double f0 = s * a(J + 1, J + 1);
        a(J + 1, J + 1) = c * a(J + 1, J + 1);
        double f = f0;
        F06BAF(a(J, J), f, e(J), d(J));
    };

    for (long J = N - 1; J >= 2; --J) pair_step(1, J);  // step 1 before the first sweep
    for (long k = 1; k <= N - 2; ++k) {
        const int nr = static_cast<int>(N - k - 1);
        if (NCOLY > 0) F06QXF('L', 'V', 'B', N - k, NCOLY, 1, N - k, e.at(k + 1), d.at(k + 1), Y + k, LDY);
        if (WANTQ) {
            F06EFF(nr, e.at(k + 1), 1, q.at(k, k + 2), LDQ);
            F06EFF(nr, d.at(k + 1), 1, q.at(k + 2, k), 1);
        }
        // Sweep: left rotations of step k on column J', then step k+1 on
        // the pair (J', J'+1).  The columns go in groups from the right
        // (2L of them, L lanes per vector); a group's pairs follow its
        // left rotations.
        const bool next = k + 1 <= N - 2;
        long J = N;
        for (; J - (G - 1) >= k + 2; J -= G) {
            chains(a, J - (G - 1), k + 1, E, D);
            if (next)
                for (long Jp = J; Jp >= J - (G - 1); --Jp)
                    if (Jp <= N - 1) pair_step(k + 1, Jp);
        }
        for (; J >= k + 2; --J) {
            left_chains<1>(a, J, k + 1, E, D);
            if (next && J <= N - 1) pair_step(k + 1, J);
        }
    }
    return true;
}

}  // namespace orven::orth
