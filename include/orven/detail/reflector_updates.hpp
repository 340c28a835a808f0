// SPDX-License-Identifier: BSD-3-Clause
// Batched updates by the small reflectors of bulge-chasing sweeps.
//
// A double-shift QR sweep (and the generalized QZ and complex QR sweeps
// built the same way) makes, step after step, reflectors of 2 or 3 elements
// and plane rotations, each applied from the left to a few rows and from
// the right to a few columns of a matrix.  Most of that work is not read by
// the steps that follow; a sweep postpones it and applies a batch of
// updates at a time with the kernels here, each element receiving exactly
// the rounded operations, in the same order, of the plain step-by-step
// sweep: only independent work is reordered (columns, or rows, in the lanes
// of vectors, and several updates to a block of rows held in registers).
//
// Internal to the library.
#pragma once

#include "orven/matrix.hpp"

namespace orven::kern {

// One update: a reflector of a double step (kind 3: rows or columns k..k+2;
// kind 2: k..k+1) with the coefficients x, y, zz, q, r of the step, or the
// plane rotation that splits a real pair (kind 1: rows or columns k, k+1,
// with p in x and q in q).  cs is the first column a postponed row
// operation reaches, for callers that keep lists of updates; the kernels
// take their ranges as arguments.
//  Row operation on a column c:
//    kind 3: p = c(k) + q*c(k+1) + r*c(k+2); c(k) -= p*x; c(k+1) -= p*y;
//            c(k+2) -= p*zz.  Kind 2 the same without row k+2.
//    kind 1: (c(k), c(k+1)) := (q*c(k) + x*c(k+1), q*c(k+1) - x*c(k)).
//  Column operation on a row i of A:
//    kind 3: p = x*A(i,k) + y*A(i,k+1) + zz*A(i,k+2); A(i,k) -= p;
//            A(i,k+1) -= p*q; A(i,k+2) -= p*r.  Kind 2 the same without
//            column k+2; kind 1 the rotation as for rows.
struct ReflectorUpdate {
    long k;
    double x, y, zz, q, r;
    int kind;
    long cs;
};

// The row operation of f on one column (c points to its row 1).  Inline:
// the sweeps call it for single columns next to the bulge.
inline void row_update(double* c, const ReflectorUpdate& f) {
    double* e = c + (f.k - 1);
    if (f.kind == 3) {
        const double p = e[0] + f.q * e[1] + f.r * e[2];
        e[0] -= p * f.x;
        e[1] -= p * f.y;
        e[2] -= p * f.zz;
    } else if (f.kind == 2) {
        const double p = e[0] + f.q * e[1];
        e[0] -= p * f.x;
        e[1] -= p * f.y;
    } else {
        const double zz = e[0];
        e[0] = f.q * zz + f.x * e[1];
        e[1] = f.q * e[1] - f.x * zz;
    }
}

// The row operations of R[0..nr), in order, on columns j0..j1 of a.  The
// widest path takes kRowUpdateColumns columns at a time.
void row_updates(Mat a, long j0, long j1, const ReflectorUpdate* R, int nr);
inline constexpr int kRowUpdateColumns = 16;

// The column operation of f on rows i0..i1 of a.  Inline, as row_update.
inline void col_update(Mat a, const ReflectorUpdate& f, long i0, long i1) {
    double* c0 = a.col(f.k);
    double* c1 = a.col(f.k + 1);
    if (f.kind == 3) {
        double* c2 = a.col(f.k + 2);
        for (long i = i0 - 1; i < i1; ++i) {
            const double p = f.x * c0[i] + f.y * c1[i] + f.zz * c2[i];
            c0[i] -= p;
            c1[i] -= p * f.q;
            c2[i] -= p * f.r;
        }
    } else if (f.kind == 2) {
        for (long i = i0 - 1; i < i1; ++i) {
            const double p = f.x * c0[i] + f.y * c1[i];
            c0[i] -= p;
            c1[i] -= p * f.q;
        }
    } else {
        for (long i = i0 - 1; i < i1; ++i) {
            const double zz = c0[i];
            c0[i] = f.q * zz + f.x * c1[i];
            c1[i] = f.q * c1[i] - f.x * zz;
        }
    }
}

// The column operations of R[0..nr), in order, on rows r0..r1 of a; in
// col_updates_to_k each one reaches only the rows up to its own k (the
// rows above the bulge in a sweep), and the k must not decrease along the
// list, as in a sweep.
void col_updates(Mat a, long r0, long r1, const ReflectorUpdate* R, int nr);
void col_updates_to_k(Mat a, long r0, long r1, const ReflectorUpdate* R, int nr);

}  // namespace orven::kern
