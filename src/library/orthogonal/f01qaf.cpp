// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "common.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/detail/orthogonal.hpp"
#include "panels.hpp"

namespace orven {

// F04JGT: adds the squares of the N elements of X to the scaled sum of
// squares (SCALE, SSQ), SCALE**2*SSQ = sum of squares, zeros skipped.
// With GUARD a term that would underflow is left out: g is the larger of
// |x(i)| and SCALE times SMALL (0 when the larger is at most SMALL), and a
// term enters only when g is at most the smaller of the two.
void F04JGT(int N, const double* X, double& SCALE, double& SSQ, double SMALL, bool GUARD) {
    if (!GUARD) {  // the unguarded form is F06FJF's, step for step
        F06FJF(N, X, 1, SCALE, SSQ);
        return;
    }
    for (int i = 0; i < N; ++i) {
        if (X[i] == 0.0) continue;
        const double a = std::fabs(X[i]);
        const double larger = std::max(a, SCALE);
        const double g = larger > SMALL ? larger * SMALL : 0.0;
        if (a <= SCALE) {
            if (g <= a) {
                const double r = a / SCALE;
                SSQ = SSQ + r * r;
            }
        } else {
            if (g <= SCALE) {
                const double r = SCALE / a;
                SSQ = 1.0 + SSQ * (r * r);
            } else {
                SSQ = 1.0;
            }
            SCALE = a;
        }
    }
}

// F04JGU: SCALE*sqrt(SSQ), or BIG when that would reach BIG.
double F04JGU(double SCALE, double SSQ, double BIG) {
    if (BIG / SSQ <= SCALE) return BIG;
    return SCALE * std::sqrt(SSQ);
}

// F04JGV: the Euclidean norm of the N-vector X without overflow, saturated
// at BIG; SMALL is the underflow guard of F04JGT (used only where
// underflows flush to zero).
double F04JGV(int N, const double* X, double SMALL, double BIG) {
    double scale = 0.0, ssq = 1.0;
    F04JGT(N, X, scale, ssq, SMALL, X02DAF(0.0));
    return F04JGU(scale, ssq, BIG);
}

// F01QAX: INIT plus (ADD) or minus the products X(i)*Y(i), i = 1..N, in
// order.  With GUARD a product that would underflow (|X(i)| < 1, X(i) /= 0
// and |Y(i)| < small/|X(i)|) is skipped.  NDIM is the declared length of
// the vectors and takes no part.
double F01QAX(int /*NDIM*/, int N, double INIT, bool ADD, const double* X, const double* Y, bool GUARD) {
    static const double small = X02AMF();
    double s = INIT;
    for (int i = 0; i < N; ++i) {
        if (GUARD) {
            const double ax = std::fabs(X[i]);
            if (ax < 1.0 && X[i] != 0.0 && std::fabs(Y[i]) < small / ax) continue;
        }
        s = ADD ? s + X[i] * Y[i] : s - X[i] * Y[i];
    }
    return s;
}

// F01QAW: Y := Y - A*X over N elements.  With GUARD and |A| < 1 only the
// elements with |X(i)| >= small/|A| are updated.
void F01QAW(int N, double* Y, double A, const double* X, bool GUARD) {
    static const double small = X02AMF();
    if (GUARD && std::fabs(A) < 1.0) {
        const double lim = small / std::fabs(A);
        for (int i = 0; i < N; ++i)
            if (std::fabs(X[i]) >= lim) Y[i] = Y[i] - A * X[i];
        return;
    }
    for (int i = 0; i < N; ++i) Y[i] = Y[i] - A * X[i];
}

// F01QAY: the scaled reflector H = I - u*u'/zeta, u = (zeta; v), that maps
// the N-vector X to (-sign(x1)*||x||; 0).  On exit X(1) = -sign(x1)*||x||,
// X(2..N) = v and ZETA = 1 + |x1|/||x|| (2 for a zero vector, which is left
// as it is).  ||x|| is ZETA on entry when NORMGIVEN, else computed by
// F04JGV.  Elements below ||x||*SMALL (for ||x|| > 1) become 0.  Nothing is
// done for N = 1.
void F01QAY(int N, double* X, bool NORMGIVEN, double& ZETA, double SMALL, double SQRTSMALL, double BIG) {
    if (N == 1) return;
    double norm = NORMGIVEN ? ZETA : F04JGV(N, X, SQRTSMALL, BIG);
    ZETA = 2.0;
    if (norm == 0.0) return;
    const double tiny = norm > 1.0 ? norm * SMALL : 0.0;
    if (X[0] < 0.0) norm = -norm;
    for (int i = 0; i < N; ++i) X[i] = std::fabs(X[i]) >= tiny ? X[i] / norm : 0.0;
    ZETA = X[0] + 1.0;
    X[0] = -norm;
}

// F01QAZ: Y := H*Y for the scaled reflector (ZETA, U(2..N)) of F01QAY:
// w = ZETA*Y(1) + U(2..N)'*Y(2..N), Y(1) -= w, Y(2..N) -= (w/ZETA)*U(2..N).
void F01QAZ(int N, const double* U, double ZETA, double* Y) {
    if (N == 1) return;
    const bool guard = X02DAF(0.0);
    const double w = F01QAX(N - 1, N - 1, ZETA * Y[0], true, U + 1, Y + 1, guard);
    Y[0] = Y[0] - w;
    F01QAW(N - 1, Y + 1, w / ZETA, U + 1, guard);
}

// F01QAF: QR factorization of the M by N matrix A (M >= N >= 1) by scaled
// reflectors, overflow-safe.
//   A(NRA, N)    the matrix (not changed unless it is QR itself).
//   QR(NRQR, N)  out: R in the upper triangle, v_i below the diagonal of
//                column i; H_i = I - u_i*u_i'/zeta_i, u_i = (zeta_i; v_i).
//   ALPHA(N)     out: zeta_i, i = 1..min(M-1, N) (in [1, 2]; 2 for a zero
//                column).  ALPHA(N) is not set when M = N.
//   IFAIL        failure mode in (0 stands for 1); out 0, or the mode
//                itself when NRA < M, NRQR < M, M < N or N < 1.
void F01QAF(int M, int N, const double* A, int NRA, double* QR, int NRQR, double* ALPHA, int& IFAIL) {
    IFAIL = orth::older_mode(IFAIL);
    if (NRA < M || NRQR < M || M < N || N < 1) {
        IFAIL = P01ABF(IFAIL, IFAIL, "F01QAF", 0, nullptr);
        return;
    }
    const double small = X02AMF(), sqrtsmall = std::sqrt(small), big = 1.0 / small;
    CMat a(A, NRA);
    Mat qr(QR, NRQR);
    if (QR != A)
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= M; ++i) qr(i, j) = a(i, j);
    IFAIL = 0;
    if (M == 1) return;
    if (orth::scaled_qr_panels(M, N, QR, NRQR, ALPHA, small, sqrtsmall, big)) return;
    for (int i = 1, iend = std::min(M - 1, N); i <= iend; ++i) {
        F01QAY(M - i + 1, qr.at(i, i), false, ALPHA[i - 1], small, sqrtsmall, big);
        if (i == N) return;
        for (int j = i + 1; j <= N; ++j) F01QAZ(M - i + 1, qr.at(i, i), ALPHA[i - 1], qr.at(i, j));
    }
}

}  // namespace orven
