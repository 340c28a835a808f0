// SPDX-License-Identifier: BSD-3-Clause
// Internal pieces of the complex nonsymmetric routines: the complex
// matrix-vector kernels of the Hessenberg reduction, the LR iteration that
// F02ANF and F02AKZ share, and the normalization of eigenvectors that
// F02AGF and F02AKF share.
//
// A complex matrix is held as two real planes, AR (real parts) and AI
// (imaginary parts); every complex operation is that of complex.hpp, on
// the two parts.
#pragma once

#include <cmath>

#include "orven/matrix.hpp"

namespace orven {

// F01AMZ: y(1..M) := y(1..M) + B(1..M, 1..N) * x(1..N), complex, column
// after column: for c = 1..N in order, y(i) := y(i) + B(i, c) * x(c).
// B = BR + i*BI with leading dimensions IBR, IBI; x and y are contiguous.
void F01AMZ(int M, int N, const double* BR, int IBR, const double* BI, int IBI, const double* XR,
            const double* XI, double* YR, double* YI);

// F01AMY: forward elimination of column J of A = AR + i*AI with the
// multipliers stored below the subdiagonal of columns K..J-1: for c =
// K+1..J in order and i = c+1..L, A(i, J) := A(i, J) - A(i, c-1) * A(c, J).
void F01AMY(int K, int L, int J, double* AR, int IAR, double* AI, int IAI);

namespace nseig {

// |re| + |im|: the size by which the LR steps compare complex elements.
inline double mag(double re, double im) { return std::fabs(re) + std::fabs(im); }

// The back-transformation of F02AKZ: for j = N down to lo, rows lo..hi of
// column j of V = vr + i*vi receive V(lo..hi, lo..mm) * A(lo..mm, j), mm =
// min(j-1, hi), by F01AMZ (every column read still holds the
// transformation).  Organised, several columns take their products in one
// pass over the rows of V, each element's products in the same order; the
// plain form (plain_paths()) calls F01AMZ column by column.
void transform_back(int N, int lo, int hi, Mat ar, Mat ai, Mat vr, Mat vi);

// One LR step on the active block l..en of the Hessenberg matrix ar + i*ai,
// the shift already subtracted, starting at row m (the subdiagonal element
// (m, m-1) taken as zero): triangular decomposition with interchanges of
// rows m..en (columns up to en), EVALR(i) = 1.0 where rows i-1 and i were
// interchanged and -1.0 where not, then recombination on rows l..j of
// columns j-1, j.  Every element receives exactly the rounded operations,
// in the same order, of the plain step-by-step form, which runs on the
// plain paths (plain_paths()).
void lr_step(int l, int m, int en, Mat ar, Mat ai, double* EVALR);

// A plane rotation [c s; -conj(s) c], c real, s = sr + i*si; on: whether
// it is applied at all (one with c = 1 and s = 0 is not).
struct Rotation {
    double c, sr, si;
    bool on;
};

// The rotations of the unitary steps postponed for V (the steps never read
// it), applied a batch of steps at a time to blocks of rows of V that stay
// in the cache; sweep k holds rotations j0[k]..j1[k] (rotation j acting on
// columns j-1, j) from rot[at[k]] on.
struct PendingRotations {
    static constexpr int kMaxRotations = 8192;
    static constexpr int kMaxSweeps = 256;
    Mat vr, vi;
    int lo, hi;
    int nrot = 0, nsweep = 0;
    int j0[kMaxSweeps], j1[kMaxSweeps], at[kMaxSweeps];
    Rotation rot[kMaxRotations];
    PendingRotations(Mat r, Mat i, int low, int high) : vr(r), vi(i), lo(low), hi(high) {}
};

// One step of the iteration with accumulated transformations, on the
// active block l..en of the Hessenberg matrix ar + i*ai, the shift already
// subtracted from its diagonal: the block is reduced to upper triangular
// form by plane rotations from the left (rows i-1, i for i = l+1..en, on
// columns i-1..N), then multiplied by their conjugate transposes from the
// right in the same order (columns j-1, j, on rows 1..j and on rows lo..hi
// of V = P.vr + i*P.vi).  Rotation i leaves its c in EVALR(i).  Every
// element receives exactly the rounded operations, in the same order, of
// the plain step-by-step form; on the plain paths (plain_paths()) that
// form runs, V included, and nothing is postponed.  Otherwise the
// rotations for V may wait in P: flush_rotations(P) applies them.
void unitary_step(int N, int l, int en, Mat ar, Mat ai, double* EVALR, PendingRotations& P);
void flush_rotations(PendingRotations& P);

// The complex LR iteration on the upper Hessenberg matrix ar + i*ai, rows
// and columns lo..hi active, eigenvalues into EVALR, EVALI (EVALR holding
// the interchange flags of the current step meanwhile).  Without vr/vi
// (F02ANF) each step is an LR step: triangular decomposition with
// interchanges of the active block and recombination.  With them (F02AKZ)
// the same shifts and deflation drive unitary steps (unitary_step) on the
// whole matrix, accumulated in vr + i*vi: the accumulated LR
// transformations are not bounded, and the eigenvectors formed from them
// lose all accuracy on matrices of order a few tens.  Returns 1 when the
// budget of 30*N iterations is used up, else 0; V = P->vr + i*P->vi is
// up to date on return.
int lr_iteration(int N, int lo, int hi, double EPS, Mat ar, Mat ai, double* EVALR, double* EVALI,
                 PendingRotations* P);

// Normalizes each column j of the N by N matrix VR + i*VI: divided by the
// largest of all |VR(i, j)| and |VI(i, j)|, then multiplied by the
// conjugate of its first component of largest modulus divided by that
// modulus times the column's Euclidean norm.  A zero column is left alone.
void normalize_columns(int N, double* VR, int IVR, double* VI, int IVI);

}  // namespace nseig
}  // namespace orven
