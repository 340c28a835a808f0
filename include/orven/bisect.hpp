// SPDX-License-Identifier: BSD-3-Clause
// Selected eigenvalues of a real symmetric matrix, those in a half-open
// interval [ALB, UB), and their eigenvectors, by bisection with Sturm
// counts and inverse iteration.
//
//   F02BBF  driver: F01AGF (reduction to tridiagonal form), F02BEF, F01AHF
//   F02BEF  the tridiagonal matrix split into unreduced blocks; in each
//           block the eigenvalues in the interval by bisection, their
//           vectors by inverse iteration
//   F02BEZ  Sturm count: the number of eigenvalues of a block below x
//   F01AHF  back-transformation of vectors with the Householder vectors
//           that F01AGF left in A
//
// The tridiagonal matrix is D (diagonal), E (E(i) couples rows i-1 and i)
// and E2 (the squares of E), as F01AGF returns it.  The eigenvalues come
// block by block from the top of the matrix, ascending within each block.
// None of these routines checks its arguments: N >= 1 and IA, IV >= N are
// the caller's to guarantee.
#pragma once

namespace orven {

void F02BBF(double* A, int IA, int N, double ALB, double UB, int M, int& NEV, double* EVAL, double* V, int IV,
            double* D, double* E, double* E2, double* XW, double* EC, int* LW, int* ITS, int& IFAIL);
void F02BEF(int N, const double* D, double ALB, double UB, double EPS, double T1, const double* E, double* E2,
            int M, int& NEV, double* EVAL, double* V, int IV, int* ITS, double* XW, int* LW, int& IFAIL);
void F01AHF(int N, int M1, int M2, const double* A, int IA, const double* EC, double* Z, int IZ);

}  // namespace orven
