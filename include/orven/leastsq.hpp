// SPDX-License-Identifier: BSD-3-Clause
// Linear least squares with rank determination.
//
//   F04JGF  minimal-norm solution of min ||b - A x||, A M by N, M >= N:
//           QR first; the SVD of R when R is too ill-conditioned for TOL
//   F04JGZ  the solution and the standard error from F02WDF's factors
//   F04JAY  x = V S^+ c over the leading IRANK singular values
//   F04JGW  Euclidean norm, overflow-safe
#pragma once

namespace orven {

void F04JGF(int M, int N, double* A, int NRA, double* B, double TOL, bool& SVD, double& SIGMA, int& IRANK,
            double* WORK, int LWORK, int& IFAIL);

}  // namespace orven
