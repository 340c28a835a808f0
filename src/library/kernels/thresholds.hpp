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

// ---------------------------------------------------------------- threads
//
// A kernel shares its result between threads only when every part gets at
// least this much work (partition.hpp); below it the call runs on the
// calling thread and starts none.  The unit is the multiply-add (complex
// ones for the complex kernels) of the element loops.
// (First values; the measurements follow.)

// The product: M*N*K multiply-adds.  Columns of C are cut at multiples of
// the panel width of every tile shape (NR = 4), rows at multiples of the
// largest tile height (MR = 16).
inline constexpr double kGemmPartWork = 2.0e6;
inline constexpr double kZgemmPartWork = 0.5e6;
inline constexpr long kGemmColumnGrain = 4;
inline constexpr long kGemmRowGrain = 16;

// The triangular solve: M*M*N/2 (left) or M*N*N/2 (right) multiply-adds;
// columns (left) or rows (right) of B cut at multiples of the widest panel
// of independent solves.
inline constexpr double kTrsmPartWork = 2.0e6;
inline constexpr double kZtrsmPartWork = 0.5e6;
inline constexpr long kTrsmGrain = 16;

// The rank-k update: N*N*K/2 multiply-adds, columns cut at kSyrkBlock.
inline constexpr double kSyrkPartWork = 2.0e6;

// The matrix-vector products y := y + ALPHA*op(A)*x and the rank-1
// update: M*N multiply-adds (complex ones count four); rows (op(A) = A) cut
// at multiples of a vector block, columns at multiples of the columns done
// in one pass.
inline constexpr double kGemvPartWork = 1.0e5;
inline constexpr long kGemvRowGrain = 16;
inline constexpr long kGemvColumnGrain = 8;

// The batched reflector updates (reflector_updates.cpp): updates times the
// columns (row operations) or rows (column operations) they run along.
inline constexpr double kReflectorPartWork = 20000;

// The rotation sequences (rotations_sequence.cpp): rotations times the rows
// (side "R") or columns (side "L") they run along; rows cut at multiples of
// the widest block of rows, columns at multiples of the columns done at once.
inline constexpr double kRotationPartWork = 20000;
inline constexpr long kRotationRowGrain = 64;
inline constexpr long kRotationColumnGrain = 4;

}  // namespace orven::kern
