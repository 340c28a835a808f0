// SPDX-License-Identifier: BSD-3-Clause
// The real symmetric eigenproblem: all eigenvalues, and optionally all
// eigenvectors, of a real symmetric matrix given by its lower triangle.
//
// Drivers:
//   F02AAF  eigenvalues only           = F01AGF + F02AVF
//   F02ABF  eigenvalues and vectors    = F01AJF + F02AMF
// Stages (reused by the generalized, bisection, Hermitian and
// simultaneous-iteration routines):
//   F01AGF  Householder reduction to tridiagonal form, vectors kept in A
//   F01AJF  the same reduction, orthogonal matrix accumulated in Z
//   F02AVF  shifted QL on a tridiagonal matrix, eigenvalues only
//   F02AMF  shifted QL transforming Z into the eigenvector matrix
//
// A symmetric tridiagonal matrix is held as D (diagonal) and E, where E(i),
// i = 2..N, couples rows i-1 and i; E(1) is 0 after a reduction and ignored
// by the QL routines.
//
// The complex Hermitian eigenproblem, the matrix A = AR + i AI held as its
// real and imaginary parts in two real arrays:
//   F02AWF  eigenvalues only           = F01BCF + F02AVF
//   F02AXF  eigenvalues and vectors    = F01BCF + F02AYF, vectors normalised
//   F01BCF  reduction to real tridiagonal form by complex Householder
//           transformations, the unitary matrix accumulated in place of A
//   F02AYF  shifted QL transforming a complex VR + i VI (as F02AMF)
//
// None of these routines checks N or the leading dimensions: the callers
// guarantee N >= 1 and IA, IV, IZ >= N.  (An N below 1 returns at once
// without touching any array.)
#pragma once

namespace orven {

void F01AGF(int N, double TOL, double* A, int IA, double* D, double* E, double* E2);
void F01AJF(int N, double TOL, const double* A, int IA, double* D, double* E, double* Z, int IZ);
void F02AVF(int N, double EPS, double* D, double* E, int& IFAIL);
void F02AMF(int N, double EPS, double* D, double* E, double* Z, int IZ, int& IFAIL);

void F01BCF(int N, double TOL, double* AR, int IAR, double* AI, int IAI, double* D, double* E, double* WKR,
            double* WKI);
void F02AYF(int N, double EPS, double* D, double* E, double* VR, int IVR, double* VI, int IVI, int& IFAIL);

void F02AAF(double* A, int IA, int N, double* EVAL, double* WORK, int& IFAIL);
void F02ABF(const double* A, int IA, int N, double* EVAL, double* V, int IV, double* WORK, int& IFAIL);
void F02AWF(double* AR, int IAR, double* AI, int IAI, int N, double* EVAL, double* WORK, double* WKR,
            double* WKI, int& IFAIL);
void F02AXF(const double* AR, int IAR, const double* AI, int IAI, int N, double* EVAL, double* VR, int IVR,
            double* VI, int IVI, double* WORK, double* WKR, double* WKI, int& IFAIL);

}  // namespace orven
