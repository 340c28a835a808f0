// Working loops of the real Level-2 kernels.
#include "level2_fast.hpp"

#include "orven/matrix.hpp"

namespace orven::kern {

void gemv_n(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy) {
    CMat a(A, LDA);
    CVec xv(x, incx);
    Vec yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        if (xv(j) == 0.0) continue;
        const double temp = ALPHA * xv(j);
        for (int i = 1; i <= M; ++i) yv(i) += temp * a(i, j);
    }
}

void gemv_t(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy) {
    CMat a(A, LDA);
    CVec xv(x, incx);
    Vec yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        double temp = 0.0;
        for (int i = 1; i <= M; ++i) temp += a(i, j) * xv(i);
        yv(j) += ALPHA * temp;
    }
}

void symv(bool upper, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
          double* y, int incy) {
    CMat a(A, LDA);
    CVec xv(x, incx);
    Vec yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        const double t1 = ALPHA * xv(j);
        double t2 = 0.0;
        if (upper) {
            for (int i = 1; i < j; ++i) {
                yv(i) += t1 * a(i, j);
                t2 += a(i, j) * xv(i);
            }
            yv(j) = yv(j) + t1 * a(j, j) + ALPHA * t2;
        } else {
            yv(j) += t1 * a(j, j);
            for (int i = j + 1; i <= N; ++i) {
                yv(i) += t1 * a(i, j);
                t2 += a(i, j) * xv(i);
            }
            yv(j) += ALPHA * t2;
        }
    }
}

void trsv(bool upper, bool notrans, bool nounit, int N, const double* A, int LDA, double* x,
          int incx) {
    CMat a(A, LDA);
    Vec xv(x, incx);
    if (notrans) {
        if (upper) {
            for (int j = N; j >= 1; --j) {
                if (xv(j) == 0.0) continue;
                if (nounit) xv(j) /= a(j, j);
                const double temp = xv(j);
                for (int i = j - 1; i >= 1; --i) xv(i) -= temp * a(i, j);
            }
        } else {
            for (int j = 1; j <= N; ++j) {
                if (xv(j) == 0.0) continue;
                if (nounit) xv(j) /= a(j, j);
                const double temp = xv(j);
                for (int i = j + 1; i <= N; ++i) xv(i) -= temp * a(i, j);
            }
        }
    } else {
        if (upper) {
            for (int j = 1; j <= N; ++j) {
                double temp = xv(j);
                for (int i = 1; i < j; ++i) temp -= a(i, j) * xv(i);
                if (nounit) temp /= a(j, j);
                xv(j) = temp;
            }
        } else {
            for (int j = N; j >= 1; --j) {
                double temp = xv(j);
                for (int i = N; i > j; --i) temp -= a(i, j) * xv(i);
                if (nounit) temp /= a(j, j);
                xv(j) = temp;
            }
        }
    }
}

void ger(int M, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
         double* A, int LDA) {
    Mat a(A, LDA);
    CVec xv(x, incx), yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        if (yv(j) == 0.0) continue;
        const double temp = ALPHA * yv(j);
        for (int i = 1; i <= M; ++i) a(i, j) += xv(i) * temp;
    }
}

void syr2(bool upper, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
          double* A, int LDA) {
    Mat a(A, LDA);
    CVec xv(x, incx), yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        if (xv(j) == 0.0 && yv(j) == 0.0) continue;
        const double t1 = ALPHA * yv(j), t2 = ALPHA * xv(j);
        const int lo = upper ? 1 : j, hi = upper ? j : N;
        for (int i = lo; i <= hi; ++i) a(i, j) = a(i, j) + xv(i) * t1 + yv(i) * t2;
    }
}

}  // namespace orven::kern
