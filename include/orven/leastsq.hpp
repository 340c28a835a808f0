// Linear least squares with rank determination.
//
//   F04JGF  minimal-norm solution of min ||b - A x||, A M by N, M >= N:
//           QR first; the SVD of R when R is too ill-conditioned for TOL
//   F04JGZ  the solution and the standard error from F02WDF's factors
//   F04JAY  x = V S^+ c over the leading IRANK singular values
//   F04JGW  Euclidean norm, overflow-safe
#pragma once

namespace orven {

void F04JGF(int M, int N, double* A, int NRA, double* B, double TOL, bool& SVD, double& SIGMA,
            int& IRANK, double* WORK, int LWORK, int& IFAIL);
void F04JGZ(int M, int N, bool SVD, int IRANK, double* B, const double* A, int NRA,
            const double* SV, int NSV, double* X, double& SIGMA, double* WORK, int& IFAIL);
void F04JAY(int N, int IRANK, const double* SV, int NSV, const double* C, const double* PT,
            int NRPT, double* X, double* WORK);
double F04JGW(int N, const double* X);

}  // namespace orven
