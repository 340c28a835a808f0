// SPDX-License-Identifier: BSD-3-Clause
// A few eigenvalues of largest absolute value of a symmetric operator that
// is given only through functions: simultaneous iteration with Chebyshev
// acceleration and Rayleigh-Ritz steps (F02FJF).
#pragma once

namespace orven {

// DOT(IFLAG, N, Z, W, RWORK, LRWORK, IWORK, LIWORK): the inner product of Z
// and W, with respect to which the operator is symmetric.
using F02FJF_DOT = double (*)(int& IFLAG, int N, const double* Z, const double* W, double* RWORK, int LRWORK,
                              int* IWORK, int LIWORK);
// IMAGE(IFLAG, N, Z, W, RWORK, LRWORK, IWORK, LIWORK): W := A Z.
using F02FJF_IMAGE = void (*)(int& IFLAG, int N, const double* Z, double* W, double* RWORK, int LRWORK,
                              int* IWORK, int LIWORK);
// MONIT(ISTATE, NEXTIT, NEVALS, NEVECS, K, F, D): a progress report with the
// error estimates F(K) and the eigenvalue estimates D(K).
using F02FJF_MONIT = void (*)(int ISTATE, int NEXTIT, int NEVALS, int NEVECS, int K, const double* F,
                              const double* D);

// F02FJF: the M eigenvalues of largest absolute value of the operator
// applied by IMAGE, symmetric in the inner product DOT, and their vectors.
//   N       order; M (in/out) values wanted / accepted; K > M vectors.
//   NOITS   (in/out) largest number of iterations (< 0: 100) / made.
//   TOL     relative accuracy (outside [eps, 1]: eps).
//   NOVECS  starting vectors supplied in X(:, 1..NOVECS) (outside 0..K:
//           none); X(NRX, K) in: starting vectors, out: eigenvectors.
//   EVAL(K) the eigenvalue estimates; EVAL(K) a bound of the rest.
//   WORK(LWORK), LWORK >= 3K + max(K*K, 2N).
//   RWORK, LRWORK, IWORK, LIWORK  handed to DOT and IMAGE unchanged.
//   IFAIL   1 a bad argument; 2 M lowered: an estimate did not exceed the
//           bound or fell; 3 M lowered: predicted not to converge in time;
//           4 NOITS iterations made; 5 the SVD or final eigen step failed;
//           negative: the flag DOT or IMAGE set.
// Each call keeps its state on its own stack: DOT, IMAGE or MONIT may call
// F02FJF again.
void F02FJF(int N, int& M, int K, int& NOITS, double TOL, F02FJF_DOT DOT, F02FJF_IMAGE IMAGE,
            F02FJF_MONIT MONIT, int NOVECS, double* X, int NRX, double* EVAL, double* WORK, int LWORK,
            double* RWORK, int LRWORK, int* IWORK, int LIWORK, int& IFAIL);

}  // namespace orven
