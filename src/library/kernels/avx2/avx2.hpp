// SPDX-License-Identifier: BSD-3-Clause
// The AVX2 forms of the kernels: what they put in the kernel table
// (dispatch.hpp), and the blocks of the symmetric product that the AVX-512
// forms take for a last block narrower than theirs.
#pragma once

#include "orven/detail/target.hpp"

namespace orven::kern {

struct KernelTable;

namespace avx2 {

// The Level-2 forms (level2.cpp) and the Level-3 forms (level3.cpp).
void add_level2(KernelTable& t);
void add_level3(KernelTable& t);

// Columns per block of the symmetric product and the triangular solves.
inline constexpr int kNB = 16;

// Columns [j0, j0 + nb) of the symmetric product y := y + ALPHA*A*x
// (nb <= kNB, y unit increment), and of the fused rank-2 update and
// product of level2_fast.hpp (lower triangle, unit increments); the blocks
// must be taken in increasing j0.
ORVEN_TARGET_AVX2 void symv_block(bool upper, int N, double ALPHA, const double* A, long lda, const double* x,
                                  int incx, double* y, int j0, int nb);
ORVEN_TARGET_AVX2 void syr2_symv_block(int N, double ALPHA2, const double* u, const double* q, double* A,
                                       long lda, double ALPHA, const double* x, double* y, int j0, int nb);

}  // namespace avx2

}  // namespace orven::kern
