// SPDX-License-Identifier: BSD-3-Clause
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
// Solves A*X = B ("N") or A'*X = B ("T", "C") with the factors of F07ADF.
void F07AEF(char TRANS, int N, int NRHS, const double* A, int LDA, const int* IPIV, double* B, int LDB,
            int& INFO);

inline constexpr auto& DGETRF = F07ADF;
inline constexpr auto& DGETRS = F07AEF;

// ---------------------------------------------------------------- Cholesky

// Cholesky factorization of the symmetric positive-definite A held in its
// UPLO triangle.
void F07FDF(char UPLO, int N, double* A, int LDA, int& INFO);
// Solves A*X = B with the factor of F07FDF.
void F07FEF(char UPLO, int N, int NRHS, const double* A, int LDA, double* B, int LDB, int& INFO);

inline constexpr auto& DPOTRF = F07FDF;
inline constexpr auto& DPOTRS = F07FEF;

}  // namespace orven
