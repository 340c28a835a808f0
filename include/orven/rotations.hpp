// SPDX-License-Identifier: BSD-3-Clause
// Plane rotations, elementary reflectors, matrix utilities and rotation
// sequences (chapter F06).
//
// Storage conventions relied on by the factorizations and eigenvalue codes:
//  - real reflector (ZETA, z): P = I - u*u' with u = (ZETA; z); ZETA = 0
//    means P = I, otherwise 1 <= ZETA <= sqrt(2) and u'u = 2;
//  - complex reflector (THETA, z): THETA = 0 means P = I; Re THETA <= 0,
//    THETA /= 0 means P = diag(THETA, 1, ..., 1); Re THETA > 0 means
//    P = I - gamma*u*u^H with u = (Re THETA; z), gamma = 1 + i*Im THETA;
//  - real rotation (c, s), c >= 0, acts on a pair (p, q) as
//    p := c*p + s*q, q := -s*p + c*q; complex rotation (c real, s complex)
//    as p := c*p + conj(s)*q, q := -s*p + c*q; a generator stores the
//    tangent t = s/c in place of the element it annihilates;
//  - a rotation sequence C(k), S(k), K1 <= k < K2 (1-based k) acts on the
//    planes (k, k+1) (pivot "V"), (K1, k+1) ("T") or (k, K2) ("B"), in the
//    order k = K1..K2-1 (direction "F") or K2-1..K1 ("B"), on pairs of rows
//    (side "L") or on pairs of columns (side "R", where a column pair of row
//    i is updated as p := c*p + s*q, q := -conj(s)*p + c*q).
//
// Complex vectors and matrices are arrays of Complex (pairs of doubles, real
// part first; leading dimensions and increments count complex elements);
// complex scalars travel as Complex.
// Option letters are compared on their first character without regard to
// case; an unknown letter makes a routine do nothing.
#pragma once

#include "orven/complex.hpp"

namespace orven {

// ================================================================ generators

// Real reflector that maps (ALPHA; x) to (beta; 0): ALPHA := beta,
// x := z, ZETA as above.  x is negligible (P = I) when its largest element
// is at most max(eps*|ALPHA|, TOL).  INCX >= 1.
void F06FRF(int N, double& ALPHA, double* X, int INCX, double TOL, double& ZETA);

// Complex reflector that maps (ALPHA; x) to ((beta, 0); 0): ALPHA :=
// (beta, 0), x := z, THETA as above.  INCX >= 1.
void F06HRF(int N, Complex& ALPHA, Complex* X, int INCX, double TOL, Complex& THETA);

// Real rotation that annihilates B against A: A := r, B := tangent.
void F06BAF(double& A, double& B, double& C, double& S);

// (C, S) rebuilt from a tangent T.
void F06BCF(double T, double& C, double& S);

// A/B without overflow; OVFL := 1 when the quotient is not representable
// (a saturated value of magnitude 1/X02AMF is returned) or for 0/0.
double F06BLF(double A, double B, int& OVFL);

// Complex rotation that annihilates B against A: A := r, B := tangent.
void F06CAF(Complex& A, Complex& B, double& C, Complex& S);

// (C, S) rebuilt from a complex tangent T.
void F06CCF(Complex T, double& C, Complex& S);

// Complex A/B without overflow; OVFL as for F06BLF.
Complex F06CLF(Complex A, Complex B, int& OVFL);

// N rotations that reduce (ALPHA; x) (PIV/DIR "F"/"F" or "V"/"B") or
// (x; ALPHA) ("F"/"B" or "V"/"F") to a multiple of a unit vector: ALPHA :=
// beta, x(k) := tangent of rotation k, rotation k in (C(k), S(k)).
void F06FQF(char PIV, char DIR, int N, double& ALPHA, double* X, int INCX, double* C, double* S);

// Complex version of F06FQF: C real, ALPHA, X and S complex.
void F06HQF(char PIV, char DIR, int N, Complex& ALPHA, Complex* X, int INCX, double* C, Complex* S);

// ================================================================ utilities

// B := part PART ("G" general, "U" upper, "L" lower trapezoid) of the
// m by n matrix A.
void F06QFF(char PART, int M, int N, const double* A, int LDA, double* B, int LDB);
void F06TFF(char PART, int M, int N, const Complex* A, int LDA, Complex* B, int LDB);

// Part PART of A := VAL, then its diagonal := DVAL when DVAL differs.
void F06QHF(char PART, int M, int N, double VAL, double DVAL, double* A, int LDA);
void F06THF(char PART, int M, int N, Complex VAL, Complex DVAL, Complex* A, int LDA);

// Interchanges rows (SIDE "L") or columns ("R") i and RPERM(i) of B, over
// its K columns (rows), for i = 1..N in the order SIDE/TRANS give.
void F06QKF(char SIDE, char TRANS, int N, const double* RPERM, int K, double* B, int LDB);
void F06VKF(char SIDE, char TRANS, int N, const double* RPERM, int K, Complex* B, int LDB);

// Applies the rotation sequence (C(k), S(k)), K1 <= k < K2, to the m by n
// matrix A from SIDE with pivot PIV and direction DIR.
void F06QXF(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C, const double* S,
            double* A, int LDA);
// Complex rotations (C real, S complex) on a complex A.
void F06TXF(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C, const Complex* S,
            Complex* A, int LDA);
// Real rotations on a complex A.
void F06VXF(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C, const double* S,
            Complex* A, int LDA);

// Applies the rotations k = K1..K2-1 in the planes (k, k+1) to the upper
// triangular n by n A from SIDE and restores the triangle with rotations
// from the other side, which are returned in C, S.
void F06QTF(char SIDE, int N, int K1, int K2, double* C, double* S, double* A, int LDA);
void F06TTF(char SIDE, int N, int K1, int K2, double* C, Complex* S, Complex* A, int LDA);

}  // namespace orven
