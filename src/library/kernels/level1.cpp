// Level-1 vector kernels: dot product, scaled additions, copies, swaps,
// constant fills, negation, scaled sums of squares and the index of the
// largest element, real and complex.
//
// Routines marked "any increment" accept negative and zero increments (a
// negative increment walks the vector backwards, zero repeats element 1).
// The others run from X(1) with step INCX and need INCX >= 1; with INCX < 1
// they do nothing (a function returns its empty value), so no increment can
// make them reach outside the caller's array.  N <= 0 always returns at once.
#include <cmath>

#include "kernel_common.hpp"
#include "orven/kernels.hpp"

namespace orven {

using kern::first;

// Dot product sum x(i)*y(i) over i = 1..N, accumulated from 0.0 in element
// order; 0.0 for N <= 0.  Any increments.
double F06EAF(int N, const double* X, int INCX, const double* Y, int INCY) {
    double sum = 0.0;
    if (N <= 0) return sum;
    if (INCX == 1 && INCY == 1) {
        for (int i = 0; i < N; ++i) sum += X[i] * Y[i];
        return sum;
    }
    const double* x = X + first(N, INCX);
    const double* y = Y + first(N, INCY);
    for (int i = 0; i < N; ++i, x += INCX, y += INCY) sum += *x * *y;
    return sum;
}

// y := ALPHA*x + y; nothing is done when ALPHA = 0.  Any increments.
void F06ECF(int N, double ALPHA, const double* X, int INCX, double* Y, int INCY) {
    if (N <= 0 || ALPHA == 0.0) return;
    if (INCX == 1 && INCY == 1) {
        for (int i = 0; i < N; ++i) Y[i] += ALPHA * X[i];
        return;
    }
    const double* x = X + first(N, INCX);
    double* y = Y + first(N, INCY);
    for (int i = 0; i < N; ++i, x += INCX, y += INCY) *y += ALPHA * *x;
}

// x := ALPHA*x.  ALPHA = 0 stores exact zeros without reading x, ALPHA = -1
// negates, ALPHA = 1 does nothing.  INCX >= 1.
void F06EDF(int N, double ALPHA, double* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    const long inc = INCX;
    if (ALPHA == 0.0) {
        for (long i = 0; i < N; ++i) X[i * inc] = 0.0;
    } else if (ALPHA == -1.0) {
        for (long i = 0; i < N; ++i) X[i * inc] = -X[i * inc];
    } else if (ALPHA != 1.0) {
        for (long i = 0; i < N; ++i) X[i * inc] *= ALPHA;
    }
}

// y := x.  Any increments.
void F06EFF(int N, const double* X, int INCX, double* Y, int INCY) {
    if (N <= 0) return;
    const double* x = X + first(N, INCX);
    double* y = Y + first(N, INCY);
    for (int i = 0; i < N; ++i, x += INCX, y += INCY) *y = *x;
}

// x and y exchanged element by element.  Any increments.
void F06EGF(int N, double* X, int INCX, double* Y, int INCY) {
    if (N <= 0) return;
    double* x = X + first(N, INCX);
    double* y = Y + first(N, INCY);
    for (int i = 0; i < N; ++i, x += INCX, y += INCY) {
        const double t = *x;
        *x = *y;
        *y = t;
    }
}

// x(i) := VAL; a zero VAL (of either sign) is stored as 0.0.  INCX >= 1.
void F06FBF(int N, double VAL, double* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    const double v = VAL == 0.0 ? 0.0 : VAL;
    for (long i = 0; i < N; ++i) X[i * long(INCX)] = v;
}

// y := ALPHA*x.  With ALPHA = 0 and INCY /= 0, y is filled with 0.0 and x is
// not read.  Any increments.
void F06FDF(int N, double ALPHA, const double* X, int INCX, double* Y, int INCY) {
    if (N <= 0) return;
    if (ALPHA == 0.0 && INCY != 0) {
        F06FBF(N, 0.0, Y, INCY < 0 ? -INCY : INCY);
        return;
    }
    const double* x = X + first(N, INCX);
    double* y = Y + first(N, INCY);
    for (int i = 0; i < N; ++i, x += INCX, y += INCY) *y = ALPHA * *x;
}

// x := -x.  INCX >= 1.
void F06FGF(int N, double* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    for (long i = 0; i < N; ++i) X[i * long(INCX)] = -X[i * long(INCX)];
}

namespace {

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

}  // namespace

// Updates (SCL, SSQ), which stand for SCL**2 * SSQ, by the squares of the
// elements of x without overflow in the squares.  INCX >= 1.
void F06FJF(int N, const double* X, int INCX, double& SCL, double& SSQ) {
    if (N <= 0 || INCX < 1) return;
    double scl = SCL, ssq = SSQ;
    for (long i = 0; i < N; ++i) ssq_step(X[i * long(INCX)], scl, ssq);
    SCL = scl;
    SSQ = ssq;
}

// 1-based index of the first element of largest absolute value: 0 for
// N <= 0, 1 for N = 1 (x not read).  A later element wins only when it is
// strictly larger.  INCX >= 1 (0 is returned for N > 1 and INCX < 1).
int F06JLF(int N, const double* X, int INCX) {
    if (N <= 0) return 0;
    if (N == 1) return 1;
    if (INCX < 1) return 0;
    int imax = 1;
    double dmax = std::fabs(X[0]);
    for (int i = 2; i <= N; ++i) {
        const double a = std::fabs(X[long(i - 1) * INCX]);
        if (a > dmax) {
            dmax = a;
            imax = i;
        }
    }
    return imax;
}

// Complex y := x.  Any increments (counted in complex elements).
void F06GFF(int N, const double* X, int INCX, double* Y, int INCY) {
    if (N <= 0) return;
    const double* x = X + 2 * first(N, INCX);
    double* y = Y + 2 * first(N, INCY);
    for (int i = 0; i < N; ++i, x += 2L * INCX, y += 2L * INCY) {
        y[0] = x[0];
        y[1] = x[1];
    }
}

// Complex x and y exchanged.  Any increments.
void F06GGF(int N, double* X, int INCX, double* Y, int INCY) {
    if (N <= 0) return;
    double* x = X + 2 * first(N, INCX);
    double* y = Y + 2 * first(N, INCY);
    for (int i = 0; i < N; ++i, x += 2L * INCX, y += 2L * INCY) {
        const double tr = x[0], ti = x[1];
        x[0] = y[0];
        x[1] = y[1];
        y[0] = tr;
        y[1] = ti;
    }
}

// Complex x := ALPHA*x with the product re = ar*xr - ai*xi,
// im = ar*xi + xr*ai; ALPHA = (0,0) stores exact zeros.  INCX >= 1.
void F06GDF(int N, std::complex<double> ALPHA, double* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    const double ar = ALPHA.real(), ai = ALPHA.imag();
    const long inc = 2L * INCX;
    if (ar == 0.0 && ai == 0.0) {
        for (long i = 0; i < N; ++i) X[i * inc] = X[i * inc + 1] = 0.0;
        return;
    }
    for (long i = 0; i < N; ++i) {
        double* x = X + i * inc;
        const double xr = x[0], xi = x[1];
        x[0] = ar * xr - ai * xi;
        x[1] = ar * xi + xr * ai;
    }
}

// Complex x := ALPHA*x with real ALPHA, both parts scaled; ALPHA = 0 stores
// exact zeros, ALPHA = -1 negates, ALPHA = 1 does nothing.  INCX >= 1.
void F06JDF(int N, double ALPHA, double* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    const long inc = 2L * INCX;
    for (long i = 0; i < N; ++i) {
        double* x = X + i * inc;
        if (ALPHA == 0.0) {
            x[0] = x[1] = 0.0;
        } else if (ALPHA == -1.0) {
            x[0] = -x[0];
            x[1] = -x[1];
        } else if (ALPHA != 1.0) {
            x[0] *= ALPHA;
            x[1] *= ALPHA;
        }
    }
}

// Complex x(i) := VAL; a VAL with both parts zero is stored as (0.0, 0.0).
// INCX >= 1.
void F06HBF(int N, std::complex<double> VAL, double* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    double vr = VAL.real(), vi = VAL.imag();
    if (vr == 0.0 && vi == 0.0) vr = vi = 0.0;
    for (long i = 0; i < N; ++i) {
        X[i * 2L * INCX] = vr;
        X[i * 2L * INCX + 1] = vi;
    }
}

// Complex x := -x, both parts negated.  INCX >= 1.
void F06HGF(int N, double* X, int INCX) {
    if (N <= 0 || INCX < 1) return;
    for (long i = 0; i < N; ++i) {
        double* x = X + i * 2L * INCX;
        x[0] = -x[0];
        x[1] = -x[1];
    }
}

// Complex y(i) := (x(i), 0.0) from a real x.  Any increments.
void F06KFF(int N, const double* X, int INCX, double* Y, int INCY) {
    if (N <= 0) return;
    const double* x = X + first(N, INCX);
    double* y = Y + 2 * first(N, INCY);
    for (int i = 0; i < N; ++i, x += INCX, y += 2L * INCY) {
        y[0] = *x;
        y[1] = 0.0;
    }
}

// Scaled sum of squares over the 2N real numbers of a complex x, the real
// part of each element before its imaginary part.  INCX >= 1.
void F06KJF(int N, const double* X, int INCX, double& SCL, double& SSQ) {
    if (N <= 0 || INCX < 1) return;
    double scl = SCL, ssq = SSQ;
    for (long i = 0; i < N; ++i) {
        ssq_step(X[i * 2L * INCX], scl, ssq);
        ssq_step(X[i * 2L * INCX + 1], scl, ssq);
    }
    SCL = scl;
    SSQ = ssq;
}

}  // namespace orven
