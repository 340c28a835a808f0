// SPDX-License-Identifier: BSD-3-Clause
// Level-2 matrix-vector kernels: general and symmetric products, triangular
// solves, rank-1 and rank-2 updates, real and complex.
//
// Every kernel checks its arguments first, in a fixed order, and reports the
// first illegal one through F06AAZ; then it takes its quick returns, then it
// works.  The order of every sum is that of the column-oriented reference
// loops written out in each routine's comment (ref/plain_loops.hpp); the
// vector forms that dispatch.cpp chooses keep it, and only spread
// independent sums over registers.
#include <algorithm>

#include "orven/detail/level2_fast.hpp"
#include "orven/detail/option.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/kernels.hpp"
#include "ref/plain_loops.hpp"

namespace orven {

using std::max;

namespace {

// Argument checks shared by the real and complex twins, in the order made;
// each returns the number of the first illegal argument, or 0.
int gemv_check(char TRANS, int M, int N, int LDA, int INCX, int INCY) {
    if (!detail::option_in(TRANS, "NTC")) return 1;
    if (M < 0) return 2;
    if (N < 0) return 3;
    if (LDA < max(1, M)) return 6;
    if (INCX == 0) return 8;
    if (INCY == 0) return 11;
    return 0;
}

int trsv_check(char UPLO, char TRANS, char DIAG, int N, int LDA, int INCX) {
    if (!detail::option_in(UPLO, "UL")) return 1;
    if (!detail::option_in(TRANS, "NTC")) return 2;
    if (!detail::option_in(DIAG, "UN")) return 3;
    if (N < 0) return 4;
    if (LDA < max(1, N)) return 6;
    if (INCX == 0) return 8;
    return 0;
}

int ger_check(int M, int N, int INCX, int INCY, int LDA) {
    if (M < 0) return 1;
    if (N < 0) return 2;
    if (INCX == 0) return 5;
    if (INCY == 0) return 7;
    if (LDA < max(1, M)) return 9;
    return 0;
}

}  // namespace

// y := ALPHA*op(A)*x + BETA*y with A m by n; op(A) = A for TRANS = "N",
// A' for "T" or "C".  After y := BETA*y, op = A adds (ALPHA*x(j))*A(:,j) for
// j = 1..n, skipping x(j) = 0; op = A' adds ALPHA*(sum over i = 1..m of
// A(i,j)*x(i)) to y(j).  Quick return for M = 0, N = 0 or (ALPHA = 0 and
// BETA = 1).  Illegal arguments: 1 TRANS, 2 M, 3 N, 6 LDA, 8 INCX, 11 INCY.
void F06PAF(char TRANS, int M, int N, double ALPHA, const double* A, int LDA, const double* X, int INCX,
            double BETA, double* Y, int INCY) {
    if (int info = gemv_check(TRANS, M, N, LDA, INCX, INCY)) F06AAZ("F06PAF/DGEMV ", info);

    if (M == 0 || N == 0 || (ALPHA == 0.0 && BETA == 1.0)) return;
    const bool notrans = detail::option_letter(TRANS) == 'N';
    const int lenx = notrans ? N : M;
    const int leny = notrans ? M : N;
    const Vec y = vec(Y, leny, INCY);
    kern::scale_y(leny, BETA, y);
    if (ALPHA == 0.0) return;
    const CVec x = vec(X, lenx, INCX);
    if (notrans)
        kern::gemv_n(M, N, ALPHA, A, LDA, x.p, INCX, y.p, INCY);
    else
        kern::gemv_t(M, N, ALPHA, A, LDA, x.p, INCX, y.p, INCY);
}

// y := ALPHA*A*x + BETA*y, A symmetric n by n held in its UPLO triangle.
// After y := BETA*y, one pass over the stored triangle, column by column:
// t1 = ALPHA*x(j), t2 = 0; "U": for i < j, y(i) += t1*A(i,j) and
// t2 += A(i,j)*x(i), then y(j) := (y(j) + t1*A(j,j)) + ALPHA*t2; "L": y(j) +=
// t1*A(j,j), for i > j the same two updates, then y(j) += ALPHA*t2.
// Illegal arguments: 1 UPLO, 2 N, 5 LDA, 7 INCX, 10 INCY.
void F06PCF(char UPLO, int N, double ALPHA, const double* A, int LDA, const double* X, int INCX, double BETA,
            double* Y, int INCY) {
    int info = 0;
    if (!detail::option_in(UPLO, "UL"))
        info = 1;
    else if (N < 0)
        info = 2;
    else if (LDA < max(1, N))
        info = 5;
    else if (INCX == 0)
        info = 7;
    else if (INCY == 0)
        info = 10;
    if (info != 0) F06AAZ("F06PCF/DSYMV ", info);

    if (N == 0 || (ALPHA == 0.0 && BETA == 1.0)) return;
    const Vec y = vec(Y, N, INCY);
    kern::scale_y(N, BETA, y);
    if (ALPHA == 0.0) return;
    kern::symv(detail::option_letter(UPLO) == 'U', N, ALPHA, A, LDA, vec(X, N, INCX).p, INCX, y.p, INCY);
}

// x := op(A)^-1 * x, A triangular n by n held in its UPLO triangle, with a
// unit diagonal (not read) for DIAG = "U".  op = A: column substitution,
// backward for "U" and forward for "L", a column skipped when the current
// x(j) is exactly zero, x(j) divided by A(j,j) first for DIAG = "N".
// op = A': x(j) := (x(j) - sum A(i,j)*x(i)) / A(j,j), forward for "U" (sum
// over i = 1..j-1 upwards), backward for "L" (i = n..j+1 downwards).  A zero
// diagonal is not tested for.  Illegal arguments: 1 UPLO, 2 TRANS, 3 DIAG,
// 4 N, 6 LDA, 8 INCX.
void F06PJF(char UPLO, char TRANS, char DIAG, int N, const double* A, int LDA, double* X, int INCX) {
    if (int info = trsv_check(UPLO, TRANS, DIAG, N, LDA, INCX)) F06AAZ("F06PJF/DTRSV ", info);

    if (N == 0) return;
    kern::trsv(detail::option_letter(UPLO) == 'U', detail::option_letter(TRANS) == 'N',
               detail::option_letter(DIAG) == 'N', N, A, LDA, vec(X, N, INCX).p, INCX);
}

// A := ALPHA*x*y' + A: for j = 1..n with y(j) /= 0, A(:,j) += (ALPHA*y(j))*x.
// Quick return for M = 0, N = 0 or ALPHA = 0.  Illegal arguments: 1 M, 2 N,
// 5 INCX, 7 INCY, 9 LDA.
void F06PMF(int M, int N, double ALPHA, const double* X, int INCX, const double* Y, int INCY, double* A,
            int LDA) {
    if (int info = ger_check(M, N, INCX, INCY, LDA)) F06AAZ("F06PMF/DGER  ", info);

    if (M == 0 || N == 0 || ALPHA == 0.0) return;
    kern::ger(M, N, ALPHA, vec(X, M, INCX).p, INCX, vec(Y, N, INCY).p, INCY, A, LDA);
}

// A := ALPHA*x*y' + ALPHA*y*x' + A on the UPLO triangle: for j = 1..n with
// x(j) /= 0 or y(j) /= 0, t1 = ALPHA*y(j), t2 = ALPHA*x(j) and the stored
// part of column j receives A(i,j) + x(i)*t1 + y(i)*t2.  Quick return for
// N = 0 or ALPHA = 0.  Illegal arguments: 1 UPLO, 2 N, 5 INCX, 7 INCY, 9 LDA.
void F06PRF(char UPLO, int N, double ALPHA, const double* X, int INCX, const double* Y, int INCY, double* A,
            int LDA) {
    int info = 0;
    if (!detail::option_in(UPLO, "UL"))
        info = 1;
    else if (N < 0)
        info = 2;
    else if (INCX == 0)
        info = 5;
    else if (INCY == 0)
        info = 7;
    else if (LDA < max(1, N))
        info = 9;
    if (info != 0) F06AAZ("F06PRF/DSYR2 ", info);

    if (N == 0 || ALPHA == 0.0) return;
    kern::syr2(detail::option_letter(UPLO) == 'U', N, ALPHA, vec(X, N, INCX).p, INCX, vec(Y, N, INCY).p, INCY,
               A, LDA);
}

// ---------------------------------------------------------------- complex

// Complex y := ALPHA*op(A)*x + BETA*y, op(A) = A ("N"), A' ("T") or A^H
// ("C").  Same order as F06PAF: after y := BETA*y, "N" adds
// (ALPHA*x(j))*A(:,j) for j = 1..n skipping x(j) = 0; "T"/"C" add ALPHA
// times the dot product of column j (conjugated for "C") with x, summed
// from i = 1.  Illegal arguments as F06PAF.
void F06SAF(char TRANS, int M, int N, Complex ALPHA, const Complex* A, int LDA, const Complex* X, int INCX,
            Complex BETA, Complex* Y, int INCY) {
    if (int info = gemv_check(TRANS, M, N, LDA, INCX, INCY)) F06AAZ("F06SAF/ZGEMV ", info);

    if (M == 0 || N == 0 || (is_zero(ALPHA) && is_one(BETA))) return;
    const char t = detail::option_letter(TRANS);
    const int lenx = t == 'N' ? N : M;
    const int leny = t == 'N' ? M : N;
    const ZVec y = vec(Y, leny, INCY);
    kern::scale_y(leny, BETA, y);
    if (is_zero(ALPHA)) return;
    const CZVec x = vec(X, lenx, INCX);
    if (t == 'N')
        kern::gemv_n(M, N, ALPHA, A, LDA, x.p, INCX, y.p, INCY);
    else
        kern::gemv_t(t == 'C', M, N, ALPHA, A, LDA, x.p, INCX, y.p, INCY);
}

// Complex x := op(A)^-1 * x, A triangular; op = A, A' ("T") or A^H ("C",
// A conjugated).  Same substitution orders as F06PJF; divisions by Smith's
// method.  Illegal arguments as F06PJF.
void F06SJF(char UPLO, char TRANS, char DIAG, int N, const Complex* A, int LDA, Complex* X, int INCX) {
    if (int info = trsv_check(UPLO, TRANS, DIAG, N, LDA, INCX)) F06AAZ("F06SJF/ZTRSV ", info);

    if (N == 0) return;
    kern::trsv(detail::option_letter(UPLO) == 'U', detail::option_letter(TRANS),
               detail::option_letter(DIAG) == 'N', N, A, LDA, vec(X, N, INCX).p, INCX);
}

// Complex A := ALPHA*x*y^H + A: for j = 1..n with y(j) /= 0,
// A(:,j) += x*(ALPHA*conj(y(j))).  Illegal arguments as F06PMF.
void F06SNF(int M, int N, Complex ALPHA, const Complex* X, int INCX, const Complex* Y, int INCY, Complex* A,
            int LDA) {
    if (int info = ger_check(M, N, INCX, INCY, LDA)) F06AAZ("F06SNF/ZGERC ", info);
    if (M == 0 || N == 0 || is_zero(ALPHA)) return;
    kern::ger(true, M, N, ALPHA, vec(X, M, INCX).p, INCX, vec(Y, N, INCY).p, INCY, A, LDA);
}

// Complex A := ALPHA*x*y' + A, no conjugation.  Illegal arguments as F06PMF.
void F06SMF(int M, int N, Complex ALPHA, const Complex* X, int INCX, const Complex* Y, int INCY, Complex* A,
            int LDA) {
    if (int info = ger_check(M, N, INCX, INCY, LDA)) F06AAZ("F06SMF/ZGERU ", info);
    if (M == 0 || N == 0 || is_zero(ALPHA)) return;
    kern::ger(false, M, N, ALPHA, vec(X, M, INCX).p, INCX, vec(Y, N, INCY).p, INCY, A, LDA);
}

}  // namespace orven
