// SPDX-License-Identifier: BSD-3-Clause
// Vector, matrix-vector and matrix-matrix kernels (chapter F06).
//
// Each kernel that performs a standard BLAS operation answers to two names,
// the library's own and the BLAS one, with one implementation behind both:
// DGEMV is a reference to F06PAF, and so on.  The BLAS names live in
// namespace orven, so they never clash with a system BLAS in the same process.
//
// Conventions shared by every kernel here:
//  - matrices are column-major, 1-based in the descriptions, with a leading
//    dimension;
//  - a vector is (N, X, INCX); a negative increment walks the vector
//    backwards (element 1 is X[(N-1)*|INCX|]), a zero one repeats X[0];
//  - complex vectors and matrices are arrays of Complex (pairs of doubles,
//    real part first); a leading dimension or increment counts complex
//    elements; complex scalars travel as Complex;
//  - option letters are compared without regard to case;
//  - the Level-2 and Level-3 kernels check their arguments in a fixed order
//    and report the first illegal one through F06AAZ, which ends the call as
//    a hard failure (orven::HardFailure) before any array is touched.
#pragma once

#include <string_view>

#include "orven/complex.hpp"

namespace orven {

// ================================================================ Level 1

// Dot product x'y, summed from 0.0 in vector order.
double F06EAF(int N, const double* X, int INCX, const double* Y, int INCY);
// y := ALPHA*x + y.
void F06ECF(int N, double ALPHA, const double* X, int INCX, double* Y, int INCY);
// x := ALPHA*x (INCX >= 1).
void F06EDF(int N, double ALPHA, double* X, int INCX);
// y := x.
void F06EFF(int N, const double* X, int INCX, double* Y, int INCY);
// x <-> y.
void F06EGF(int N, double* X, int INCX, double* Y, int INCY);
// x(i) := VAL (INCX >= 1).
void F06FBF(int N, double VAL, double* X, int INCX);
// y := ALPHA*x.
void F06FDF(int N, double ALPHA, const double* X, int INCX, double* Y, int INCY);
// x := -x (INCX >= 1).
void F06FGF(int N, double* X, int INCX);
// Scaled sum of squares: SCL**2*SSQ += sum x(i)**2 (INCX >= 1).
void F06FJF(int N, const double* X, int INCX, double& SCL, double& SSQ);
// Index of the first element of largest absolute value (INCX >= 1).
int F06JLF(int N, const double* X, int INCX);
// Complex y := x.
void F06GFF(int N, const Complex* X, int INCX, Complex* Y, int INCY);
// Complex x <-> y.
void F06GGF(int N, Complex* X, int INCX, Complex* Y, int INCY);
// Complex x := ALPHA*x (INCX >= 1).
void F06GDF(int N, Complex ALPHA, Complex* X, int INCX);
// Complex x := ALPHA*x with real ALPHA (INCX >= 1).
void F06JDF(int N, double ALPHA, Complex* X, int INCX);
// Complex x(i) := VAL (INCX >= 1).
void F06HBF(int N, Complex VAL, Complex* X, int INCX);
// Complex x := -x (INCX >= 1).
void F06HGF(int N, Complex* X, int INCX);
// Complex y(i) := (x(i), 0) from a real x.
void F06KFF(int N, const double* X, int INCX, Complex* Y, int INCY);
// Scaled sum of squares over the 2N parts of a complex x (INCX >= 1).
void F06KJF(int N, const Complex* X, int INCX, double& SCL, double& SSQ);

inline constexpr auto& DDOT = F06EAF;
inline constexpr auto& DAXPY = F06ECF;
inline constexpr auto& DSCAL = F06EDF;
inline constexpr auto& DCOPY = F06EFF;
inline constexpr auto& DSWAP = F06EGF;
inline constexpr auto& IDAMAX = F06JLF;
inline constexpr auto& ZCOPY = F06GFF;
inline constexpr auto& ZSWAP = F06GGF;
inline constexpr auto& ZSCAL = F06GDF;
inline constexpr auto& ZDSCAL = F06JDF;

// ================================================================ Level 2

// y := ALPHA*op(A)*x + BETA*y, A m by n, op(A) = A ("N") or A' ("T", "C").
void F06PAF(char TRANS, int M, int N, double ALPHA, const double* A, int LDA, const double* X, int INCX,
            double BETA, double* Y, int INCY);
// y := ALPHA*A*x + BETA*y, A symmetric, stored in its UPLO triangle.
void F06PCF(char UPLO, int N, double ALPHA, const double* A, int LDA, const double* X, int INCX, double BETA,
            double* Y, int INCY);
// x := op(A)^-1 * x, A triangular (UPLO), unit diagonal if DIAG = "U".
void F06PJF(char UPLO, char TRANS, char DIAG, int N, const double* A, int LDA, double* X, int INCX);
// A := ALPHA*x*y' + A.
void F06PMF(int M, int N, double ALPHA, const double* X, int INCX, const double* Y, int INCY, double* A,
            int LDA);
// A := ALPHA*x*y' + ALPHA*y*x' + A, UPLO triangle only.
void F06PRF(char UPLO, int N, double ALPHA, const double* X, int INCX, const double* Y, int INCY, double* A,
            int LDA);
// Complex y := ALPHA*op(A)*x + BETA*y, op(A) = A, A' ("T") or A^H ("C").
void F06SAF(char TRANS, int M, int N, Complex ALPHA, const Complex* A, int LDA, const Complex* X, int INCX,
            Complex BETA, Complex* Y, int INCY);
// Complex x := op(A)^-1 * x, A triangular.
void F06SJF(char UPLO, char TRANS, char DIAG, int N, const Complex* A, int LDA, Complex* X, int INCX);
// Complex A := ALPHA*x*y^H + A.
void F06SNF(int M, int N, Complex ALPHA, const Complex* X, int INCX, const Complex* Y, int INCY, Complex* A,
            int LDA);
// Complex A := ALPHA*x*y' + A.
void F06SMF(int M, int N, Complex ALPHA, const Complex* X, int INCX, const Complex* Y, int INCY, Complex* A,
            int LDA);

inline constexpr auto& DGEMV = F06PAF;
inline constexpr auto& DSYMV = F06PCF;
inline constexpr auto& DTRSV = F06PJF;
inline constexpr auto& DGER = F06PMF;
inline constexpr auto& DSYR2 = F06PRF;
inline constexpr auto& ZGEMV = F06SAF;
inline constexpr auto& ZTRSV = F06SJF;
inline constexpr auto& ZGERC = F06SNF;
inline constexpr auto& ZGERU = F06SMF;

// ================================================================ Level 3

// C := ALPHA*op(A)*op(B) + BETA*C, C m by n, op(A) m by k, op(B) k by n.
void F06YAF(char TRANSA, char TRANSB, int M, int N, int K, double ALPHA, const double* A, int LDA,
            const double* B, int LDB, double BETA, double* C, int LDC);
// Complex C := ALPHA*op(A)*op(B) + BETA*C, op also A^H ("C").
void F06ZAF(char TRANSA, char TRANSB, int M, int N, int K, Complex ALPHA, const Complex* A, int LDA,
            const Complex* B, int LDB, Complex BETA, Complex* C, int LDC);
// B := ALPHA*op(A)^-1*B (SIDE = "L") or ALPHA*B*op(A)^-1 (SIDE = "R"), A triangular.
void F06YJF(char SIDE, char UPLO, char TRANSA, char DIAG, int M, int N, double ALPHA, const double* A,
            int LDA, double* B, int LDB);
// Complex triangular solve with several right-hand sides.
void F06ZJF(char SIDE, char UPLO, char TRANSA, char DIAG, int M, int N, Complex ALPHA, const Complex* A,
            int LDA, Complex* B, int LDB);
// C := ALPHA*A*A' + BETA*C ("N") or ALPHA*A'*A + BETA*C ("T", "C"), UPLO triangle of C.
void F06YPF(char UPLO, char TRANS, int N, int K, double ALPHA, const double* A, int LDA, double BETA,
            double* C, int LDC);

inline constexpr auto& DGEMM = F06YAF;
inline constexpr auto& ZGEMM = F06ZAF;
inline constexpr auto& DTRSM = F06YJF;
inline constexpr auto& ZTRSM = F06ZJF;
inline constexpr auto& DSYRK = F06YPF;

}  // namespace orven
