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

#include "isa.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/rotations.hpp"

namespace orven::orth {

namespace {

typedef double v4d __attribute__((vector_size(32)));

// x := c*x + s*y, y := c*y - s*x on n pairs (F06QTF's rotation of a column
// pair), four rows per vector.
__attribute__((target("avx2"))) void pair_avx2(long n, double c, double s, double* x, double* y) {
    long i = 0;
    const v4d cv = {c, c, c, c}, sv = {s, s, s, s};
    for (; i + 4 <= n; i += 4) {
        v4d xv, yv;
        __builtin_memcpy(&xv, x + i, 32);
        __builtin_memcpy(&yv, y + i, 32);
        const v4d nx = cv * xv + sv * yv;
        const v4d ny = cv * yv - sv * xv;
        __builtin_memcpy(x + i, &nx, 32);
        __builtin_memcpy(y + i, &ny, 32);
    }
    for (; i < n; ++i) {
        const double t = x[i];
        x[i] = c * t + s * y[i];
        y[i] = c * y[i] - s * t;
    }
}

// The left rotations L(J) = (E(J), D(J)), J = top-1 down to lo, on rows
// (J, J+1) of the columns col0..col0+G-1, where column col receives those
// with J <= col-1 (its chain starts at its own bottom).  Each column's
// value at the row just above the current plane is carried in a register;
// the columns are independent chains that the processor overlaps.
template <int G>
__attribute__((always_inline)) inline void left_chains(Mat a, long col0, long lo, const double* E,
                                                        const double* D) {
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

}  // namespace

bool swf_fused(int N, double* A, int LDA, double* D, double* E, int NCOLY, double* Y, int LDY,
               bool WANTQ, double* Q, int LDQ) {
    if (isa() < Isa::Avx2) return false;
    Mat a(A, LDA), q(Q, LDQ);
    Vec d(D), e(E);

    // Step k's work on the pair (J, J+1): generate R(J) from row k, apply it
    // to rows k+1..J, then the diagonal part and L(J).  Both rotations are
    // kept in (E(J), D(J)), the second over the first.
    auto pair_step = [&](long k, long J) {
        F06BAF(a(k, J), a(k, J + 1), e(J), d(J));
        const double c = e(J), s = d(J);
        if (!(c == 1.0 && s == 0.0)) pair_avx2(J - k, c, s, a.at(k + 1, J), a.at(k + 1, J + 1));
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
        // the pair (J', J'+1).  The columns go in groups of four from the
        // right; a group's pairs follow its left rotations.
        const bool next = k + 1 <= N - 2;
        long J = N;
        for (; J - 3 >= k + 2; J -= 4) {
            left_chains<4>(a, J - 3, k + 1, E, D);
            if (next)
                for (long Jp = J; Jp >= J - 3; --Jp)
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
