// SPDX-License-Identifier: BSD-3-Clause
// Real orthogonal factorizations and the singular value decomposition.
//
// QR and RQ by Householder reflectors (reflector u = (zeta; z), H = I - u*u'):
//   F01QCF  A = Q (R; 0), M >= N          F01QDF  B := Q*B or Q'*B
//   F01QEF  the first NCOLQ columns of Q  F01QJF  A = (R 0) P', M <= N
//   F01QKF  the first NROWP rows of P'    F02WEX  reflector of a split vector
// and their complex counterparts (reflector (THETA, z): THETA = 0 identity;
// Re THETA <= 0 a phase, THETA on the diagonal; Re THETA > 0 the reflector
// I - (1 + i*Im THETA)*u*u^H, u = (Re THETA; z)), R with a real diagonal:
//   F01RCF  A = Q (R; 0), M >= N          F01RDF  B := Q*B or Q^H*B
//   F01REF  the first NCOLQ columns of Q  F01RJF  A = (R 0) P^H, M <= N
//   F01RKF  the first NROWP rows of P^H   F02XEX  reflector of a split vector
// The older, rotation-based SVD path (behind the least-squares solver):
//   F01QAF  QR with scaled reflectors H = I - u*u'/zeta, overflow-safe
//   F01LZF  triangle to bidiagonal by rotations, tangents kept in place
//   F02SZF  bidiagonal singular values by shifted QR (superdiagonal E(2..N))
//   F02WAZ  C := Q'*B for F01QAF's reflectors
//   F02WAY  P' from F01LZF's column tangents, F02WCY the row-rotation matrix
//   F02WDF  QR, condition of R, and the SVD of R when R is ill-conditioned
// The SVD drivers and their rotation-sequence core:
//   F02WEF  A = Q S P' for any M by N A       F02WUF  the same for a triangle
//   F02SWF  triangle to bidiagonal, Q formed   F02SXF  P' from the tangents
//   F02SYF  bidiagonal singular values (superdiagonal E(1..N-1)), sorted
// Complex SVD (real bidiagonal, the real iteration's rotations applied to
// complex matrices):
//   F02XEF  A = Q S P^H for any M by N A      F02XUF  the same for a triangle
//   F02UWF  triangle to real bidiagonal        F02UXF  P^H from tangents and phases
//   F02UYF  F02SYF on complex B, Y, Z
//
// Failures: the routines of the first and last groups count their invalid
// arguments, report each one and leave with IFAIL = -1; the older routines
// (F01QAF, F01LZF, F02SZF, F02WDF) replace an IFAIL of 0 on entry by 1 and
// leave with that value and no records when an argument is wrong.  Logical
// arguments are bool; a logical in/out argument is bool&.
#pragma once

#include "orven/complex.hpp"

namespace orven {

// ---------------------------------------------------------------- argument checks
// The QR, RQ and SVD routines below count their invalid arguments: each has
// a check here, a pure function of the arguments it checks (named as the
// routine names them) that lists what the routine refuses, in the order
// the routine reports it.  The routine reports what its check finds; a
// caller that sizes arrays for a routine asks the same check whether the
// routine will accept a call before it relies on the routine's sizes.

// An argument a routine refuses: its name and the value supplied, a number
// or, for an option argument, the letter as given.
struct InvalidArgument {
    const char* name = "";
    bool option = false;
    int value = 0;
    char letter = ' ';
};

// What a check found, in the order of the routine's checks.
struct ArgumentCheck {
    InvalidArgument invalid[8];
    int count = 0;
    bool accepted() const { return count == 0; }
};

// F01QCF, F01RCF (QR) and F01QJF, F01RJF (RQ).
struct FactorArguments {
    int M, N, LDA;
};
// F01QDF, F01RDF.
struct ApplyQArguments {
    char TRANS, WHERET;
    int M, N, LDA, NCOLB, LDB;
};
// F01QEF, F01REF.
struct FormQArguments {
    char WHERET;
    int M, N, NCOLQ, LDA;
};
// F01QKF, F01RKF.
struct FormPArguments {
    char WHERET;
    int M, N, NROWP, LDA;
};
// F02WEF, F02XEF (LDPT stands for F02XEF's LDPH).
struct SvdArguments {
    int M, N, LDA, NCOLB, LDB;
    bool WANTQ;
    int LDQ;
    bool WANTP;
    int LDPT;
};

ArgumentCheck f01qcf_check(const FactorArguments& a);
ArgumentCheck f01rcf_check(const FactorArguments& a);
ArgumentCheck f01qjf_check(const FactorArguments& a);
ArgumentCheck f01rjf_check(const FactorArguments& a);
ArgumentCheck f01qdf_check(const ApplyQArguments& a);
ArgumentCheck f01rdf_check(const ApplyQArguments& a);
ArgumentCheck f01qef_check(const FormQArguments& a);
ArgumentCheck f01ref_check(const FormQArguments& a);
ArgumentCheck f01qkf_check(const FormPArguments& a);
ArgumentCheck f01rkf_check(const FormPArguments& a);
ArgumentCheck f02wef_check(const SvdArguments& a);
ArgumentCheck f02xef_check(const SvdArguments& a);

// ---------------------------------------------------------------- QR and RQ

void F01QCF(int M, int N, double* A, int LDA, double* ZETA, int& IFAIL);
void F01QDF(char TRANS, char WHERET, int M, int N, double* A, int LDA, const double* ZETA, int NCOLB,
            double* B, int LDB, double* WORK, int& IFAIL);
void F01QEF(char WHERET, int M, int N, int NCOLQ, double* A, int LDA, const double* ZETA, double* WORK,
            int& IFAIL);
void F01QJF(int M, int N, double* A, int LDA, double* ZETA, int& IFAIL);
void F01QKF(char WHERET, int M, int N, int NROWP, double* A, int LDA, const double* ZETA, double* WORK,
            int& IFAIL);

void F01RCF(int M, int N, Complex* A, int LDA, Complex* THETA, int& IFAIL);
void F01RDF(char TRANS, char WHERET, int M, int N, Complex* A, int LDA, const Complex* THETA, int NCOLB,
            Complex* B, int LDB, Complex* WORK, int& IFAIL);
void F01REF(char WHERET, int M, int N, int NCOLQ, Complex* A, int LDA, const Complex* THETA, Complex* WORK,
            int& IFAIL);
void F01RJF(int M, int N, Complex* A, int LDA, Complex* THETA, int& IFAIL);
void F01RKF(char WHERET, int M, int N, int NROWP, Complex* A, int LDA, const Complex* THETA, Complex* WORK,
            int& IFAIL);

// ------------------------------------------------- scaled reflectors, rotations

void F01QAF(int M, int N, const double* A, int NRA, double* QR, int NRQR, double* ALPHA, int& IFAIL);

void F01LZF(int N, const double* A, int NRA, double* C, int NRC, bool WANTB, double* B, bool WANTQ,
            bool WANTY, double* Y, int NRY, int LY, bool WANTZ, double* Z, int NRZ, int NCZ, double* D,
            double* E, double* WORK1, double* WORK2, int& IFAIL);

// ------------------------------------------- bidiagonal QR, kept rotations

void F02SZF(int N, const double* D, const double* E, double* SV, bool WANTB, double* B, bool WANTY, double* Y,
            int NRY, int LY, bool WANTZ, double* Z, int NRZ, int NCZ, double* WORK1, double* WORK2,
            double* WORK3, int& IFAIL);

// ---------------------------------------------------------------- SVD drivers

void F02WEF(int M, int N, double* A, int LDA, int NCOLB, double* B, int LDB, bool WANTQ, double* Q, int LDQ,
            double* SV, bool WANTP, double* PT, int LDPT, double* WORK, int& IFAIL);
void F02WUF(int N, double* A, int LDA, int NCOLB, double* B, int LDB, bool WANTQ, double* Q, int LDQ,
            double* SV, bool WANTP, double* WORK, int& IFAIL);
void F02WDF(int M, int N, double* A, int NRA, bool WANTB, double* B, double TOL, bool& SVD, int& IRANK,
            double* Z, double* SV, bool WANTR, double* R, int NRR, bool WANTPT, double* PT, int NRPT,
            double* WORK, int LWORK, int& IFAIL);

// Length of WORK that F02WEF uses for these arguments (at least 1); 0 when
// M or N is 0 (nothing is touched).  Callers that size WORK from user input
// check it against this before the call.
long f02wef_work_length(int M, int N, int NCOLB, bool WANTQ, bool WANTP);
// The same for F02XEF: the lengths of RWORK and CWORK (0 when M or N is 0).
void f02xef_work_lengths(int M, int N, int NCOLB, bool WANTQ, bool WANTP, long& LRWORK, long& LCWORK);

// ---------------------------------------------- triangle SVD with sequences

void F02SWF(int N, double* A, int LDA, double* D, double* E, int NCOLY, double* Y, int LDY, bool WANTQ,
            double* Q, int LDQ, int& IFAIL);
void F02SXF(int N, double* A, int LDA, int NCOLY, double* Y, int LDY, double* WORK, int& IFAIL);
void F02SYF(int N, double* D, double* E, int NCOLB, double* B, int LDB, int NROWY, double* Y, int LDY,
            int NCOLZ, double* Z, int LDZ, double* WORK, int& IFAIL);

// ------------------------------------------------------------- complex SVD
// Their real twins' arguments with complex matrices; the bidiagonal matrix
// and the singular values stay real.

void F02XEF(int M, int N, Complex* A, int LDA, int NCOLB, Complex* B, int LDB, bool WANTQ, Complex* Q,
            int LDQ, double* SV, bool WANTP, Complex* PH, int LDPH, double* RWORK, Complex* CWORK,
            int& IFAIL);
void F02XUF(int N, Complex* A, int LDA, int NCOLB, Complex* B, int LDB, bool WANTQ, Complex* Q, int LDQ,
            double* SV, bool WANTP, double* RWORK, Complex* CWORK, int& IFAIL);
void F02UWF(int N, Complex* A, int LDA, double* D, double* E, int NCOLY, Complex* Y, int LDY, bool WANTQ,
            Complex* Q, int LDQ, Complex* CWORK, int& IFAIL);
void F02UXF(int N, Complex* A, int LDA, int NCOLY, Complex* Y, int LDY, double* RWORK, Complex* CWORK,
            int& IFAIL);
void F02UYF(int N, double* D, double* E, int NCOLB, Complex* B, int LDB, int NROWY, Complex* Y, int LDY,
            int NCOLZ, Complex* Z, int LDZ, double* WORK, int& IFAIL);

}  // namespace orven
