// SPDX-License-Identifier: BSD-3-Clause
// Crout LU factorization with scaled pivoting and its solve, written once
// for real and complex matrices (T = double or Complex): the drivers F07ADG
// and F07ARG, the unblocked steps F07ADH and F07ARH, the row interchanges
// F07ADJ and F07ARJ, the solves F07AEG and F07ASG.
//
// The two forms differ in three points, each written out in Crout<T> below:
// the size of a pivot candidate (the absolute value of a real element, the
// modulus of a complex one, formed without overflow), the contribution of an
// element to its row's squared norm, and the test that ends the elimination
// (a real step needs a candidate of at least 8*eps relative to its row norm;
// a complex step stops only when every candidate is exactly zero).  The
// kernels are the real or complex ones of the same operation.
#pragma once

#include <cmath>

#include "lu_common.hpp"
#include "orven/blocksize.hpp"
#include "orven/complex.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/detail/scalar.hpp"
#include "orven/detail/blocksize.hpp"
#include "orven/detail/kernels.hpp"
#include "orven/detail/lu.hpp"

namespace orven::lu {

template <class T>
struct Crout;

template <>
struct Crout<double> {
    // Routine texts of the illegal-argument reports; the block-size row.
    static constexpr const char* kDriver = "F07ADG       ";
    static constexpr const char* kStep = "F07ADH       ";
    static constexpr const char* kSolve = "F07AEG       ";
    static constexpr const char* kTableName = "F07ADG";
    // Width of the sub-panels in which a panel of the reorganised
    // elimination (crout_by_panels) takes its own steps; the whole panel
    // for real elements, whose rank-1 updates are cheap enough.
    static constexpr int kSubpanel = PANEL;

    static double size(double a) { return std::fabs(a); }
    static double square(double a) { return a * a; }
    // The step fails when its best relative candidate is below 8*eps.
    static bool no_pivot(double best) { return best < 8.0 * X02AJF(); }

    static void swap(int n, double* x, int incx, double* y, int incy) { F06EGF(n, x, incx, y, incy); }
    static void scale(int n, double alpha, double* x, int incx) { F06EDF(n, alpha, x, incx); }
    // A := A - x*y'.
    static void rank1_minus(int m, int n, const double* x, int incx, const double* y, int incy, double* a,
                            int lda) {
        F06PMF(m, n, -1.0, x, incx, y, incy, a, lda);
    }
    // C := C - A*B.
    static void gemm_minus(int m, int n, int k, const double* a, int lda, const double* b, int ldb, double* c,
                           int ldc) {
        F06YAF('N', 'N', m, n, k, -1.0, a, lda, b, ldb, 1.0, c, ldc);
    }
    static void trsm(char uplo, char trans, char diag, int m, int n, const double* a, int lda, double* b,
                     int ldb) {
        F06YJF('L', uplo, trans, diag, m, n, 1.0, a, lda, b, ldb);
    }
};

template <>
struct Crout<Complex> {
    static constexpr const char* kDriver = "F07ARG       ";
    static constexpr const char* kStep = "F07ARH       ";
    static constexpr const char* kSolve = "F07ASG       ";
    static constexpr const char* kTableName = "F07ARG";
    // Complex rank-1 updates cost four times as much: a panel takes its
    // steps in sub-panels, and the rest of the panel receives each
    // sub-panel's steps as one matrix product.
    static constexpr int kSubpanel = 16;

    // The modulus max(|re|, |im|) * sqrt(1 + (min/max)^2).
    static double size(Complex a) { return A02ABF(a.re, a.im); }
    static double square(Complex a) { return a.re * a.re + a.im * a.im; }
    // No relative threshold: the step fails only on exact zeros.
    static bool no_pivot(double best) { return best == 0.0; }

    static void swap(int n, Complex* x, int incx, Complex* y, int incy) { F06GGF(n, x, incx, y, incy); }
    static void scale(int n, Complex alpha, Complex* x, int incx) { F06GDF(n, alpha, x, incx); }
    static void rank1_minus(int m, int n, const Complex* x, int incx, const Complex* y, int incy, Complex* a,
                            int lda) {
        F06SMF(m, n, Complex{-1.0, 0.0}, x, incx, y, incy, a, lda);
    }
    static void gemm_minus(int m, int n, int k, const Complex* a, int lda, const Complex* b, int ldb,
                           Complex* c, int ldc) {
        F06ZAF('N', 'N', m, n, k, Complex{-1.0, 0.0}, a, lda, b, ldb, Complex{1.0, 0.0}, c, ldc);
    }
    static void trsm(char uplo, char trans, char diag, int m, int n, const Complex* a, int lda, Complex* b,
                     int ldb) {
        F06ZJF('L', uplo, trans, diag, m, n, Complex{1.0, 0.0}, a, lda, b, ldb);
    }
};

// Row interchanges (F07ADJ, F07ARJ): rows i and pivot(i) of the N columns
// of A exchanged for i = K1..K2 (INCX > 0, the pivot of step i at position
// K1 + (i - K1)*INCX of RPIV), or undone from K2 down to K1 (INCX < 0); the
// pivots are reals read as their nearest integers.  The columns are taken
// in chunks so that the rows of a chunk stay in cache.
template <class T>
void crout_interchange_chunk(MatView<T> a, int LDA, int c0, int N, int K1, int K2, const double* RPIV,
                             int INCX);

template <class T>
void crout_interchange(int N, T* A, int LDA, int K1, int K2, const double* RPIV, int INCX) {
    if (INCX == 0 || N <= 0 || K1 > K2) return;
    MatView<T> a(A, LDA);
    const int chunks = (N + CHUNK - 1) / CHUNK;
    const int parts = parts_for_swaps(N, K2 - K1 + 1);
    detail::parallel_parts(parts, [&](int p) {
        const auto [q0, q1] = detail::part_range(chunks, parts, p);
        for (long q = q0; q < q1; ++q)
            crout_interchange_chunk(a, LDA, int(1 + q * CHUNK), N, K1, K2, RPIV, INCX);
    });
}

// crout_interchange on the chunk of columns from c0 (chunks are independent).
template <class T>
void crout_interchange_chunk(MatView<T> a, int LDA, int c0, int N, int K1, int K2, const double* RPIV,
                             int INCX) {
    const int nc = imin(CHUNK, N - c0 + 1);
    if (INCX > 0) {
        for (int i = K1; i <= K2; ++i) {
            const int ip = pivot_row(RPIV[(K1 - 1) + long(i - K1) * INCX]);
            if (ip != i) Crout<T>::swap(nc, a.at(i, c0), LDA, a.at(ip, c0), LDA);
        }
    } else {
        long ix = 1 + long(1 - K2) * INCX;
        for (int i = K2; i >= K1; --i, ix += INCX) {
            const int ip = pivot_row(RPIV[ix - 1]);
            if (ip != i) Crout<T>::swap(nc, a.at(i, c0), LDA, a.at(ip, c0), LDA);
        }
    }
}

// Crout steps on the M by N matrix A (M, N >= 1), RPIV(1..M) holding the
// reciprocal norms of the original rows.  Step j picks the first row whose
// element in column j is largest relative to its row norm; the scale factor
// of row j moves to the pivot row's place and RPIV(j) := pivot row.  A best
// candidate that Crout<T>::no_pivot refuses ends the elimination with
// INFO := j.  Otherwise the rows are swapped across the N columns, row j
// right of the diagonal is scaled by the reciprocal of the pivot (U has a
// unit diagonal) and the rank-1 product is subtracted from the trailing
// matrix.
template <class T>
void crout_steps(int M, int N, T* a, int LDA, double* RPIV, int& INFO) {
    using K = Crout<T>;
    MatView<T> A(a, LDA);
    const int mn = imin(M, N);
    for (int j = 1; j <= mn; ++j) {
        const T* col = A.col(j);
        double best = 0.0;
        int p = j;
        for (int i = j; i <= M; ++i) {
            const double v = K::size(col[i - 1]) * RPIV[i - 1];
            if (v > best) {
                best = v;
                p = i;
            }
        }
        RPIV[p - 1] = RPIV[j - 1];
        RPIV[j - 1] = p;
        if (K::no_pivot(best)) {
            INFO = j;
            return;
        }
        if (p != j) K::swap(N, A.at(j, 1), LDA, A.at(p, 1), LDA);
        if (j < N) K::scale(N - j, from_real<T>(1.0) / A(j, j), A.at(j, j + 1), LDA);
        if (j < mn)
            K::rank1_minus(M - j, N - j, A.at(j + 1, j), 1, A.at(j, j + 1), LDA, A.at(j + 1, j + 1), LDA);
    }
}

// The operations of the panel steps k0..k0+count-1 on the nr columns that
// start at column c0, right of the panel whose rows end at row `last`: each
// step scales its row of U by the reciprocal of its pivot and subtracts the
// rank-1 product from the panel rows below it.  The steps are taken in
// blocks of `sub`: within a block one step after the other, then the
// block's contribution to the panel rows below it as one matrix product.
// Every element receives the same operations in the same order as from the
// steps one by one.
template <class T>
void crout_u_rows(MatView<T> A, int k0, int count, int last, int c0, int nr, int sub) {
    using K = Crout<T>;
    const int lda = int(A.ld);
    for (int s = k0; s < k0 + count; s += sub) {
        const int sb = imin(sub, k0 + count - s);
        for (int k = s; k < s + sb; ++k) {
            K::scale(nr, from_real<T>(1.0) / A(k, k), A.at(k, c0), lda);
            const int below = s + sb - 1 - k;  // rows of this block below row k
            if (below > 0)
                K::rank1_minus(below, nr, A.at(k + 1, k), 1, A.at(k, c0), lda, A.at(k + 1, c0), lda);
        }
        if (s + sb <= last)
            K::gemm_minus(last - s - sb + 1, nr, sb, A.at(s + sb, s), lda, A.at(s, c0), lda, A.at(s + sb, c0),
                          lda);
    }
}

// crout_steps carried out panel by panel, with the same result to the last
// bit.  The panel's own steps run on its rows J..M (in sub-panels of
// Crout<T>::kSubpanel columns, in the same way, when the panel is wider);
// then the other columns receive what those steps did to them, in the same
// order per element: the interchanges, the rows of U (crout_u_rows), and the
// contributions to the rows below the panel as one matrix product (which
// adds the products of each element in the order of the steps, as the
// rank-1 updates do).  When a step fails, the steps before it are completed
// in the same way, so the matrix is left as crout_steps leaves it.
template <class T>
void crout_by_panels(int M, int N, T* a, int LDA, double* RPIV, int& INFO, int width) {
    using K = Crout<T>;
    MatView<T> A(a, LDA);
    const int mn = imin(M, N);
    const int sub = imin(width, K::kSubpanel);
    for (int j = 1; j <= mn; j += width) {
        const int jb = imin(mn - j + 1, width);
        int iinfo = 0;
        if (jb > sub)
            crout_by_panels(M - j + 1, jb, A.at(j, j), LDA, RPIV + (j - 1), iinfo, sub);
        else
            crout_steps(M - j + 1, jb, A.at(j, j), LDA, RPIV + (j - 1), iinfo);
        const int done = iinfo > 0 ? iinfo - 1 : jb;  // steps completed
        const int pivots = iinfo > 0 ? iinfo : jb;    // RPIV entries that are pivots
        for (int i = j; i < j + pivots; ++i) RPIV[i - 1] += j - 1;
        if (done > 0) {
            crout_interchange(j - 1, a, LDA, j, j + done - 1, RPIV, 1);
            if (j + jb <= N) {
                const int nr = N - j - jb + 1;
                crout_interchange(nr, A.at(1, j + jb), LDA, j, j + done - 1, RPIV, 1);
                crout_u_rows(A, j, done, j + jb - 1, j + jb, nr, sub);
                if (j + jb <= M)
                    K::gemm_minus(M - j - jb + 1, nr, done, A.at(j + jb, j), LDA, A.at(j, j + jb), LDA,
                                  A.at(j + jb, j + jb), LDA);
            }
        }
        if (iinfo > 0) {
            INFO = iinfo + j - 1;
            return;
        }
    }
}

// The unblocked step (F07ADH, F07ARH): checks, then the Crout steps, in
// panels for a large matrix.
template <class T>
void crout_step(int M, int N, T* A, int LDA, double* RPIV, int& INFO) {
    check_m_n_lda(M, N, LDA, INFO, Crout<T>::kStep);
    if (M == 0 || N == 0) return;
    if (imin(M, N) > Crout<T>::kSubpanel)
        crout_by_panels(M, N, A, LDA, RPIV, INFO, PANEL);
    else
        crout_steps(M, N, A, LDA, RPIV, INFO);
}

// The driver (F07ADG, F07ARG): checks, the reciprocal row norms (a zero row
// ends it with INFO := the row, A untouched), then the unblocked step on
// the whole matrix, or, when the block size stored for the routine is 2 or
// more, the blocked loop: each panel of NB columns by the unblocked step,
// its interchanges applied to the other columns, the block row of U by a
// triangular solve and the trailing matrix by a matrix product.
template <class T>
void crout_factor(int M, int N, T* a, int LDA, double* RPIV, int& INFO) {
    using K = Crout<T>;
    check_m_n_lda(M, N, LDA, INFO, K::kDriver);
    if (M == 0 || N == 0) return;
    MatView<T> A(a, LDA);

    // Squared row norms, accumulated column by column, then their inverse
    // square roots; a row without a positive norm makes the matrix singular.
    for (int i = 0; i < M; ++i) RPIV[i] = 0.0;
    for (int j = 1; j <= N; ++j) {
        const T* col = A.col(j);
        for (int i = 0; i < M; ++i) RPIV[i] += K::square(col[i]);
    }
    for (int i = 1; i <= M; ++i) {
        if (!(RPIV[i - 1] > 0.0)) {
            INFO = i;
            return;
        }
        RPIV[i - 1] = 1.0 / std::sqrt(RPIV[i - 1]);
    }

    int NB = 0;
    F07ZAZ(1, K::kTableName, NB, 0);
    if (NB < 2) {
        crout_step(M, N, a, LDA, RPIV, INFO);
        return;
    }
    const int mn = imin(M, N);
    for (long J = 1; J <= mn; J += NB) {
        const int j = int(J);
        const int jb = int(mn - J + 1 < NB ? mn - J + 1 : NB);
        int iinfo = 0;
        crout_step(M - j + 1, jb, A.at(j, j), LDA, RPIV + (j - 1), iinfo);
        if (iinfo >= 1) {
            INFO = iinfo + j - 1;
            return;
        }
        for (int i = j; i <= imin(M, j + jb - 1); ++i) RPIV[i - 1] += j - 1;
        crout_interchange(j - 1, a, LDA, j, j + jb - 1, RPIV, 1);
        if (j + jb <= N) {
            const int nr = N - j - jb + 1;
            crout_interchange(nr, A.at(1, j + jb), LDA, j, j + jb - 1, RPIV, 1);
            K::trsm('L', 'N', 'N', jb, nr, A.at(j, j), LDA, A.at(j, j + jb), LDA);
            if (j + jb <= M)
                K::gemm_minus(M - j - jb + 1, nr, jb, A.at(j + jb, j), LDA, A.at(j, j + jb), LDA,
                              A.at(j + jb, j + jb), LDA);
        }
    }
}

// The solve (F07AEG, F07ASG): A*X = B ("N"), or with A transposed ("T") or,
// for complex A, conjugate-transposed ("C"; for real A the same as "T"),
// from the factors of the driver.  A pivot that names no row of B (or is
// not a number) is refused as an illegal argument 6, since the interchanges
// would reach outside B.
template <class T>
void crout_solve(char TRANS, int N, int NRHS, const T* A, int LDA, const double* RPIV, T* B, int LDB,
                 int& INFO) {
    using K = Crout<T>;
    const char tr = detail::option_letter(TRANS);
    const bool notran = tr == 'N';
    check_solve(notran || tr == 'T' || tr == 'C', N, NRHS, LDA, LDB, 8, INFO, K::kSolve);
    if (N == 0 || NRHS == 0) return;
    for (int i = 0; i < N; ++i) {
        if (!pivot_in_range(RPIV[i], N)) {
            INFO = -6;
            F06AAZ(K::kSolve, 6);
        }
    }

    if (notran) {
        crout_interchange(NRHS, B, LDB, 1, N, RPIV, 1);
        K::trsm('L', 'N', 'N', N, NRHS, A, LDA, B, LDB);
        K::trsm('U', 'N', 'U', N, NRHS, A, LDA, B, LDB);
    } else {
        K::trsm('U', tr, 'U', N, NRHS, A, LDA, B, LDB);
        K::trsm('L', tr, 'N', N, NRHS, A, LDA, B, LDB);
        crout_interchange(NRHS, B, LDB, 1, N, RPIV, -1);
    }
}

}  // namespace orven::lu
