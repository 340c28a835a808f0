// SPDX-License-Identifier: BSD-3-Clause
// Generalized eigenproblems A x = lambda B x.
//
// Symmetric-definite (A symmetric, B symmetric positive-definite, both given
// by their upper triangles): B = L L' by Cholesky, the standard problem
// C y = lambda y with C = L^-1 A L^-T is solved by the symmetric stages, and
// x = L^-T y.
//   F02ADF  eigenvalues only           = F01AEF + F01AGF + F02AVF
//   F02AEF  eigenvalues and vectors    = F01AEF + F01AJF + F02AMF + F01AFF
//   F01AEF  the reduction to C (lower triangle of A), L in B and DL
//   F01AFF  the back-transformation x = L^-T y of columns of Z
//
// General real pencils, by the QZ algorithm (no inverse of B is formed):
//   F02BJF  driver: eigenvalues (ALPR + i ALPI) / BETA, optionally vectors
//   F02BJW  reduction to Hessenberg-triangular form (V accumulated)
//   F02BJX  QZ iteration to quasi-triangular A, triangular B
//   F02BJY  2 by 2 blocks of real pairs split; ALPR, ALPI, BETA
//   F02BJZ  eigenvectors: back-substitution, transformation, normalization
// The tolerance epsb of F02BJX travels to F02BJY and F02BJZ in B(N, 1).
//
// Only F01AEF checks its arguments; the other routines expect N >= 1 and
// leading dimensions >= N from their callers.
#pragma once

namespace orven {

// ---------------------------------------------------------------- symmetric-definite

void F02ADF(double* A, int IA, double* B, int IB, int N, double* EVAL, double* DL, int& IFAIL);
void F02AEF(double* A, int IA, double* B, int IB, int N, double* EVAL, double* V, int IV, double* DL,
            double* WORK, int& IFAIL);
void F01AEF(int N, double* A, int IA, double* B, int IB, double* DL, int& IFAIL);
void F01AFF(int N, int M1, int M2, double* B, int IB, double* DL, double* Z, int IZ);

// ---------------------------------------------------------------- QZ

void F02BJF(int N, double* A, int IA, double* B, int IB, double EPS1, double* ALPR, double* ALPI,
            double* BETA, bool MATV, double* V, int IV, int* ITS, int& IFAIL);

}  // namespace orven
