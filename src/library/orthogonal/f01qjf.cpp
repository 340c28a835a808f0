// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "common.hpp"
#include "householder.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven {

// F02WEX: the reflector H = I - u*u', u = (ZETA; z), with H*(ALPHA; x) =
// (beta; 0) for a vector x held in two pieces x1 (N1 elements, increment
// INCX1) and x2 (N2, INCX2).  On exit ALPHA = beta and the pieces hold the
// matching pieces of z.  ZETA = 0 (nothing changed) when x is zero or its
// largest element is at most max(eps*|ALPHA|, TOL).
void F02WEX(int N1, int N2, double& ALPHA, double* X1, int INCX1, double* X2, int INCX2, double TOL,
            double& ZETA) {
    if (N1 < 1) {
        F06FRF(N2, ALPHA, X2, INCX2, TOL, ZETA);
        return;
    }
    if (N2 < 1) {
        F06FRF(N1, ALPHA, X1, INCX1, TOL, ZETA);
        return;
    }
    static const double eps = X02AJF();
    double scale = 0.0, ssq = 1.0;
    F06FJF(N1, X1, INCX1, scale, ssq);
    F06FJF(N2, X2, INCX2, scale, ssq);
    if (scale == 0.0 || scale <= std::max(eps * std::fabs(ALPHA), TOL)) {
        ZETA = 0.0;
        return;
    }
    if (ALPHA == 0.0) {
        ZETA = 1.0;
        ALPHA = scale * std::sqrt(ssq);
        F06EDF(N1, -1.0 / ALPHA, X1, INCX1);
        F06EDF(N2, -1.0 / ALPHA, X2, INCX2);
        return;
    }
    const double a = std::fabs(ALPHA);
    double beta;
    if (scale < a) {
        const double r = scale / ALPHA;
        beta = a * std::sqrt(1.0 + ssq * (r * r));
    } else {
        const double r = ALPHA / scale;
        beta = scale * std::sqrt(ssq + r * r);
    }
    ZETA = std::sqrt((a + beta) / beta);
    if (ALPHA > 0.0) beta = -beta;
    F06EDF(N1, -1.0 / (ZETA * beta), X1, INCX1);
    F06EDF(N2, -1.0 / (ZETA * beta), X2, INCX2);
    ALPHA = beta;
}

// F01QJF: RQ factorization A = (R 0) P' of the real M by N matrix A,
// M <= N, with P' = P_1 ... P_M and P_k = I - u_k*u_k' acting on columns
// 1..k and M+1..N: u_k = (w_k; zeta_k; 0; z_k).
//   A(LDA, N)  in: the matrix.  out: R in the upper triangle of the first M
//              columns; w_k in A(k, 1..k-1), z_k in A(k, M+1..N).
//   ZETA(M)    out: zeta_k; ZETA(1..k-1) is scratch while row k is processed.
//   IFAIL      failure mode in; out 0, or -1 for invalid arguments ("M" if
//              M < 0, "N" if N < M, "LDA" if LDA < M; each reported).
void F01QJF(int M, int N, double* A, int LDA, double* ZETA, int& IFAIL) {
    orth::rq_factor_checked("F01QJF", f01qjf_check, M, N, A, LDA, ZETA, IFAIL);
}

}  // namespace orven
