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
// calling thread and starts none, so a small call costs what it did on one
// thread.  Each threshold is about 0.1 ms of the kernel on one core of the
// machine measured (2 cores of an AMD EPYC, AVX2): some 10 to 50 times what
// starting and joining two parts costs there when the machine is quiet
// (2 to 10 microseconds; a loaded machine can delay a part by a whole
// scheduler slice, milliseconds, at any size).  Below, "break-even" is the
// total work from which two threads beat one (best of 15 runs each), and
// the speedups are wall times of one thread over two, thresholds cut to
// nothing, best of 15.  Units: the multiply-adds of the element loops
// (complex ones for the complex kernels) unless said otherwise.  At
// n = 1000 and 2000 the slower of two parts run at once takes 0.4 to 0.63
// of the processor time of the whole call on one thread (0.72 for a
// rotation sequence from the right at n = 1000; the rank-k update's column
// cut, even in elements, leaves the second share of columns 0.53 of the
// whole at n = 2000: its diagonal blocks cost more than their elements).

// The product: M*N*K.  Break-even at n = 48 to 64 (square, about 2e5); 1.41
// at n = 128, 1.75 at n = 160 (real); complex 1.64 at n = 64, 1.42 at 96.
// Columns of C are cut at multiples of the panel width of every tile shape
// (NR = 4), rows at multiples of the largest tile height (MR = 16).
inline constexpr double kGemmPartWork = 1.0e6;
inline constexpr double kZgemmPartWork = 0.25e6;
inline constexpr long kGemmColumnGrain = 4;
inline constexpr long kGemmRowGrain = 16;

// The triangular solve: M*M*N/2 (left) or M*N*N/2 (right).  From the left,
// break-even at n = 48 to 64; 1.9 at n = 96, 1.7 to 2.1 at n = 128 to 200
// (complex: 1.66 at 64, 1.9 at 96).  From the right, each of two parts run
// at once takes 0.55 to 0.6 of the processor time of the whole solve at
// n = 1000.  Columns (left) or rows (right) of B are cut at multiples of
// the widest panel of independent solves.
inline constexpr double kTrsmPartWork = 0.4e6;
inline constexpr double kZtrsmPartWork = 0.15e6;
inline constexpr long kTrsmGrain = 16;

// The rank-k update: N*N*K/2, columns cut at kSyrkBlock.  1.56 at n = 96,
// 2.3 at n = 128.
inline constexpr double kSyrkPartWork = 0.5e6;

// The matrix-vector products y := y + ALPHA*op(A)*x and the rank-1 update:
// M*N (complex ones count four).  Bound by memory: a gain only once the
// matrix no longer fits in the caches, 1.3 to 1.5 (op(A) = A), 1.3 (A'),
// 1.3 to 1.8 (rank 1) at n = 2000, 1.1 at n = 1000; hence a part of at
// least 1e6 elements (8 MB).  Rows (op(A) = A) are cut at multiples of a
// vector block, columns at multiples of the columns done in one pass.
inline constexpr double kGemvPartWork = 1.0e6;
inline constexpr long kGemvRowGrain = 16;
inline constexpr long kGemvColumnGrain = 8;

// The batched reflector updates (reflector_updates.cpp): updates times the
// columns the row operations run along (break-even below 8000, 1.8 at 64000),
// or times the rows the column operations run along (break-even about
// 64000, where they take 40 microseconds).
inline constexpr double kRowUpdatePartWork = 50000;
inline constexpr double kColUpdatePartWork = 150000;

// The rotation sequences (rotations_sequence.cpp): rotations times rows for
// side "R" (break-even about 64000: 2000 rows through 32 rotations take
// 30 microseconds), rotations times columns times kRotationLeftCost for side
// "L", whose rotations go element by element (break-even below 4000 columns
// times rotations); complex elements count 2 (real rotations) or 4.  Rows
// are cut at multiples of the widest block of rows, columns at multiples
// of the columns done at once.
inline constexpr double kRotationPartWork = 200000;
inline constexpr double kRotationLeftCost = 8;
inline constexpr long kRotationRowGrain = 64;
inline constexpr long kRotationColumnGrain = 4;

}  // namespace orven::kern
