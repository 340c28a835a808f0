// Level-2 matrix-vector kernels: general and symmetric products, triangular
// solves, rank-1 and rank-2 updates, real and complex.
//
// Every kernel checks its arguments first, in a fixed order, and reports the
// first illegal one through F06AAZ; then it takes its quick returns, then it
// works.  The order of every sum is that of the column-oriented reference
// loops written out in each routine's comment; the fast paths in
// level2_fast.cpp keep it, and only spread independent sums over registers.
#include "complex_ops.hpp"
#include "kernel_common.hpp"
#include "level2_fast.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"

namespace orven {

using kern::first;
using kern::imax;
using kern::up;

namespace {

bool is_trans(char c) {
    c = up(c);
    return c == 'N' || c == 'T' || c == 'C';
}
bool is_uplo(char c) {
    c = up(c);
    return c == 'U' || c == 'L';
}
bool is_diag(char c) {
    c = up(c);
    return c == 'U' || c == 'N';
}

// Argument checks shared by the real and complex twins, in the order made;
// each returns the number of the first illegal argument, or 0.
int gemv_check(char TRANS, int M, int N, int LDA, int INCX, int INCY) {
    if (!is_trans(TRANS)) return 1;
    if (M < 0) return 2;
    if (N < 0) return 3;
    if (LDA < imax(1, M)) return 6;
    if (INCX == 0) return 8;
    if (INCY == 0) return 11;
    return 0;
}

int trsv_check(char UPLO, char TRANS, char DIAG, int N, int LDA, int INCX) {
    if (!is_uplo(UPLO)) return 1;
    if (!is_trans(TRANS)) return 2;
    if (!is_diag(DIAG)) return 3;
    if (N < 0) return 4;
    if (LDA < imax(1, N)) return 6;
    if (INCX == 0) return 8;
    return 0;
}

int ger_check(int M, int N, int INCX, int INCY, int LDA) {
    if (M < 0) return 1;
    if (N < 0) return 2;
    if (INCX == 0) return 5;
    if (INCY == 0) return 7;
    if (LDA < imax(1, M)) return 9;
    return 0;
}

// y := BETA*y over n elements: BETA = 1 leaves y alone, BETA = 0 stores
// exact zeros without reading y.
void scale_y(int n, double BETA, double* Y, int INCY) {
    if (BETA == 1.0) return;
    Vec y(Y + first(n, INCY), INCY);
    if (BETA == 0.0) {
        for (int i = 1; i <= n; ++i) y(i) = 0.0;
    } else {
        for (int i = 1; i <= n; ++i) y(i) = BETA * y(i);
    }
}

}  // namespace

// y := ALPHA*op(A)*x + BETA*y with A m by n; op(A) = A for TRANS = "N",
// A' for "T" or "C".  After y := BETA*y, op = A adds (ALPHA*x(j))*A(:,j) for
// j = 1..n, skipping x(j) = 0; op = A' adds ALPHA*(sum over i = 1..m of
// A(i,j)*x(i)) to y(j).  Quick return for M = 0, N = 0 or (ALPHA = 0 and
// BETA = 1).  Illegal arguments: 1 TRANS, 2 M, 3 N, 6 LDA, 8 INCX, 11 INCY.
void F06PAF(char TRANS, int M, int N, double ALPHA, const double* A, int LDA, const double* X,
            int INCX, double BETA, double* Y, int INCY) {
    if (int info = gemv_check(TRANS, M, N, LDA, INCX, INCY)) F06AAZ("F06PAF/DGEMV ", info);

    if (M == 0 || N == 0 || (ALPHA == 0.0 && BETA == 1.0)) return;
    const bool notrans = up(TRANS) == 'N';
    const int lenx = notrans ? N : M;
    const int leny = notrans ? M : N;
    scale_y(leny, BETA, Y, INCY);
    if (ALPHA == 0.0) return;
    const double* x = X + first(lenx, INCX);
    double* y = Y + first(leny, INCY);
    if (notrans)
        kern::gemv_n(M, N, ALPHA, A, LDA, x, INCX, y, INCY);
    else
        kern::gemv_t(M, N, ALPHA, A, LDA, x, INCX, y, INCY);
}

// y := ALPHA*A*x + BETA*y, A symmetric n by n held in its UPLO triangle.
// After y := BETA*y, one pass over the stored triangle, column by column:
// t1 = ALPHA*x(j), t2 = 0; "U": for i < j, y(i) += t1*A(i,j) and
// t2 += A(i,j)*x(i), then y(j) := (y(j) + t1*A(j,j)) + ALPHA*t2; "L": y(j) +=
// t1*A(j,j), for i > j the same two updates, then y(j) += ALPHA*t2.
// Illegal arguments: 1 UPLO, 2 N, 5 LDA, 7 INCX, 10 INCY.
void F06PCF(char UPLO, int N, double ALPHA, const double* A, int LDA, const double* X, int INCX,
            double BETA, double* Y, int INCY) {
    int info = 0;
    if (!is_uplo(UPLO)) info = 1;
    else if (N < 0) info = 2;
    else if (LDA < imax(1, N)) info = 5;
    else if (INCX == 0) info = 7;
    else if (INCY == 0) info = 10;
    if (info != 0) F06AAZ("F06PCF/DSYMV ", info);

    if (N == 0 || (ALPHA == 0.0 && BETA == 1.0)) return;
    scale_y(N, BETA, Y, INCY);
    if (ALPHA == 0.0) return;
    kern::symv(up(UPLO) == 'U', N, ALPHA, A, LDA, X + first(N, INCX), INCX, Y + first(N, INCY),
               INCY);
}

// x := op(A)^-1 * x, A triangular n by n held in its UPLO triangle, with a
// unit diagonal (not read) for DIAG = "U".  op = A: column substitution,
// backward for "U" and forward for "L", a column skipped when the current
// x(j) is exactly zero, x(j) divided by A(j,j) first for DIAG = "N".
// op = A': x(j) := (x(j) - sum A(i,j)*x(i)) / A(j,j), forward for "U" (sum
// over i = 1..j-1 upwards), backward for "L" (i = n..j+1 downwards).  A zero
// diagonal is not tested for.  Illegal arguments: 1 UPLO, 2 TRANS, 3 DIAG,
// 4 N, 6 LDA, 8 INCX.
void F06PJF(char UPLO, char TRANS, char DIAG, int N, const double* A, int LDA, double* X,
            int INCX) {
    if (int info = trsv_check(UPLO, TRANS, DIAG, N, LDA, INCX)) F06AAZ("F06PJF/DTRSV ", info);

    if (N == 0) return;
    kern::trsv(up(UPLO) == 'U', up(TRANS) == 'N', up(DIAG) == 'N', N, A, LDA, X + first(N, INCX),
               INCX);
}

// A := ALPHA*x*y' + A: for j = 1..n with y(j) /= 0, A(:,j) += (ALPHA*y(j))*x.
// Quick return for M = 0, N = 0 or ALPHA = 0.  Illegal arguments: 1 M, 2 N,
// 5 INCX, 7 INCY, 9 LDA.
void F06PMF(int M, int N, double ALPHA, const double* X, int INCX, const double* Y, int INCY,
            double* A, int LDA) {
    if (int info = ger_check(M, N, INCX, INCY, LDA)) F06AAZ("F06PMF/DGER  ", info);

    if (M == 0 || N == 0 || ALPHA == 0.0) return;
    kern::ger(M, N, ALPHA, X + first(M, INCX), INCX, Y + first(N, INCY), INCY, A, LDA);
}

// A := ALPHA*x*y' + ALPHA*y*x' + A on the UPLO triangle: for j = 1..n with
// x(j) /= 0 or y(j) /= 0, t1 = ALPHA*y(j), t2 = ALPHA*x(j) and the stored
// part of column j receives A(i,j) + x(i)*t1 + y(i)*t2.  Quick return for
// N = 0 or ALPHA = 0.  Illegal arguments: 1 UPLO, 2 N, 5 INCX, 7 INCY, 9 LDA.
void F06PRF(char UPLO, int N, double ALPHA, const double* X, int INCX, const double* Y, int INCY,
            double* A, int LDA) {
    int info = 0;
    if (!is_uplo(UPLO)) info = 1;
    else if (N < 0) info = 2;
    else if (INCX == 0) info = 5;
    else if (INCY == 0) info = 7;
    else if (LDA < imax(1, N)) info = 9;
    if (info != 0) F06AAZ("F06PRF/DSYR2 ", info);

    if (N == 0 || ALPHA == 0.0) return;
    kern::syr2(up(UPLO) == 'U', N, ALPHA, X + first(N, INCX), INCX, Y + first(N, INCY), INCY, A,
               LDA);
}

// ---------------------------------------------------------------- complex

using kern::cadd;
using kern::cdiv;
using kern::cload;
using kern::cmul;
using kern::cplx;
using kern::cstore;
using kern::csub;

// Complex y := ALPHA*op(A)*x + BETA*y, op(A) = A ("N"), A' ("T") or A^H
// ("C").  Same order as F06PAF: after y := BETA*y, "N" adds
// (ALPHA*x(j))*A(:,j) for j = 1..n skipping x(j) = 0; "T"/"C" add ALPHA
// times the dot product of column j (conjugated for "C") with x, summed
// from i = 1.  Illegal arguments as F06PAF.
void F06SAF(char TRANS, int M, int N, std::complex<double> ALPHA, const double* A, int LDA,
            const double* X, int INCX, std::complex<double> BETA, double* Y, int INCY) {
    if (int info = gemv_check(TRANS, M, N, LDA, INCX, INCY)) F06AAZ("F06SAF/ZGEMV ", info);

    const cplx alpha{ALPHA.real(), ALPHA.imag()}, beta{BETA.real(), BETA.imag()};
    if (M == 0 || N == 0 || (kern::is_zero(alpha) && kern::is_one(beta))) return;
    const char t = up(TRANS);
    const int lenx = t == 'N' ? N : M;
    const int leny = t == 'N' ? M : N;
    const double* x = X + 2 * first(lenx, INCX);
    double* y = Y + 2 * first(leny, INCY);
    const long ix = 2L * INCX, iy = 2L * INCY, ld = 2L * LDA;
    if (!kern::is_one(beta)) {
        for (int i = 0; i < leny; ++i) {
            double* p = y + i * iy;
            cstore(p, kern::is_zero(beta) ? cplx{0.0, 0.0} : cmul(beta, cload(p)));
        }
    }
    if (kern::is_zero(alpha)) return;
    if (t == 'N') {
        for (int j = 0; j < N; ++j) {
            const cplx xj = cload(x + j * ix);
            if (kern::is_zero(xj)) continue;
            const cplx temp = cmul(alpha, xj);
            const double* a = A + j * ld;
            for (int i = 0; i < M; ++i)
                cstore(y + i * iy, cadd(cload(y + i * iy), cmul(temp, cload(a + 2L * i))));
        }
    } else {
        const bool cj = t == 'C';
        for (int j = 0; j < N; ++j) {
            const double* a = A + j * ld;
            cplx temp{0.0, 0.0};
            for (int i = 0; i < M; ++i) {
                cplx aij = cload(a + 2L * i);
                if (cj) aij = kern::conj(aij);
                temp = cadd(temp, cmul(aij, cload(x + i * ix)));
            }
            cstore(y + j * iy, cadd(cload(y + j * iy), cmul(alpha, temp)));
        }
    }
}

// Complex x := op(A)^-1 * x, A triangular; op = A, A' ("T") or A^H ("C",
// A conjugated).  Same substitution orders as F06PJF; divisions by Smith's
// method.  Illegal arguments as F06PJF.
void F06SJF(char UPLO, char TRANS, char DIAG, int N, const double* A, int LDA, double* X,
            int INCX) {
    if (int info = trsv_check(UPLO, TRANS, DIAG, N, LDA, INCX)) F06AAZ("F06SJF/ZTRSV ", info);

    if (N == 0) return;
    const bool upper = up(UPLO) == 'U', nounit = up(DIAG) == 'N';
    const char t = up(TRANS);
    double* x = X + 2 * first(N, INCX);
    const long ix = 2L * INCX, ld = 2L * LDA;
    auto a = [&](int i, int j) {  // 0-based element, conjugated for "C"
        cplx v = cload(A + 2L * i + j * ld);
        return t == 'C' ? kern::conj(v) : v;
    };
    auto xe = [&](int i) { return x + i * ix; };
    if (t == 'N') {
        if (upper) {
            for (int j = N - 1; j >= 0; --j) {
                cplx xj = cload(xe(j));
                if (kern::is_zero(xj)) continue;
                if (nounit) cstore(xe(j), xj = cdiv(xj, a(j, j)));
                for (int i = j - 1; i >= 0; --i) cstore(xe(i), csub(cload(xe(i)), cmul(xj, a(i, j))));
            }
        } else {
            for (int j = 0; j < N; ++j) {
                cplx xj = cload(xe(j));
                if (kern::is_zero(xj)) continue;
                if (nounit) cstore(xe(j), xj = cdiv(xj, a(j, j)));
                for (int i = j + 1; i < N; ++i) cstore(xe(i), csub(cload(xe(i)), cmul(xj, a(i, j))));
            }
        }
    } else {
        if (upper) {
            for (int j = 0; j < N; ++j) {
                cplx temp = cload(xe(j));
                for (int i = 0; i < j; ++i) temp = csub(temp, cmul(a(i, j), cload(xe(i))));
                if (nounit) temp = cdiv(temp, a(j, j));
                cstore(xe(j), temp);
            }
        } else {
            for (int j = N - 1; j >= 0; --j) {
                cplx temp = cload(xe(j));
                for (int i = N - 1; i > j; --i) temp = csub(temp, cmul(a(i, j), cload(xe(i))));
                if (nounit) temp = cdiv(temp, a(j, j));
                cstore(xe(j), temp);
            }
        }
    }
}

namespace {

// Complex rank-1 update shared by F06SNF (y conjugated) and F06SMF.
void complex_rank1(bool conjugate, int M, int N, cplx alpha, const double* X, int INCX,
                   const double* Y, int INCY, double* A, int LDA) {
    const double* x = X + 2 * first(M, INCX);
    const double* y = Y + 2 * first(N, INCY);
    const long ix = 2L * INCX, iy = 2L * INCY, ld = 2L * LDA;
    for (int j = 0; j < N; ++j) {
        cplx yj = cload(y + j * iy);
        if (kern::is_zero(yj)) continue;
        if (conjugate) yj = kern::conj(yj);
        const cplx temp = cmul(alpha, yj);
        double* a = A + j * ld;
        for (int i = 0; i < M; ++i)
            cstore(a + 2L * i, cadd(cload(a + 2L * i), cmul(cload(x + i * ix), temp)));
    }
}

}  // namespace

// Complex A := ALPHA*x*y^H + A: for j = 1..n with y(j) /= 0,
// A(:,j) += x*(ALPHA*conj(y(j))).  Illegal arguments as F06PMF.
void F06SNF(int M, int N, std::complex<double> ALPHA, const double* X, int INCX, const double* Y,
            int INCY, double* A, int LDA) {
    if (int info = ger_check(M, N, INCX, INCY, LDA)) F06AAZ("F06SNF/ZGERC ", info);
    const cplx alpha{ALPHA.real(), ALPHA.imag()};
    if (M == 0 || N == 0 || kern::is_zero(alpha)) return;
    complex_rank1(true, M, N, alpha, X, INCX, Y, INCY, A, LDA);
}

// Complex A := ALPHA*x*y' + A, no conjugation.  Illegal arguments as F06PMF.
void F06SMF(int M, int N, std::complex<double> ALPHA, const double* X, int INCX, const double* Y,
            int INCY, double* A, int LDA) {
    if (int info = ger_check(M, N, INCX, INCY, LDA)) F06AAZ("F06SMF/ZGERU ", info);
    const cplx alpha{ALPHA.real(), ALPHA.imag()};
    if (M == 0 || N == 0 || kern::is_zero(alpha)) return;
    complex_rank1(false, M, N, alpha, X, INCX, Y, INCY, A, LDA);
}

}  // namespace orven
