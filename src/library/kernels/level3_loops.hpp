// SPDX-License-Identifier: BSD-3-Clause
// Working loops of the Level-3 kernels, after the checks and quick returns
// (ALPHA /= 0 on entry to each); dispatch.cpp runs each one through the
// forms of the instruction set in use or the plain loops.
#pragma once

#include "orven/complex.hpp"

namespace orven::kern {

// C := ALPHA*op(A)*op(B) + BETA*C; ta/tb true for a transposed operand.
void gemm(bool ta, bool tb, int M, int N, int K, double ALPHA, const double* A, int LDA, const double* B,
          int LDB, double BETA, double* C, int LDC);
// Complex: ta/tb 'N', 'T' or 'C'.
void gemm(char ta, char tb, int M, int N, int K, Complex ALPHA, const Complex* A, int LDA, const Complex* B,
          int LDB, Complex BETA, Complex* C, int LDC);
// t: 'N' or 'T'.
void trsm(bool left, bool upper, char t, bool nounit, int M, int N, double ALPHA, const double* A, int LDA,
          double* B, int LDB);
// Complex: t 'N', 'T' or 'C'.
void trsm(bool left, bool upper, char t, bool nounit, int M, int N, Complex ALPHA, const Complex* A, int LDA,
          Complex* B, int LDB);
void syrk(bool upper, bool notrans, int N, int K, double ALPHA, const double* A, int LDA, double BETA,
          double* C, int LDC);

}  // namespace orven::kern
