// SPDX-License-Identifier: BSD-3-Clause
// The sizes at which the kernels change path, in one place.  Every path
// gives the same bits; these only decide which one is the fastest.
#pragma once

namespace orven::kern {

// Products with fewer multiply-adds than this (M*N*K) run the plain loops:
// below it, packing op(A) and op(B) costs more than it saves.
inline constexpr long kGemmMinWork = 4096;   // real
inline constexpr long kZgemmMinWork = 1024;  // complex

// The complex triangular solve from the left with fewer columns of B than
// this solves column by column (the blocked solve of one vector): too few
// to fill the lanes of a panel.
inline constexpr int kZtrsmMinColumns = 4;

// The rank-k update goes in blocks of this many columns: the diagonal block
// by the plain loops, the rectangle beside it by the blocked product.
inline constexpr int kSyrkBlock = 64;

// The AVX-512 symmetric product (and the fused rank-2 update with it)
// prefetches its columns above this order: the matrix no longer stays in a
// second-level cache of about 1 MB between blocks (measured: a gain at
// n = 1000 and 2000, a loss at n = 256).
inline constexpr int kSymvPrefetchOrder = 300;

}  // namespace orven::kern
