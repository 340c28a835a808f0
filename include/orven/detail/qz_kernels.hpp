// SPDX-License-Identifier: BSD-3-Clause
// Batched application of the reflections of the QZ stages.
//
// A QZ sweep generates, step after step, reflections from the left (rows
// k, k+1[, k+2]) and from the right (columns k[, k+1], k+1 or k+2).  Only
// a small window around the bulge is read by the steps that follow; the
// rest of each reflection's work (the columns right of the window, the
// rows above it, the whole of V) is postponed and applied here to a batch
// of reflections at a time, with every element receiving the same rounded
// operations in the same order as in the step-by-step sweep.
#pragma once

#include "orven/matrix.hpp"
#include "qz.hpp"

namespace orven::qz {

// One reflection of two or three elements (kind 2 or 3), in the form of
// qz.hpp: t = x + g2*y (+ g3*z), x += t*h1, y += t*h2 (z += t*h3).
//   From the left (rows): x = row k, y = row k+1, z = row k+2.
//   From the right (columns): x = the last column k+kind-1, y = the one
//   before it, z = column k (the column order of the stages' formulas).
// A postponed reflection may reach only part of the range it is applied
// to: from the left, the columns from `first` on; from the right, the rows
// `first` to `last`.
struct Op {
    long k;
    int kind;
    double g2, g3, h1, h2, h3;
    long first = 0;
    long last = 0x7fffffffffffffffL;
};

// A reflection of qz.hpp at row or column k as a batched operation.
inline Op make_op(long k, const Reflection3& r) { return Op{k, 3, r.g2, r.g3, r.h1, r.h2, r.h3}; }
inline Op make_op(long k, const Reflection2& r) { return Op{k, 2, r.g, 0.0, r.h1, r.h2, 0.0}; }

// The left reflections ops[0..n), in order, on columns j0..j1 of X, each
// on the columns from its `first` on; `first` must not increase along the
// list (the columns that a reflection reaches, the later ones reach too).
void row_ops(Mat X, long j0, long j1, const Op* ops, int n);

// The right reflections ops[0..n), in order, on rows i0..i1 of X, each on
// its rows `first` to `last`.
void col_ops(Mat X, long i0, long i1, const Op* ops, int n);

// A batch of reflections on one matrix: left ones (rows) on columns lo..hi
// as row_ops, or right ones (columns) on rows lo..hi as col_ops.
struct Batch {
    Mat X;
    bool left;
    long lo, hi;
    const Op* ops;
    int n;
};

// The batches list[0..count) at once, as row_ops and col_ops would apply
// them one after the other; no two may act on the same element.  The
// elements of a large batch are shared among threads.
void apply(const Batch* list, int count);

// One reflection on a single column or row range (the window of a step).
void row_op(Mat X, const Op& f, long j0, long j1);
void col_op(Mat X, const Op& f, long i0, long i1);

// V := V*U on rows 1..N, U the upper triangle of B (N by N), last column
// first: V(i, j) = the sum over k = 1..j of V(i, k)*B(k, j), from 0 in order
// of k.
void times_upper(Mat v, long N, Mat b);

}  // namespace orven::qz
