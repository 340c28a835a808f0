// SPDX-License-Identifier: BSD-3-Clause
#include <cmath>

#include "common.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven {

// F01LZZ: the tangent B/A of the rotation that annihilates B against A,
// guarded: 0 when B = 0 or B is negligible beside A (|A| >= 1 and
// SMALL*|A| > |B|); +-BIG (the sign of B) when A is negligible beside B
// (|B| >= 1 and |A| <= SMALL*|B|, or A = 0).
double F01LZZ(double A, double B, double SMALL, double BIG) {
    if (B == 0.0) return 0.0;
    const double aa = std::fabs(A), ab = std::fabs(B);
    const double ma = aa >= 1.0 ? SMALL * aa : 0.0;
    if (ma > ab) return 0.0;
    const double mb = ab >= 1.0 ? SMALL * ab : 0.0;
    if (aa <= mb) return B < 0.0 ? -BIG : BIG;
    return B / A;
}

// F01LZW: cosine C and sine S of the rotation with tangent T,
// c = 1/sqrt(1 + t**2), s = t*c, computed without overflow: tiny tangents
// (below SQEPS) give C = 1, S = T; huge ones (above RSQEPS) C = 1/|T| (0 from
// BIG on) and S = sign(T).
void F01LZW(double T, double& C, double& S, double SQEPS, double RSQEPS, double BIG) {
    const double at = std::fabs(T);
    if (T == 0.0) {
        C = 1.0;
        S = 0.0;
    } else if (at < SQEPS) {
        C = 1.0;
        S = T;
    } else if (at > RSQEPS) {
        C = at < BIG ? 1.0 / at : 0.0;
        S = T < 0.0 ? -1.0 : 1.0;
    } else {
        const double w = T * T;
        if (at > 1.0) {
            S = 0.5 / std::sqrt(0.25 + 0.25 / w);
            C = S / at;
            if (T < 0.0) S = -S;
        } else {
            C = 0.5 / std::sqrt(0.25 + 0.25 * w);
            S = C * T;
        }
    }
}

// F01LZY: the rotation (C, S) on the N pairs (X(i), Y(i)):
// x := c*x + s*y, y := c*y - s*x.
void F01LZY(int N, double C, double S, double* X, double* Y) {
    for (int i = 0; i < N; ++i) {
        const double x = X[i];
        X[i] = C * x + S * Y[i];
        Y[i] = C * Y[i] - S * x;
    }
}

// F01LZX: the chain of rotations (C(i), S(i)) on the pairs (X(i-1), X(i)),
// i = N down to 2, each as in F01LZY.
void F01LZX(int N, const double* C, const double* S, double* X) {
    for (int i = N; i >= 2; --i) {
        const double c = C[i - 1], s = S[i - 1];
        const double x = X[i - 2];
        X[i - 2] = c * x + s * X[i - 1];
        X[i - 1] = c * X[i - 1] - s * x;
    }
}

// F01LZF: reduces the N by N upper triangular matrix R (held in A) to upper
// bidiagonal form B = Q' R P by plane rotations from both sides.
//   A(NRA, N)   R in its upper triangle (not changed; may be C itself).
//   C(NRC, N)   out: the upper triangle of R reduced; the tangent of the
//               column rotation that annihilated C(k, p) is left in C(k, p),
//               p = k+2..N, and with WANTQ that of the row rotation of the
//               same step in C(p, k).
//   WANTB, B(N)           B := Q' B.
//   WANTY, Y(NRY, N), LY  Y(1..LY, :) := Y Q.
//   WANTZ, Z(NRZ, NCZ)    Z(1..N, :) := P' Z.
//   D(N), E(N)  out: the diagonal, and E(i) the superdiagonal element of
//               row i-1, i = 2..N (E(1) is not set).
//   WORK1(N), WORK2(N)  scratch for the column rotations (WANTZ only).
//   IFAIL       failure mode in (0 stands for 1); out 0, or the mode itself
//               when NRA < N, NRC < N, N < 1, WANTY with NRY < LY or LY < 1,
//               or WANTZ with NRZ < N or NCZ < 1.
void F01LZF(int N, const double* A, int NRA, double* C, int NRC, bool WANTB, double* B, bool WANTQ,
            bool WANTY, double* Y, int NRY, int LY, bool WANTZ, double* Z, int NRZ, int NCZ, double* D,
            double* E, double* WORK1, double* WORK2, int& IFAIL) {
    IFAIL = orth::older_mode(IFAIL);
    if (NRA < N || NRC < N || N < 1 || (WANTY && (NRY < LY || LY < 1)) || (WANTZ && (NRZ < N || NCZ < 1))) {
        IFAIL = P01ABF(IFAIL, IFAIL, "F01LZF", 0, nullptr);
        return;
    }
    const double small = X02AMF(), big = 1.0 / small, eps = X02AJF();
    const double sqeps = std::sqrt(eps), rsqeps = 1.0 / sqeps;
    CMat a(A, NRA);
    Mat c(C, NRC), y(Y, NRY), z(Z, NRZ);
    Vec d(D), e(E), w1(WORK1), w2(WORK2);
    d(1) = a(1, 1);
    if (C != A)
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= j; ++i) c(i, j) = a(i, j);
    IFAIL = 0;
    for (long k = 1; k <= N - 2; ++k) {
        for (long p = N; p >= k + 2; --p) {
            const double t = F01LZZ(c(k, p - 1), c(k, p), small, big);
            const double ckp = c(k, p);
            c(k, p) = t;
            double cs, sn;
            F01LZW(t, cs, sn, sqeps, rsqeps, big);
            if (WANTZ) {
                w1(p - 1) = cs;
                w2(p - 1) = sn;
            }
            double f = 0.0;
            if (t != 0.0) {
                c(k, p - 1) = cs * c(k, p - 1) + sn * ckp;
                F01LZY(static_cast<int>(p - 1 - k), cs, sn, c.at(k + 1, p - 1), c.at(k + 1, p));
                f = sn * c(p, p);
                c(p, p) = cs * c(p, p);
            }
            const double t2 = F01LZZ(c(p - 1, p - 1), f, small, big);
            if (WANTQ) c(p, k) = t2;
            double c2, s2;
            F01LZW(t2, c2, s2, sqeps, rsqeps, big);
            d(p - 1) = c2;
            e(p - 1) = s2;
            c(p - 1, p - 1) = c2 * c(p - 1, p - 1) + s2 * f;
            if (WANTY) F01LZY(LY, c2, s2, y.col(p - 1), y.col(p));
        }
        // The row rotations of this sweep, held back until now, on the
        // columns to the right (planes (p-1, p), bottom plane first).
        for (long j = k + 2; j <= N; ++j) F01LZX(static_cast<int>(j - k), d.at(k), e.at(k), c.at(k + 1, j));
        if (WANTB) F01LZX(static_cast<int>(N - k), d.at(k), e.at(k), B + k);
        if (WANTZ)
            for (long j = 1; j <= NCZ; ++j)
                F01LZX(static_cast<int>(N - k), w1.at(k), w2.at(k), z.at(k + 1, j));
        d(k + 1) = c(k + 1, k + 1);
        e(k + 1) = c(k, k + 1);
    }
    if (N >= 2) {
        d(N) = c(N, N);
        e(N) = c(N - 1, N);
    }
}

}  // namespace orven
