// SPDX-License-Identifier: BSD-3-Clause
// Working loops of the Level-2 kernels, after the checks and quick returns
// (kernels/dispatch.cpp: the forms of the instruction set in use or the
// plain loops).  Vector pointers point at element 1 (the far end of the
// array for a negative increment); y has already been scaled by BETA.
#pragma once

#include "orven/complex.hpp"

namespace orven::kern {

// y(i) += (ALPHA*x(j))*A(i,j) for j = 1..n in order, x(j) = 0 skipped.
void gemv_n(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx, double* y,
            int incy);
// y(j) += ALPHA*(sum over i = 1..m of A(i,j)*x(i)).
void gemv_t(int M, int N, double ALPHA, const double* A, int LDA, const double* x, int incx, double* y,
            int incy);
void symv(bool upper, int N, double ALPHA, const double* A, int LDA, const double* x, int incx, double* y,
          int incy);
void trsv(bool upper, bool notrans, bool nounit, int N, const double* A, int LDA, double* x, int incx);
void ger(int M, int N, double ALPHA, const double* x, int incx, const double* y, int incy, double* A,
         int LDA);
void syr2(bool upper, int N, double ALPHA, const double* x, int incx, const double* y, int incy, double* A,
          int LDA);

// The complex forms: conja conjugates A ("C"), conjy
// conjugates y (ZGERC), t is 'N', 'T' or 'C'.
void gemv_n(int M, int N, Complex ALPHA, const Complex* A, int LDA, const Complex* x, int incx, Complex* y,
            int incy);
void gemv_t(bool conja, int M, int N, Complex ALPHA, const Complex* A, int LDA, const Complex* x, int incx,
            Complex* y, int incy);
void ger(bool conjy, int M, int N, Complex ALPHA, const Complex* x, int incx, const Complex* y, int incy,
         Complex* A, int LDA);
void trsv(bool upper, char t, bool nounit, int N, const Complex* A, int LDA, Complex* x, int incx);

// A pending symmetric rank-2 update and the symmetric product of the
// updated matrix in one pass over the lower triangle of the N by N matrix A:
//   A := A + ALPHA2*(u*q' + q*u')   (the syr2 loop above, "L", a column c
//                                     skipped when u(c) and q(c) are both 0)
//   y := ALPHA*A*x                  (the symv loop above, "L", from y = 0)
// with every element of A and y, and every mirrored dot product, rounded
// exactly as by the two loops one after the other.  All vectors have unit
// increment; y (N elements) is overwritten.  The strictly upper triangle is
// not touched.
void syr2_symv(int N, double ALPHA2, const double* u, const double* q, double* A, int LDA, double ALPHA,
               const double* x, double* y);

}  // namespace orven::kern
