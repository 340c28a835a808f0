// SPDX-License-Identifier: BSD-3-Clause
// Standard LU factorization with partial pivoting: F07ADF (blocked driver,
// DGETRF), F07ADZ (unblocked step, DGETF2) and F07ADY (row interchanges).
#include "lu_common.hpp"
#include "orven/blocksize.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/scaling.hpp"
#include "orven/detail/blocksize.hpp"
#include "orven/detail/lu.hpp"
#include "orven/detail/parallel.hpp"

namespace orven {

namespace {

using lu::imin;

void swap_chunk(Mat a, int LDA, int c0, int N, int K1, int K2, const int* IPIV, int INCX);

// Column-by-column elimination of the M by N matrix A (M, N >= 1).  Step j
// picks the first row of largest absolute value in column j, swaps it into
// place across the N columns, scales the column below the diagonal by the
// reciprocal of the pivot and subtracts the rank-1 product from the trailing
// matrix.  An exactly zero pivot sets INFO := j (if still 0) and skips the
// swap and the scaling.
void elimination_steps(int M, int N, double* a, int LDA, int* IPIV, int& INFO) {
    Mat A(a, LDA);
    const int mn = imin(M, N);
    for (int j = 1; j <= mn; ++j) {
        const int p = j - 1 + F06JLF(M - j + 1, A.at(j, j), 1);
        IPIV[j - 1] = p;
        if (A(p, j) != 0.0) {
            if (p != j) F06EGF(N, A.at(j, 1), LDA, A.at(p, 1), LDA);
            if (j < M) F06EDF(M - j, 1.0 / A(j, j), A.at(j + 1, j), 1);
        } else if (INFO == 0) {
            INFO = j;
        }
        if (j < mn)
            F06PMF(M - j, N - j, -1.0, A.at(j + 1, j), 1, A.at(j, j + 1), LDA, A.at(j + 1, j + 1), LDA);
    }
}

// Elimination panel by panel: the panel of NB columns is factorized by
// PANEL_LU on its rows J..M, its interchanges are applied to the other
// columns, the block row of U is solved for and the trailing matrix updated
// by one matrix product.  Every element of the trailing matrix receives the
// rank-1 contributions of the panel's steps one by one in step order (the
// triangular solve and the product add them exactly as the rank-1 update
// does), so the result equals that of elimination_steps on the whole matrix.
template <class PanelLU>
void elimination_by_panels(int M, int N, double* a, int LDA, int* IPIV, int& INFO, long NB,
                           PanelLU panel_lu) {
    Mat A(a, LDA);
    const int mn = imin(M, N);
    for (long J = 1; J <= mn; J += NB) {
        const int j = int(J);
        const int jb = int(mn - J + 1 < NB ? mn - J + 1 : NB);
        int iinfo = 0;
        panel_lu(M - j + 1, jb, A.at(j, j), LDA, IPIV + (j - 1), iinfo);
        if (INFO == 0 && iinfo > 0) INFO = iinfo + j - 1;
        for (int i = j; i <= imin(M, j + jb - 1); ++i) IPIV[i - 1] += j - 1;
        F07ADY(j - 1, a, LDA, j, j + jb - 1, IPIV, 1);
        if (j + jb <= N) {
            const int nr = N - j - jb + 1;
            F07ADY(nr, A.at(1, j + jb), LDA, j, j + jb - 1, IPIV, 1);
            F06YJF('L', 'L', 'N', 'U', jb, nr, 1.0, A.at(j, j), LDA, A.at(j, j + jb), LDA);
            if (j + jb <= M)
                F06YAF('N', 'N', M - j - jb + 1, nr, jb, -1.0, A.at(j + jb, j), LDA, A.at(j, j + jb), LDA,
                       1.0, A.at(j + jb, j + jb), LDA);
        }
    }
}

}  // namespace

// F07ADZ (DGETF2): LU factorization P*A = L*U of the M by N matrix A by
// partial pivoting, one column at a time.
//   M, N   order of A (>= 0).
//   A      in: the matrix.  out: L below the diagonal (unit diagonal not
//          stored) and U on and above it.
//   LDA    leading dimension of A (>= max(1, M)).
//   IPIV   out: IPIV(i) = the row exchanged with row i at step i, for
//          i = 1..min(M, N).
//   INFO   out: 0; k > 0 when U(k, k) is exactly zero (first such k; the
//          factorization is complete all the same); -1, -2, -4 for an
//          illegal M, N, LDA (reported through F06AAZ, hard failure).
// A large matrix is eliminated in panels of columns with the same result to
// the last bit (see elimination_by_panels).
void F07ADZ(int M, int N, double* A, int LDA, int* IPIV, int& INFO) {
    lu::check_m_n_lda(M, N, LDA, INFO, "F07ADZ/DGETF2");
    if (M == 0 || N == 0) return;
    if (imin(M, N) > lu::PANEL)
        elimination_by_panels(M, N, A, LDA, IPIV, INFO, lu::PANEL, elimination_steps);
    else
        elimination_steps(M, N, A, LDA, IPIV, INFO);
}

// F07ADF (DGETRF): LU factorization P*A = L*U of the M by N matrix A by
// partial pivoting; blocked in panels of NB columns when the block size NB
// stored under "F07ADF" (F07ZAZ) exceeds 1, otherwise F07ADZ.
//   Arguments and INFO as F07ADZ (illegal arguments reported under
//   "F07ADF/DGETRF").
// A matrix whose largest element lies outside the safe range of scaling.hpp
// (below 2^-969 or above 2^969; in particular one of subnormal numbers,
// whose pivots have no finite reciprocal) is factorized multiplied by a
// power of two that brings it into the range, and U is multiplied back: the
// factors are those of the scaled matrix, the pivots and L the same.  An
// element of U that underflows to zero on the way back is zero: INFO = k
// for the first diagonal one, as for an exactly zero pivot.
void F07ADF(int M, int N, double* A, int LDA, int* IPIV, int& INFO) {
    lu::check_m_n_lda(M, N, LDA, INFO, "F07ADF/DGETRF");
    if (M == 0 || N == 0) return;
    using namespace scaling;
    const int e = exponent(norm(Part::All, M, N, A, LDA), kNormal);
    scale(e, Part::All, M, N, A, LDA);
    int NB = 0;
    F07ZAZ(1, "F07ADF", NB, 0);
    if (NB <= 1)
        F07ADZ(M, N, A, LDA, IPIV, INFO);
    else
        elimination_by_panels(M, N, A, LDA, IPIV, INFO, NB, F07ADZ);
    if (e != 0) {
        scale(-e, Part::Upper, M, N, A, LDA);
        Mat a(A, LDA);
        for (int k = 1; INFO == 0 && k <= imin(M, N); ++k)
            if (a(k, k) == 0.0) INFO = k;
    }
}

// F07ADY: applies the row interchanges of steps K1..K2 to the N columns of
// A: at step i rows i and IPIV(i) are exchanged.  INCX = 1 reads the pivots
// at IPIV(K1..K2); INCX > 1 reads the pivot of step i at IPIV(K1 + (i-K1)*INCX);
// INCX < 0 runs the steps backwards from K2 (pivot positions from
// 1 + (1-K2)*INCX in steps of INCX), which undoes the interchanges; INCX = 0
// does nothing.  Nothing is checked: the pivots must be rows of A.
void F07ADY(int N, double* A, int LDA, int K1, int K2, const int* IPIV, int INCX) {
    if (INCX == 0 || N <= 0 || K1 > K2) return;
    Mat a(A, LDA);
    // Rows are exchanged a chunk of columns at a time: each column sees the
    // same sequence of exchanges, and the chunk stays in cache.  The chunks
    // are independent: many are shared among threads.
    const int chunks = (N + lu::CHUNK - 1) / lu::CHUNK;
    const int parts = lu::parts_for_swaps(N, K2 - K1 + 1);
    detail::parallel_parts(parts, [&](int p) {
        const auto [q0, q1] = detail::part_range(chunks, parts, p);
        for (long q = q0; q < q1; ++q) swap_chunk(a, LDA, int(1 + q * lu::CHUNK), N, K1, K2, IPIV, INCX);
    });
}

namespace {

// F07ADY on the chunk of columns from c0.
void swap_chunk(Mat a, int LDA, int c0, int N, int K1, int K2, const int* IPIV, int INCX) {
    const int nc = imin(lu::CHUNK, N - c0 + 1);
    if (INCX > 0) {
        for (int i = K1; i <= K2; ++i) {
            const int ip = IPIV[(K1 - 1) + long(i - K1) * INCX];
            if (ip != i) F06EGF(nc, a.at(i, c0), LDA, a.at(ip, c0), LDA);
        }
    } else {
        long ix = 1 + long(1 - K2) * INCX;
        for (int i = K2; i >= K1; --i, ix += INCX) {
            const int ip = IPIV[ix - 1];
            if (ip != i) F06EGF(nc, a.at(i, c0), LDA, a.at(ip, c0), LDA);
        }
    }
}

}  // namespace

}  // namespace orven
