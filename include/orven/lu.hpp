// LU and Cholesky factorizations of dense real matrices and the solves that
// use them (chapter F07).
//
//  - Standard LU, P*A = L*U with unit lower triangular L and partial
//    pivoting on the largest absolute value: F07ADF (DGETRF, blocked when the
//    block size stored under "F07ADF" exceeds 1), F07ADZ (DGETF2, unblocked),
//    F07ADY (row interchanges), F07AEF (DGETRS, solve).
//  - Crout LU with scaled pivoting, P*A = L*U with U unit upper triangular,
//    the pivot chosen relative to the 2-norm of its original row: F07ADG
//    (driver), F07ADH (unblocked step), F07ADJ (row interchanges from a
//    real-valued pivot vector), F07AEG (solve).
//  - Cholesky, A = U'*U or A = L*L': F07FDF (DPOTRF), F07FDZ (DPOTF2),
//    F07FEF (DPOTRS).
//  - Complex Crout LU with scaled pivoting, the twin of the real one with
//    the pivot measured by its modulus and no relative threshold: F07ARG
//    (driver), F07ARH (unblocked step), F07ARJ (row interchanges), F07ASG
//    (solve).
//
// Illegal arguments are reported through F06AAZ (hard failure, after INFO is
// set to minus the argument number); numerical failures come back in INFO.
#pragma once

#include "orven/complex.hpp"

namespace orven {

// ---------------------------------------------------------------- standard LU

// LU factorization with partial pivoting of the M by N matrix A.
void F07ADF(int M, int N, double* A, int LDA, int* IPIV, int& INFO);
// The same, unblocked.
void F07ADZ(int M, int N, double* A, int LDA, int* IPIV, int& INFO);
// Applies the interchanges IPIV(K1..K2) to the N columns of A (INCX < 0
// undoes them).  Pivots must be rows of A; nothing is checked.
void F07ADY(int N, double* A, int LDA, int K1, int K2, const int* IPIV, int INCX);
// Solves A*X = B ("N") or A'*X = B ("T", "C") with the factors of F07ADF.
void F07AEF(char TRANS, int N, int NRHS, const double* A, int LDA, const int* IPIV, double* B,
            int LDB, int& INFO);

inline constexpr auto& DGETRF = F07ADF;
inline constexpr auto& DGETF2 = F07ADZ;
inline constexpr auto& DGETRS = F07AEF;

// ---------------------------------------------------------------- Crout LU

// Crout LU with scaled pivoting of the M by N matrix A; RPIV (M entries) out:
// the pivot rows as reals in the first min(M, N) entries.
void F07ADG(int M, int N, double* A, int LDA, double* RPIV, int& INFO);
// The same, unblocked; RPIV in: reciprocals of the row norms.
void F07ADH(int M, int N, double* A, int LDA, double* RPIV, int& INFO);
// As F07ADY with pivots held as reals (read as the nearest integer).
void F07ADJ(int N, double* A, int LDA, int K1, int K2, const double* RPIV, int INCX);
// Solves A*X = B or A'*X = B with the factors of F07ADG.
void F07AEG(char TRANS, int N, int NRHS, const double* A, int LDA, const double* RPIV, double* B,
            int LDB, int& INFO);

// ---------------------------------------------------------------- complex Crout LU

// Crout LU with scaled pivoting of the complex M by N matrix A; RPIV (M
// entries) out: the pivot rows as reals in the first min(M, N) entries.
void F07ARG(int M, int N, Complex* A, int LDA, double* RPIV, int& INFO);
// The same, unblocked; RPIV in: reciprocals of the row norms.
void F07ARH(int M, int N, Complex* A, int LDA, double* RPIV, int& INFO);
// As F07ADJ on complex rows.
void F07ARJ(int N, Complex* A, int LDA, int K1, int K2, const double* RPIV, int INCX);
// Solves A*X = B, A'*X = B ("T") or A^H*X = B ("C") with the factors of
// F07ARG.
void F07ASG(char TRANS, int N, int NRHS, const Complex* A, int LDA, const double* RPIV, Complex* B,
            int LDB, int& INFO);

// ---------------------------------------------------------------- Cholesky

// Cholesky factorization of the symmetric positive-definite A held in its
// UPLO triangle.
void F07FDF(char UPLO, int N, double* A, int LDA, int& INFO);
// The same, unblocked.
void F07FDZ(char UPLO, int N, double* A, int LDA, int& INFO);
// Solves A*X = B with the factor of F07FDF.
void F07FEF(char UPLO, int N, int NRHS, const double* A, int LDA, double* B, int LDB, int& INFO);

inline constexpr auto& DPOTRF = F07FDF;
inline constexpr auto& DPOTF2 = F07FDZ;
inline constexpr auto& DPOTRS = F07FEF;

}  // namespace orven
