// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>

#include "common.hpp"
#include "orven/detail/complex_reflector.hpp"
#include "householder.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven {

// F02XEX: the complex reflector (THETA, z) of F06HRF for a vector x held in
// two pieces x1 (N1 elements, increment INCX1) and x2 (N2, INCX2): the
// scaled sum of squares runs over x1 then x2, and both pieces are scaled
// alike.  On exit ALPHA = (beta, 0) and the pieces hold the matching pieces
// of z.  An empty piece leaves the work to F06HRF on the other.
void F02XEX(int N1, int N2, Complex& ALPHA, Complex* X1, int INCX1, Complex* X2, int INCX2, double TOL,
            Complex& THETA) {
    if (N1 < 1) {
        F06HRF(N2, ALPHA, X2, INCX2, TOL, THETA);
        return;
    }
    if (N2 < 1) {
        F06HRF(N1, ALPHA, X1, INCX1, TOL, THETA);
        return;
    }
    static const double eps = X02AJF();
    kern::ComplexPieces<2> x{{N1, N2}, {X1, X2}, {INCX1, INCX2}};
    kern::complex_reflector(false, x, ALPHA, TOL, eps, THETA);
}

// F01RJF: RQ factorization A = (R 0) P^H of the complex M by N matrix A,
// M <= N, R upper triangular with a real diagonal, P^H = P_1 ... P_M with
// P_k acting on columns 1..k and M+1..N.  Row k is conjugated and reduced
// by F02XEX as a column would be.
//   A(LDA, N)  in: the matrix.  out: R in the upper triangle of the first M
//              columns; the (conjugated) vector of P_k in A(k, 1..k-1) and
//              A(k, M+1..N).
//   THETA(M)   out: the conjugate of the generated theta_k; THETA(1..k-1)
//              is scratch while row k is processed.
//   IFAIL      failure mode in; out 0, or -1 for invalid arguments ("M" if
//              M < 0, "N" if N < M, "LDA" if LDA < M; each reported).
void F01RJF(int M, int N, Complex* A, int LDA, Complex* THETA, int& IFAIL) {
    orth::rq_factor_checked("F01RJF", f01rjf_check, M, N, A, LDA, THETA, IFAIL);
}

}  // namespace orven
