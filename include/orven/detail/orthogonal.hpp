// SPDX-License-Identifier: BSD-3-Clause
// The internal routines of the orthogonal family: the steps its user-callable
// routines are built from, shared within the library and with its tests.
#pragma once

#include "orven/orthogonal.hpp"

namespace orven {

// ---------------------------------------------------------------- QR and RQ
void F02WEX(int N1, int N2, double& ALPHA, double* X1, int INCX1, double* X2, int INCX2, double TOL,
            double& ZETA);
// The complex counterpart of F02WEX's argument list: ALPHA, X1 and X2 are Complex, and THETA takes
// ZETA's place as the last argument, while TOL stays real.
void F02XEX(int N1, int N2, Complex& ALPHA, Complex* X1, int INCX1, Complex* X2, int INCX2, double TOL,
            Complex& THETA);

// ------------------------------------------------- scaled reflectors, rotations
void F01QAY(int N, double* X, bool NORMGIVEN, double& ZETA, double SMALL, double SQRTSMALL, double BIG);
void F01QAZ(int N, const double* U, double ZETA, double* Y);
double F01QAX(int NDIM, int N, double INIT, bool ADD, const double* X, const double* Y, bool GUARD);
void F01QAW(int N, double* Y, double A, const double* X, bool GUARD);
double F04JGV(int N, const double* X, double SMALL, double BIG);
// SCALE and SSQ are in-out references, the same pair that F04JGU takes by value, with BIG, to
// return a single double.
void F04JGT(int N, const double* X, double& SCALE, double& SSQ, double SMALL, bool GUARD);
double F04JGU(double SCALE, double SSQ, double BIG);
double F01LZZ(double A, double B, double SMALL, double BIG);
void F01LZW(double T, double& C, double& S, double SQEPS, double RSQEPS, double BIG);
// One C, S pair serves all N element pairs of X and Y, whereas F01LZX and the identically typed
// F02SZZ take arrays C and S beside a single vector X.
void F01LZY(int N, double C, double S, double* X, double* Y);
void F01LZX(int N, const double* C, const double* S, double* X);

// ------------------------------------------- bidiagonal QR, kept rotations
void F02SZZ(int N, const double* C, const double* S, double* X);
void F02WAZ(int M, int N, const double* QR, int NRQR, const double* ALPHA, const double* B, double* C);
void F02WAY(int N, const double* T, int NRT, double* PT, int NRPT);
void F02WCY(int N, const double* T, int NRT, double* Q, int NRQ, double* COSINES, double* SINES);

// ---------------------------------------------------------------- SVD drivers
int F02WDY(int N, const double* SV, double TOL);
// F02WDZ and F04JGR share the argument shape N, R, NRR, WORK and both return a double; F04JGS has
// the same shape without WORK.
double F02WDZ(int N, const double* R, int NRR, double* WORK);
double F04JGS(int N, const double* R, int NRR);
double F04JGR(int N, const double* R, int NRR, double* WORK);
void F04JGY(int N, const double* R, int NRR, const double* B, double* X, int& FAIL);
bool F04JGX(double X, double D, double SMALL);

// ---------------------------------------------- triangle SVD with sequences
void F02XUT(double TOL, int N, const double* D, const double* E, bool& ZERO, int& L);
void F02XUS(int N, double* D, double* E, bool WANT, double* C, double* S);
// F02XUW takes the arguments of F02XUS with a leading L, of the same type as the L that F02XUT
// gives back by reference.
void F02XUW(int L, int N, double* D, double* E, bool WANT, double* C, double* S);
// F02XUU returns C and S through references; F02XUV takes such a pair by value, alongside the CL,
// SL and CR, SR arrays that go with WANTLT and WANTRT.
void F02XUU(int MODE, double DL, double EL, double DKM1, double DK, double EKM2, double EKM1, double& C,
            double& S);
void F02XUV(char SHIFT, int L, int K, double* D, double* E, double C, double S, bool WANTLT, double* CL,
            double* SL, bool WANTRT, double* CR, double* SR);

}  // namespace orven
