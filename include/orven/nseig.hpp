// SPDX-License-Identifier: BSD-3-Clause
// Eigenvalues and eigenvectors of a real general (nonsymmetric) matrix.
//
// The work is split into stages that the two drivers share:
//   F01ATF  balancing: isolate eigenvalues by permutation, scale the rest
//           by powers of the radix (exchange step F01ATZ);
//   F01AKF  reduction to upper Hessenberg form by stabilized elementary
//           similarities (direct, column by column);
//   F02APF  Francis double-shift QR iteration for the eigenvalues;
//   F01APF  the elimination transformation as an explicit matrix;
//   F01AUF  the balancing undone on the rows of a matrix;
//   F02AQF  double-shift QR with accumulated transformations, then the
//           eigenvectors by back-substitution and back-transformation.
// F02AFF (eigenvalues) and F02AGF (eigenvalues and normalized eigenvectors)
// are the drivers.  Matrices are column-major with a leading dimension;
// eigenvalues come as real and imaginary parts, a complex conjugate pair in
// consecutive positions with the positive imaginary part first.  ITS(j) is
// the number of QR iterations spent on eigenvalue j, negated at the second
// member of a pair found together.
//
// A complex general matrix is held as two real arrays, AR with its real and
// AI with its imaginary parts, and goes through the same plan:
//   F01AVF  balancing (exchange step F01AVZ), sizes by complex modulus;
//   F01AMF  reduction to upper Hessenberg form by stabilized elementary
//           similarities (direct, column by column);
//   F02ANF  complex LR iteration with interchanges and origin shifts;
//   F02AKY  the elimination transformation as an explicit matrix;
//   F01AWF  the balancing undone on the rows of a matrix;
//   F02AKZ  the shifts and deflation of the LR iteration driving unitary
//           steps (plane rotations), accumulated; then the eigenvectors by
//           back-substitution and back-transformation.
// F02AJF (eigenvalues) and F02AKF (eigenvalues and normalized eigenvectors)
// are its drivers.
#pragma once

namespace orven {

// All eigenvalues of the N by N real matrix A (destroyed).  Error code 1:
// more than 30*N QR iterations in all.  No argument checks: N >= 1 and
// IA >= N are the caller's to guarantee.
void F02AFF(double* A, int IA, int N, double* EVALR, double* EVALI, int* ITS, int& IFAIL);

// All eigenvalues and eigenvectors of A (destroyed).  Column j of VR + i*VI
// is the eigenvector of eigenvalue j, of unit Euclidean norm with its
// largest component real and positive.  Error code 1 as F02AFF.  No
// argument checks: N >= 1, IA, IVR, IVI >= N are the caller's to guarantee.
void F02AGF(double* A, int IA, int N, double* EVALR, double* EVALI, double* VR, int IVR, double* VI, int IVI,
            int* ITS, int& IFAIL);

// Balances A in place: permutations isolate eigenvalues into rows and
// columns outside KLOW..KHIGH, and the block KLOW..KHIGH is scaled by powers
// of RADIX.  SCALE records the exchanges (outside the block) and the scale
// factors (inside it).
void F01ATF(int N, int RADIX, double* A, int IA, int& KLOW, int& KHIGH, double* SCALE);

// Reduces rows and columns KLOW..KHIGH of A to upper Hessenberg form by
// elimination with partial pivoting applied as similarities; the
// multipliers stay below the subdiagonal and IROW(j) is the pivot row of
// step j (j = KLOW+1..KHIGH).
void F01AKF(int N, int KLOW, int KHIGH, double* A, int IA, int* IROW);

// Eigenvalues of the upper Hessenberg matrix A (destroyed) by the
// double-shift QR iteration; EPS is the relative machine precision.  Error
// code 1: the budget of 30*N iterations is used up.
void F02APF(int N, double EPS, double* A, int IA, double* EVALR, double* EVALI, int* ITS, int& IFAIL);

// V := the transformation matrix of the elimination left in A and IROW by
// F01AKF.
void F01APF(int N, int KLOW, int KHIGH, const int* IROW, const double* A, int IA, double* V, int IV);

// Undoes the balancing recorded in SCALE on the rows of the N by M matrix V.
void F01AUF(int N, int KLOW, int KHIGH, int M, const double* SCALE, double* V, int IV);

// Eigenvalues and packed eigenvectors of the upper Hessenberg matrix A
// (destroyed), V holding the transformation that produced A on entry.
// Rows and columns outside LOW..UPP hold isolated eigenvalues.  Column j of
// V returns the eigenvector of a real eigenvalue j; for a pair at j, j+1,
// columns j and j+1 hold the real and imaginary parts of the vector of the
// eigenvalue with positive imaginary part.  Error code 1 as F02APF.
void F02AQF(int N, int LOW, int UPP, double EPS, double* A, int IA, double* V, int IV, double* EVALR,
            double* EVALI, int* ITS, int& IFAIL);

// ---------------------------------------------------------------- complex

// All eigenvalues of the N by N complex matrix AR + i*AI (both destroyed),
// unsorted, in the positions where they deflated.  IROW (N) is workspace.
// Error code 1: more than 30*N LR iterations in all.  No argument checks:
// N >= 1 and IAR, IAI >= N are the caller's to guarantee.
void F02AJF(double* AR, int IAR, double* AI, int IAI, int N, double* EVALR, double* EVALI, int* IROW,
            int& IFAIL);

// All eigenvalues and eigenvectors of AR + i*AI (destroyed).  Column j of
// VR + i*VI is the eigenvector of eigenvalue j, of unit Euclidean norm with
// its largest component real and positive.  Error code 1 as F02AJF.  No
// argument checks: N >= 1, IAR, IAI, IVR, IVI >= N are the caller's to
// guarantee.
void F02AKF(double* AR, int IAR, double* AI, int IAI, int N, double* EVALR, double* EVALI, double* VR,
            int IVR, double* VI, int IVI, int* IROW, int& IFAIL);

// Balances AR + i*AI in place as F01ATF does a real matrix, the size of an
// element being its complex modulus.
void F01AVF(int N, int RADIX, double* AR, int IAR, double* AI, int IAI, int& KLOW, int& KHIGH, double* SCALE);

// Reduces rows and columns KLOW..KHIGH of AR + i*AI to upper Hessenberg
// form by elimination with partial pivoting applied as similarities; the
// multipliers stay below the subdiagonal (rows put back in the order in
// which each column was formed) and IROW(j) is the pivot row of step j.
void F01AMF(int N, int KLOW, int KHIGH, double* AR, int IAR, double* AI, int IAI, int* IROW);

// Eigenvalues of the upper Hessenberg matrix AR + i*AI (destroyed) by the
// complex LR iteration; EPS is the relative machine precision.  EVALR also
// holds the interchange flags of the current step.  Error code 1: the
// budget of 30*N iterations is used up.
void F02ANF(int N, double EPS, double* AR, int IAR, double* AI, int IAI, double* EVALR, double* EVALI,
            int& IFAIL);

// Undoes the balancing recorded in SCALE on the rows of the N by M matrix
// VR + i*VI (F01AUF on both arrays).
void F01AWF(int N, int KLOW, int KHIGH, int M, const double* SCALE, double* VR, int IVR, double* VI, int IVI);

}  // namespace orven
