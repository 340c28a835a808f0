// SPDX-License-Identifier: BSD-3-Clause
// Accurate inner products (chapter X03).
//
// X03AAF forms c + sum a(i)*b(i) for two strided vectors and returns it as a
// double-length number (hi, lo) whose exact sum carries about twice the
// precision of one double.  The double-length path, X03AAY, is built from
// plain double operations only (exact splitting of the factors and
// error-free summation), each rounded to double: no wider type, no fused
// multiply-add.  The iterative-refinement solvers form their residuals with
// it.
#pragma once

namespace orven {

// X03AAF: (DHI, DLO) := (CHI + CLO) + sum over i = 1..N of a(i)*b(i), where
// a(i) = A(1 + (i-1)*INCA) and b(i) = B(1 + (i-1)*INCB).
//   A, LENA   the first vector and the declared length of A.
//   B, LENB   the second vector and the declared length of B.
//   N         number of products (none when N <= 0).
//   INCA, INCB increments (> 0).
//   CHI, CLO  the starting value as a double-length number.
//   DHI, DLO  out: the result (not set after an error).
//   EXTRA     non-zero: double-length accumulation (X03AAY); zero: plain
//             accumulation from CHI, DLO := 0 (CLO is not used).
//   IFAIL     failure mode in; out 0, or the error code through P01ABF under
//             "X03AAF" (no records):
//     1  INCA <= 0 or INCB <= 0;
//     2  LENA < INCA*(N-1)+1 or LENB < INCB*(N-1)+1 (replaces a 1).
void X03AAF(const double* A, int LENA, const double* B, int LENB, int N, int INCA, int INCB, double CHI,
            double CLO, double& DHI, double& DLO, int EXTRA, int& IFAIL);

}  // namespace orven
