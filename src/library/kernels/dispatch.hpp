// SPDX-License-Identifier: BSD-3-Clause
// The table of the kernels' vector forms, one per instruction-set level.
//
// dispatch.cpp runs the Level-2 and Level-3 working loops (level2_fast.hpp,
// level3_loops.hpp) through the table of the level in use, kernels(): a form
// the table holds runs where its conditions hold (unit increments, sizes
// past thresholds.hpp), the plain loops of ref/plain_loops.hpp everywhere
// else.  A null entry means that the level has no such form.  The baseline
// table is empty; avx2/ and avx512/ fill theirs (the AVX-512 one starts as a
// copy of the AVX2 one).  Every form gives the bits of the plain loops.
//
// Pointers point at element 1 of a vector; leading dimensions and
// increments as the working loops take them.
#pragma once

#include "orven/complex.hpp"

namespace orven::kern {

struct KernelTable {
    // ------------------------------------------------ real Level 2
    // y := y + ALPHA*A*x (y unit increment).
    void (*gemv_n)(int M, int N, double ALPHA, const double* A, long lda, const double* x, int incx,
                   double* y);
    // y(j) := y(j) + ALPHA*(A(:,j)'*x).
    void (*gemv_t)(int M, int N, double ALPHA, const double* A, long lda, const double* x, int incx,
                   double* y, int incy);
    // y := y + ALPHA*A*x, A symmetric (y unit increment).
    void (*symv)(bool upper, int N, double ALPHA, const double* A, long lda, const double* x, int incx,
                 double* y);
    // x := op(A)^-1*x (x unit increment).
    void (*trsv)(bool upper, bool notrans, bool nounit, int N, const double* A, long lda, double* x);
    // A := A + ALPHA*x*y' (x unit increment).
    void (*ger)(int M, int N, double ALPHA, const double* x, const double* y, int incy, double* A, long lda);
    // A := A + ALPHA*(x*y' + y*x') (unit increments).
    void (*syr2)(bool upper, int N, double ALPHA, const double* x, const double* y, double* A, long lda);
    // The fused rank-2 update and product of level2_fast.hpp (y zeroed).
    void (*syr2_symv)(int N, double ALPHA2, const double* u, const double* q, double* A, long lda,
                      double ALPHA, const double* x, double* y);

    // ------------------------------------------------ complex Level 2
    void (*zgemv_n)(int M, int N, Complex ALPHA, const Complex* A, long lda, const Complex* x, long incx,
                    Complex* y);  // y unit increment
    void (*zgemv_t)(bool conja, int M, int N, Complex ALPHA, const Complex* A, long lda, const Complex* x,
                    long incx, Complex* y, long incy);
    void (*zger)(bool conjy, int M, int N, Complex ALPHA, const Complex* x, const Complex* y, long incy,
                 Complex* A, long lda);  // x unit increment
    void (*ztrsv)(bool upper, char t, bool nounit, int N, const Complex* A, long lda,
                  Complex* x);  // x unit increment

    // ------------------------------------------------ Level 3
    // C := ALPHA*op(A)*op(B) + BETA*C by packed blocks (ta, tb: 'N', 'T',
    // 'C'); any size.
    void (*gemm)(char ta, char tb, int M, int N, int K, double ALPHA, const double* A, long lda,
                 const double* B, long ldb, double BETA, double* C, long ldc);
    void (*zgemm)(char ta, char tb, int M, int N, int K, Complex ALPHA, const Complex* A, long lda,
                  const Complex* B, long ldb, Complex BETA, Complex* C, long ldc);
    // The real triangular solve from the right (op(A) = A', only with
    // ALPHA = 1) and from the left with op(A) = A', A lower.
    void (*trsm_right)(bool upper, bool trans, bool nounit, int M, int N, double ALPHA, const double* A,
                       long lda, double* B, long ldb);
    void (*trsm_left_lower_trans)(bool nounit, int M, int N, double ALPHA, const double* A, long lda,
                                  double* B, long ldb);
    // The complex triangular solve by panels of independent solves, any
    // side and op (t: 'N', 'T', 'C').
    void (*ztrsm)(bool left, bool upper, char t, bool nounit, int M, int N, Complex ALPHA, const Complex* A,
                  long lda, Complex* B, long ldb);
};

const KernelTable& avx2_kernels();
const KernelTable& avx512_kernels();

// The table of the level isa() reports.
const KernelTable& kernels();

}  // namespace orven::kern
