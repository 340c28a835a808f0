// SPDX-License-Identifier: BSD-3-Clause
#include <cmath>

#include "common.hpp"
#include "inverse_norm.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven {

// F04JGX: whether X/D cannot be formed safely: D = 0, or |D| < 1 and
// |X| > |D|/SMALL.
bool F04JGX(double X, double D, double SMALL) {
    if (D == 0.0) return true;
    const double ad = std::fabs(D);
    return ad < 1.0 && std::fabs(X) > ad / SMALL;
}

// F04JGY: X solves R X = B for the N by N upper triangular R (B may be X),
// by columns from the last.  FAIL = 0, or i+1 > 0 when the division by
// R(i, i) could not be made safely (X is then partly formed).
void F04JGY(int N, const double* R, int NRR, const double* B, double* X, int& FAIL) {
    static const double small = X02AMF();
    const bool guard = X02DAF(0.0);
    CMat r(R, NRR);
    Vec x(X);
    if (X != B)
        for (int i = 0; i < N; ++i) X[i] = B[i];
    for (int i = N; i >= 1; --i) {
        const double d = r(i, i);
        if (F04JGX(x(i), d, small)) {
            FAIL = i + 1;
            return;
        }
        x(i) = x(i) / d;
        if (i > 1) F01QAW(i - 1, X, x(i), r.col(i), guard);
    }
    FAIL = 0;
}

// F04JGS: the Frobenius norm of the upper triangle of the N by N matrix R,
// overflow-safe (saturated at 1/X02AMF).
double F04JGS(int N, const double* R, int NRR) {
    const double small = X02AMF();
    const bool guard = X02DAF(0.0);
    CMat r(R, NRR);
    double scale = 0.0, ssq = 1.0;
    for (int j = 1; j <= N; ++j) F04JGT(j, r.col(j), scale, ssq, std::sqrt(small), guard);
    return F04JGU(scale, ssq, 1.0 / small);
}

// F04JGR: the Frobenius norm of the inverse of the N by N upper triangular
// R, column by column from the last (each solved into WORK(1..j) by
// F04JGY); 1/X02AMF when a solve fails or the norm would overflow.
double F04JGR(int N, const double* R, int NRR, double* WORK) {
    double result;
    if (orth::inverse_norm_blocks(N, R, NRR, result)) return result;
    const double small = X02AMF(), big = 1.0 / small;
    const bool guard = X02DAF(0.0);
    double scale = 0.0, ssq = 1.0;
    for (int j = N; j >= 1; --j) {
        for (int i = 0; i < j - 1; ++i) WORK[i] = 0.0;
        WORK[j - 1] = 1.0;
        int fail;
        F04JGY(j, R, NRR, WORK, WORK, fail);
        if (fail != 0) return big;
        F04JGT(j, WORK, scale, ssq, std::sqrt(small), guard);
    }
    return F04JGU(scale, ssq, big);
}

// F02WDZ: estimate of the condition number of the N by N upper triangular
// R, the Frobenius norms of R and of its inverse multiplied, saturated at
// 1/X02AMF.  WORK(N) scratch.
double F02WDZ(int N, const double* R, int NRR, double* WORK) {
    const double big = 1.0 / X02AMF();
    const double ninv = F04JGR(N, R, NRR, WORK);
    if (ninv == big) return big;
    const double n = F04JGS(N, R, NRR);
    if (ninv >= 1.0 && big / ninv <= n) return big;
    return ninv * n;
}

// F02WDY: the numerical rank, the number of leading singular values
// SV(i) > SV(1)*TOL (counting stops at the first that is not); a TOL
// outside [eps, 1) stands for eps.
int F02WDY(int N, const double* SV, double TOL) {
    const double eps = X02AJF();
    const double tol = (TOL >= eps && TOL < 1.0) ? TOL : eps;
    int rank = 0;
    while (rank < N && SV[rank] > SV[0] * tol) ++rank;
    return rank;
}

// F02WDF: QR factorization of the M by N matrix A (M >= N >= 1) by F01QAF,
// the condition of R and, when R is ill-conditioned for TOL or SVD is true
// on entry, the SVD R = U S V' with the numerical rank.
//   A(NRA, N)   in: A.  out: the QR factors (R and the scaled reflectors).
//   WANTB, B(M) B := Q' B, then U' (Q' B) when the SVD is taken.
//   TOL         relative tolerance; outside [eps, 1) eps is used.
//   SVD         in: true forces the SVD.  out: whether it was taken.
//   IRANK       out: N without the SVD, else the numerical rank.
//   Z(N)        out: the reflector scalars of F01QAF.
//   SV(N)       out (SVD): the singular values, descending (may be Z).
//   WANTR, R(NRR, N)     out (SVD): U.
//   WANTPT, PT(NRPT, N)  out (SVD): V' (PT may be A).  PT is the working
//               matrix of the bidiagonal reduction whatever WANTPT.
//   WORK(LWORK) scratch, LWORK >= 3N; out: WORK(1) the condition estimate
//               (no SVD) or the sweep count of the iteration.
//   IFAIL       failure mode in (0 stands for 1); out 0; the mode itself
//               when NRA < M, M < N, N < 1, LWORK < 3N, NRPT < N, or WANTR
//               and NRR < N; K >= 2 when the bidiagonal QR iteration failed.
void F02WDF(int M, int N, double* A, int NRA, bool WANTB, double* B, double TOL, bool& SVD, int& IRANK,
            double* Z, double* SV, bool WANTR, double* R, int NRR, bool WANTPT, double* PT, int NRPT,
            double* WORK, int LWORK, int& IFAIL) {
    IFAIL = orth::older_mode(IFAIL);
    if (NRA < M || M < N || N < 1 || LWORK < 3 * N || NRPT < N || (WANTR && NRR < N)) {
        IFAIL = P01ABF(IFAIL, IFAIL, "F02WDF", 0, nullptr);
        return;
    }
    const int mode = IFAIL;
    const double eps = X02AJF();
    const double tol = (TOL >= eps && TOL < 1.0) ? TOL : eps;
    int ifl = 1;
    F01QAF(M, N, A, NRA, A, NRA, Z, ifl);
    if (WANTB) F02WAZ(M, N, A, NRA, Z, B, B);
    if (!SVD) {
        const double c = F02WDZ(N, A, NRA, WORK);
        if (tol * c <= 1.0) {
            SVD = false;
            IRANK = N;
            WORK[0] = c;
            IFAIL = 0;
            return;
        }
    }
    SVD = true;
    double* w2 = WORK + N;
    double* w3 = WORK + 2 * N;
    ifl = 1;
    F01LZF(N, A, NRA, PT, NRPT, WANTB, B, WANTR, false, nullptr, 1, 1, false, nullptr, 1, 1, SV, WORK, w2, w3,
           ifl);
    if (WANTR) F02WCY(N, PT, NRPT, R, NRR, w2, w3);
    if (WANTPT) F02WAY(N, PT, NRPT, PT, NRPT);
    ifl = 1;
    F02SZF(N, SV, WORK, SV, WANTB, B, WANTR, R, NRR, N, WANTPT, PT, NRPT, N, WORK, w2, w3, ifl);
    if (ifl == 0) {
        IRANK = F02WDY(N, SV, tol);
        IFAIL = 0;
        return;
    }
    IFAIL = P01ABF(mode, ifl, "F02WDF", 0, nullptr);
}

}  // namespace orven
