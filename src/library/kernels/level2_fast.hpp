// Working loops of the real Level-2 kernels, after the checks and quick
// returns.  Vector pointers point at element 1 (the far end of the array for
// a negative increment); y has already been scaled by BETA.
#pragma once

namespace orven::kern {

// y(i) += (ALPHA*x(j))*A(i,j) for j = 1..n in order, x(j) = 0 skipped.
void gemv_n(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy);
// y(j) += ALPHA*(sum over i = 1..m of A(i,j)*x(i)).
void gemv_t(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
            double* y, int incy);
void symv(bool upper, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
          double* y, int incy);
void trsv(bool upper, bool notrans, bool nounit, int N, const double* A, int LDA, double* x,
          int incx);
void ger(int M, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
         double* A, int LDA);
void syr2(bool upper, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
          double* A, int LDA);

}  // namespace orven::kern
