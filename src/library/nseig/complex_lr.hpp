// Internal pieces of the complex nonsymmetric routines: the complex
// matrix-vector kernels of the Hessenberg reduction, the LR iteration that
// F02ANF and F02AKZ share, and the normalization of eigenvectors that
// F02AGF and F02AKF share.
//
// A complex matrix is held as two real planes, AR (real parts) and AI
// (imaginary parts); every complex operation is that of complex.hpp, on
// the two parts.
#pragma once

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

// The complex LR iteration on the upper Hessenberg matrix ar + i*ai, rows
// and columns lo..hi active, eigenvalues into EVALR, EVALI (EVALR holding
// the interchange flags of the current step meanwhile).  Without vr/vi
// (F02ANF) the row operations stop at the active block's last column and
// the column operations start at its first row; with them (F02AKZ) the row
// operations run to column N, the column operations from row 1, and every
// column operation is also applied to rows lo..hi of vr + i*vi.  Returns
// 1 when the budget of 30*N iterations is used up, else 0.
int lr_iteration(int N, int lo, int hi, double EPS, Mat ar, Mat ai, double* EVALR, double* EVALI,
                 const Mat* vr, const Mat* vi);

// Normalizes each column j of the N by N matrix VR + i*VI: divided by the
// largest of all |VR(i, j)| and |VI(i, j)|, then multiplied by the
// conjugate of its first component of largest modulus divided by that
// modulus times the column's Euclidean norm.  A zero column is left alone.
void normalize_columns(int N, double* VR, int IVR, double* VI, int IVI);

}  // namespace nseig
}  // namespace orven
