// SPDX-License-Identifier: BSD-3-Clause
// Products that finish the SVD drivers: the factors of the triangle's SVD
// multiplied into the explicit orthogonal factor of the QR or RQ step.
#pragma once

#include "orven/complex.hpp"

namespace orven::orth {

// Each row i = 1..M of A(LDA, N) := that row times U (N by N, leading
// dimension LDU): the row is copied to BUF (N elements) and U' times it is
// written back with F06PAF ("T", beta 0), for complex data F06SAF.
void rows_times(int M, int N, double* A, int LDA, const double* U, int LDU, double* BUF);
void rows_times(int M, int N, Complex* A, int LDA, const Complex* U, int LDU, Complex* BUF);

// Each column j = 1..N of A(1..M, :) := V times that column, V M by M
// (F06PAF or F06SAF "N", beta 0), through BUF (M elements).
void cols_times(int M, int N, double* A, int LDA, const double* V, int LDV, double* BUF);
void cols_times(int M, int N, Complex* A, int LDA, const Complex* V, int LDV, Complex* BUF);

}  // namespace orven::orth
