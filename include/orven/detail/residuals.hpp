// SPDX-License-Identifier: BSD-3-Clause
// Residuals b - A*x of whole systems, each row summed in double length
// exactly as one X03AAF call (or two, for a symmetric matrix held in one
// triangle) would sum it.  Rows are taken several at a time, one row per
// vector lane; every lane performs the operations of X03AAY for its row, in
// the order of its terms, so the results are those of the row-by-row loop
// to the last bit on every instruction-set path: 8 rows per vector with
// AVX-512, 4 with AVX2, 2 on the baseline (isa()).
#pragma once

namespace orven::dd {

// R(j) := -DHI of X03AAF(row j of A (stride LDA), X(1..N), starting value
// -B(j) + 0, double-length), that is b(j) - sum A(j, k)*X(k) rounded once,
// for j = 1..M.  X, B and R have unit stride; R shares no element with A, X
// or B.
void residual_rows(int M, int N, const double* A, long LDA, const double* X, const double* B, double* R);

// The same for the symmetric N by N matrix held in the upper triangle of A
// (diagonal included; the strictly lower triangle is not read): for row j,
// (hi, lo) := X03AAF(A(1..j-1, j), X(1..j-1), -B(j) + 0), then
// R(j) := -DHI of X03AAF(A(j, j..N) (stride LDA), X(j..N), hi + lo).
void residual_sym_upper(int N, const double* A, long LDA, const double* X, const double* B, double* R);

// residual_rows for the system with A multiplied by 2^EA and B by 2^EB,
// each element scaled as it is read: R(j) is what residual_rows gives for
// the scaled copies, to the last bit (one row after another, each as one
// X03AAF call).
void residual_rows_scaled(int M, int N, const double* A, long LDA, int EA, const double* X, const double* B,
                          int EB, double* R);

}  // namespace orven::dd
