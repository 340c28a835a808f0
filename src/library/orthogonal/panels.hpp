// SPDX-License-Identifier: BSD-3-Clause
// Fast paths of the Householder QR routines, real and complex: the
// reflectors are applied to groups of columns held row by row in a buffer,
// several reflectors per visit of a group, every element receiving exactly
// the operations of the kernel pair (F06PAF "T" and F06PMF, or F06SAF "C"
// and F06SNF) of the plain loops in the same order.
// Each returns false when it does not apply (no vector unit, or a matrix too
// tall for the buffer); the caller then runs its plain loop.  A reflector
// stored in A has its head (zeta_k, Re theta_k) lent to A(k, k) while it is
// applied, as in the plain loops; A is as it was when the routine returns.
#pragma once

#include "orven/complex.hpp"

namespace orven::orth {

// F01QCF after its checks, N >= 1 (ZETA(N) is left for the caller when M = N).
bool qr_panels(int M, int N, double* A, int LDA, double* ZETA);
bool qr_panels(int M, int N, Complex* A, int LDA, Complex* THETA);
// F01QDF after its checks, min(NCOLB, N) >= 1: H_1..H_N in turn (FORWARD,
// Q'B) or H_N..H_1; zeta_k from ZETA (SEP) or from A(k, k).
bool apply_q_panels(bool forward, bool sep, int M, int N, double* A, int LDA, const double* ZETA, int NCOLB,
                    double* B, int LDB);
bool apply_q_panels(bool forward, bool sep, int M, int N, Complex* A, int LDA, const Complex* THETA,
                    int NCOLB, Complex* B, int LDB);
// F01QEF after its checks, NCOLQ >= 1.
bool form_q_panels(bool sep, int M, int N, int NCOLQ, double* A, int LDA, const double* ZETA);
bool form_q_panels(bool sep, int M, int N, int NCOLQ, Complex* A, int LDA, const Complex* THETA);
// F01QAF after the copy, M >= 2, N >= 1.
bool scaled_qr_panels(int M, int N, double* QR, int NRQR, double* ALPHA, double small, double sqrtsmall,
                      double big);

}  // namespace orven::orth
