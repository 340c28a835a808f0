// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the lu family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/lu.hpp"

namespace orven {

// ---------------------------------------------------------------- standard LU
// F07ADF unblocked.
void F07ADZ(int M, int N, double* A, int LDA, int* IPIV, int& INFO);
// Applies the interchanges IPIV(K1..K2) to the N columns of A (INCX < 0
// undoes them).  Pivots must be rows of A; nothing is checked.
void F07ADY(int N, double* A, int LDA, int K1, int K2, const int* IPIV, int INCX);
inline constexpr auto& DGETF2 = F07ADZ;

// ---------------------------------------------------------------- Crout LU
// Crout LU with scaled pivoting of the M by N matrix A; RPIV (M entries) out:
// the pivot rows as reals in the first min(M, N) entries.
void F07ADG(int M, int N, double* A, int LDA, double* RPIV, int& INFO);
// The same, unblocked; RPIV in: reciprocals of the row norms.
void F07ADH(int M, int N, double* A, int LDA, double* RPIV, int& INFO);
// As F07ADY with pivots held as reals (read as the nearest integer).
void F07ADJ(int N, double* A, int LDA, int K1, int K2, const double* RPIV, int INCX);
// Solves A*X = B or A'*X = B with the factors of F07ADG.
void F07AEG(char TRANS, int N, int NRHS, const double* A, int LDA, const double* RPIV, double* B, int LDB,
            int& INFO);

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
void F07ASG(char TRANS, int N, int NRHS, const Complex* A, int LDA, const double* RPIV, Complex* B, int LDB,
            int& INFO);

// ---------------------------------------------------------------- Cholesky
// F07FDF unblocked.
void F07FDZ(char UPLO, int N, double* A, int LDA, int& INFO);
inline constexpr auto& DPOTF2 = F07FDZ;

}  // namespace orven
