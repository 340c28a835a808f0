// SPDX-License-Identifier: BSD-3-Clause
// The double-shift QR sweep shared by F02APF and F02AQF, and the postponed
// updates of F02AQF.
#pragma once

#include "reflector_updates.hpp"

namespace orven {

// One update of the QR iteration as it acts on parts of the matrix that the
// iteration itself no longer reads: a reflector of the double step (kind 3:
// rows/columns k..k+2, kind 2: k..k+1, coefficients x, y, zz, q, r as in
// the step) or the plane rotation that splits a real pair (kind 1: rows or
// columns k, k+1, with p in x and q in q).  Its row operation reaches the
// columns CS..N of A, its column operation rows LO..HI of V.
using QRUpdate = kern::ReflectorUpdate;

// The updates postponed by F02AQF, in the order the iteration made them.
struct QRPending {
    static constexpr int kMax = 1024;
    double* A;
    int IA;
    double* V;
    int IV;
    int N, LO, HI;
    int n;
    QRUpdate op[kMax];
};

// F02APY: applies the postponed updates of P, in order, to columns CS..N of
// A (row operations) and rows LO..HI of V (column operations), and empties
// P.
void F02APY(QRPending& P);

// F02APX: chooses where the next double step starts.  With the shift
// parameters x, y, w it looks, from row en-2 up to l, for the first m whose
// subdiagonal element is negligible against the first reflector's vector
// (p, q, r), normalised by the sum of its magnitudes; it clears the fill-in
// left below the subdiagonal by the previous step (rows m+2..en) and
// returns m with (p, q, r).
int F02APX(double* A, int IA, int l, int en, double x, double y, double w, double EPS, double& p, double& q,
           double& r);

// F02APZ: the double QR step of the Francis iteration for k = m..en-1 on
// the Hessenberg matrix A, the first reflector (p, q, r) having been chosen
// by the caller: row operations on columns k..en, column operations on rows
// ROWMIN..min(en, k+3).  With P non-null every reflector is also recorded
// in P (for the columns right of en and for V).
// Every element receives exactly the rounded operations, in the same order,
// of the plain step-by-step sweep; only independent work is reordered.  On
// the plain paths (plain_paths()) it runs that sweep: each step's row and
// column operations at once over their whole ranges (the columns right of
// the active block and V included), nothing postponed or batched.
void F02APZ(double* A, int IA, int m, int l, int en, int ROWMIN, double p, double q, double r, QRPending* P);

}  // namespace orven
