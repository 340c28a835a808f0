// SPDX-License-Identifier: BSD-3-Clause
// Level-1 vector kernels: dot product, scaled additions, copies, swaps,
// constant fills, negation, scaled sums of squares and the index of the
// largest element, real and complex.  A routine and its complex twin share
// one template over the element type where they do the same thing.
//
// Routines marked "any increment" accept negative and zero increments (a
// negative increment walks the vector backwards, zero repeats element 1).
// The others run from X(1) with step INCX and need INCX >= 1; with INCX < 1
// they do nothing (a function returns its empty value), so no increment can
// make them reach outside the caller's array.  N <= 0 always returns at once.
#include <cmath>

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/scalar.hpp"

namespace orven {

namespace {

// y := x.  Any increments.
template <class T>
void copy(int N, const T* X, int INCX, T* Y, int INCY) {
    if (N <= 0) return;
    const auto x = vec(X, N, INCX);
    const auto y = vec(Y, N, INCY);
    for (int i = 1; i <= N; ++i) y(i) = x(i);
}

// x and y exchanged element by element.  Any increments.
template <class T>
void swap(int N, T* X, int INCX, T* Y, int INCY) {
    if (N <= 0) return;
    const auto x = vec(X, N, INCX);
    const auto y = vec(Y, N, INCY);
    for (int i = 1; i <= N; ++i) {
        const T t = x(i);
        x(i) = y(i);
        y(i) = t;
    }
}

// x := ALPHA*x with a real ALPHA, both parts of a complex element scaled.
// ALPHA = 0 stores exact zeros without reading x, ALPHA = -1 negates,
// ALPHA = 1 does nothing.  INCX >= 1.
template <class T>
void scale(int N, double ALPHA, T* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    const VecView<T> x(X, INCX);
    if (ALPHA == 0.0) {
        for (int i = 1; i <= N; ++i) x(i) = T{};
    } else if (ALPHA == -1.0) {
        for (int i = 1; i <= N; ++i) x(i) = -x(i);
    } else if (ALPHA != 1.0) {
        for (int i = 1; i <= N; ++i) x(i) = x(i) * ALPHA;
    }
}

// x(i) := VAL; a zero VAL (either sign of either part) is stored as +0.
// INCX >= 1.
template <class T>
void fill(int N, T VAL, T* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    const T v = is_zero(VAL) ? T{} : VAL;
    const VecView<T> x(X, INCX);
    for (int i = 1; i <= N; ++i) x(i) = v;
}

// x := -x.  INCX >= 1.
template <class T>
void negate(int N, T* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    const VecView<T> x(X, INCX);
    for (int i = 1; i <= N; ++i) x(i) = -x(i);
}

// One step of the scaled sum of squares: zero elements are skipped; an
// element equal to the current scale keeps the scale.
inline void ssq_step(double v, double& scl, double& ssq) {
    if (v == 0.0) return;
    const double a = std::fabs(v);
    if (scl < a) {
        const double r = scl / a;
        ssq = 1.0 + ssq * (r * r);
        scl = a;
    } else {
        const double r = a / scl;
        ssq = ssq + r * r;
    }
}
// A complex element counts as its real part followed by its imaginary part.
inline void ssq_step(Complex v, double& scl, double& ssq) {
    ssq_step(v.re, scl, ssq);
    ssq_step(v.im, scl, ssq);
}

// Updates (SCL, SSQ), which stand for SCL**2 * SSQ, by the squares of the
// elements of x without overflow in the squares.  INCX >= 1.
template <class T>
void sum_of_squares(int N, const T* X, int INCX, double& SCL, double& SSQ) {
    if (N <= 0 || INCX < 1) return;
    const VecView<const T> x(X, INCX);
    double scl = SCL, ssq = SSQ;
    for (int i = 1; i <= N; ++i) ssq_step(x(i), scl, ssq);
    SCL = scl;
    SSQ = ssq;
}

}  // namespace

// Dot product sum x(i)*y(i) over i = 1..N, accumulated from 0.0 in element
// order; 0.0 for N <= 0.  Any increments.
double F06EAF(int N, const double* X, int INCX, const double* Y, int INCY) {
    double sum = 0.0;
    if (N <= 0) return sum;
    if (INCX == 1 && INCY == 1) {  // the same sum, plainer addressing
        for (int i = 0; i < N; ++i) sum += X[i] * Y[i];
        return sum;
    }
    const CVec x = vec(X, N, INCX), y = vec(Y, N, INCY);
    for (int i = 1; i <= N; ++i) sum += x(i) * y(i);
    return sum;
}

// y := ALPHA*x + y; nothing is done when ALPHA = 0.  Any increments.
void F06ECF(int N, double ALPHA, const double* X, int INCX, double* Y, int INCY) {
    if (N <= 0 || ALPHA == 0.0) return;
    if (INCX == 1 && INCY == 1) {  // independent elements: left to the compiler's vectors
        for (int i = 0; i < N; ++i) Y[i] += ALPHA * X[i];
        return;
    }
    const CVec x = vec(X, N, INCX);
    const Vec y = vec(Y, N, INCY);
    for (int i = 1; i <= N; ++i) y(i) += ALPHA * x(i);
}

// x := ALPHA*x.  ALPHA = 0 stores exact zeros without reading x, ALPHA = -1
// negates, ALPHA = 1 does nothing.  INCX >= 1.
void F06EDF(int N, double ALPHA, double* X, int INCX) { scale(N, ALPHA, X, INCX); }

// y := x.  Any increments.
void F06EFF(int N, const double* X, int INCX, double* Y, int INCY) { copy(N, X, INCX, Y, INCY); }

// x and y exchanged element by element.  Any increments.
void F06EGF(int N, double* X, int INCX, double* Y, int INCY) { swap(N, X, INCX, Y, INCY); }

// x(i) := VAL; a zero VAL (of either sign) is stored as 0.0.  INCX >= 1.
void F06FBF(int N, double VAL, double* X, int INCX) { fill(N, VAL, X, INCX); }

// y := ALPHA*x.  With ALPHA = 0 and INCY /= 0, y is filled with 0.0 and x is
// not read.  Any increments.
void F06FDF(int N, double ALPHA, const double* X, int INCX, double* Y, int INCY) {
    if (N <= 0) return;
    if (ALPHA == 0.0 && INCY != 0) {
        F06FBF(N, 0.0, Y, INCY < 0 ? -INCY : INCY);
        return;
    }
    const CVec x = vec(X, N, INCX);
    const Vec y = vec(Y, N, INCY);
    for (int i = 1; i <= N; ++i) y(i) = ALPHA * x(i);
}

// x := -x.  INCX >= 1.
void F06FGF(int N, double* X, int INCX) { negate(N, X, INCX); }

// Updates (SCL, SSQ), which stand for SCL**2 * SSQ, by the squares of the
// elements of x without overflow in the squares.  INCX >= 1.
void F06FJF(int N, const double* X, int INCX, double& SCL, double& SSQ) {
    sum_of_squares(N, X, INCX, SCL, SSQ);
}

// 1-based index of the first element of largest absolute value: 0 for
// N <= 0, 1 for N = 1 (x not read).  A later element wins only when it is
// strictly larger.  INCX >= 1 (0 is returned for N > 1 and INCX < 1).
int F06JLF(int N, const double* X, int INCX) {
    if (N <= 0) return 0;
    if (N == 1) return 1;
    if (INCX < 1) return 0;
    const CVec x(X, INCX);
    int imax = 1;
    double dmax = std::fabs(x(1));
    for (int i = 2; i <= N; ++i) {
        const double a = std::fabs(x(i));
        if (a > dmax) {
            dmax = a;
            imax = i;
        }
    }
    return imax;
}

// Complex y := x.  Any increments.
void F06GFF(int N, const Complex* X, int INCX, Complex* Y, int INCY) { copy(N, X, INCX, Y, INCY); }

// Complex x and y exchanged.  Any increments.
void F06GGF(int N, Complex* X, int INCX, Complex* Y, int INCY) { swap(N, X, INCX, Y, INCY); }

// Complex x := ALPHA*x, each element by the complex product; ALPHA = (0,0)
// stores exact zeros (no shortcut for ALPHA = 1).  INCX >= 1.
void F06GDF(int N, Complex ALPHA, Complex* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    const ZVec x(X, INCX);
    if (is_zero(ALPHA)) {
        for (int i = 1; i <= N; ++i) x(i) = Complex{};
        return;
    }
    for (int i = 1; i <= N; ++i) x(i) = ALPHA * x(i);
}

// Complex x := ALPHA*x with real ALPHA, both parts scaled; ALPHA = 0 stores
// exact zeros, ALPHA = -1 negates, ALPHA = 1 does nothing.  INCX >= 1.
void F06JDF(int N, double ALPHA, Complex* X, int INCX) { scale(N, ALPHA, X, INCX); }

// Complex x(i) := VAL; a VAL with both parts zero is stored as (0.0, 0.0).
// INCX >= 1.
void F06HBF(int N, Complex VAL, Complex* X, int INCX) { fill(N, VAL, X, INCX); }

// Complex x := -x, both parts negated.  INCX >= 1.
void F06HGF(int N, Complex* X, int INCX) { negate(N, X, INCX); }

// Complex y(i) := (x(i), 0.0) from a real x.  Any increments.
void F06KFF(int N, const double* X, int INCX, Complex* Y, int INCY) {
    if (N <= 0) return;
    const CVec x = vec(X, N, INCX);
    const ZVec y = vec(Y, N, INCY);
    for (int i = 1; i <= N; ++i) y(i) = Complex{x(i), 0.0};
}

// Scaled sum of squares over the 2N real numbers of a complex x, the real
// part of each element before its imaginary part.  INCX >= 1.
void F06KJF(int N, const Complex* X, int INCX, double& SCL, double& SSQ) {
    sum_of_squares(N, X, INCX, SCL, SSQ);
}

}  // namespace orven
