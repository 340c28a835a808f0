// SPDX-License-Identifier: BSD-3-Clause
// Solvers for structured sparse systems (chapters F01 and F04).
//
//  - F04FAF: symmetric positive-definite tridiagonal A x = b by a twisted
//    factorization, eliminated from both ends towards the middle row.
//  - F01MCF: A = L D L' of a symmetric positive-definite matrix held by rows
//    in its lower envelope (variable bandwidth, "skyline" storage).
//    F04MCF solves one of six systems built from those factors, through
//    F04MCZ (dispatch), F04MCX (with L), F04MCY (with D), F04MCW (with L',
//    after the copy F04MCV).
//  - F04AXF: A x = b or A' x = b with a sparse LU factorization supplied in
//    row-wise packed storage (F04AXZ does the work).  Every index and length
//    of that factorization is trusted: callers that take it from outside
//    must check it first.
//
// Envelope storage: NROW(i), 1 <= NROW(i) <= i, counts the elements of row i
// from its first nonzero to the diagonal; the rows follow each other in one
// vector, each in increasing column order ending with its diagonal.
#pragma once

namespace orven {

// ---------------------------------------------------------------- tridiagonal

// Factorizes (JOB = 0) and solves, or solves with an earlier factorization
// (JOB = 1), the tridiagonal system with diagonal D and off-diagonal E(2..N).
void F04FAF(int JOB, int N, double* D, double* E, double* B, int& IFAIL);

// ---------------------------------------------------------------- envelope

// L D L' factorization of the envelope matrix A (by rows) into AL and D.
// NROW is used as scratch and holds the row lengths again on every return.
void F01MCF(int N, const double* A, int LAL, int* NROW, double* AL, double* D, int& IFAIL);

// Solves one of the systems ISELCT = 1..6 with the factors of F01MCF for the
// IR columns of B (leading dimension NRB) into X (leading dimension NRX).
void F04MCF(int N, const double* AL, int LAL, const double* D, const int* NROW, int IR, const double* B,
            int NRB, int ISELCT, double* X, int NRX, int& IFAIL);

// ---------------------------------------------------------------- sparse LU

// Solves A x = b (MTYPE = 1) or A' x = b (any other MTYPE) with the packed
// LU factorization A, ICN, IKEEP (N by 5: LENR, IP, IQ, LENRL, LENOFF),
// IDISP; RHS is overwritten by the solution, W is workspace of N, RESID
// receives the largest right-hand-side value dropped on a singular row.
void F04AXF(int N, const double* A, int LICN, const int* ICN, const int* IKEEP, double* RHS, double* W,
            int MTYPE, const int* IDISP, double& RESID);

}  // namespace orven
