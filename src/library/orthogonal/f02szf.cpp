// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "common.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven {

// F02SZZ: the chain of rotations (C(i), S(i)) on the pairs (X(i-1), X(i)),
// i = 2..N in increasing order: x(i-1) := c*x(i-1) + s*x(i),
// x(i) := c*x(i) - s*x(i-1).
void F02SZZ(int N, const double* C, const double* S, double* X) {
    for (int i = 2; i <= N; ++i) {
        const double c = C[i - 1], s = S[i - 1];
        const double x = X[i - 2];
        X[i - 2] = c * x + s * X[i - 1];
        X[i - 1] = c * X[i - 1] - s * x;
    }
}

// F02SZF: all singular values of the N by N upper bidiagonal matrix with
// diagonal D and superdiagonal E(2..N) (E(i) in row i-1), by the shifted QR
// iteration with plane rotations.
//   SV(N)        out: the singular values, non-negative, in descending order
//                (may be D itself).
//   WANTB, B(N)            B := U' B for the left rotations.
//   WANTY, Y(NRY, N), LY   Y(1..LY, :) := Y U.
//   WANTZ, Z(NRZ, NCZ)     Z(1..N, :) := V' Z for the right rotations.
//   WORK1(N)     out: WORK1(1) the number of QR sweeps; WORK1(2..N) the
//                working superdiagonal (a copy of E; E is not changed unless
//                it is WORK1 itself).
//   WORK2(N), WORK3(N)  scratch (WANTZ only).
//   IFAIL        failure mode in (0 stands for 1); out 0; the mode itself
//                when N < 1, WANTY with NRY < LY or LY < 1, or WANTZ with
//                NRZ < N or NCZ < 1; K >= 2 when the iteration made 50*N
//                sweeps without finding the values K..1 (SV(K+1..N) are
//                found, signs fixed and sorted).
void F02SZF(int N, const double* D, const double* E, double* SV, bool WANTB, double* B, bool WANTY, double* Y,
            int NRY, int LY, bool WANTZ, double* Z, int NRZ, int NCZ, double* WORK1, double* WORK2,
            double* WORK3, int& IFAIL) {
    IFAIL = orth::older_mode(IFAIL);
    if (N < 1 || (WANTY && (NRY < LY || LY < 1)) || (WANTZ && (NRZ < N || NCZ < 1))) {
        IFAIL = P01ABF(IFAIL, IFAIL, "F02SZF", 0, nullptr);
        return;
    }
    const int mode = IFAIL;
    const double small = X02AMF(), big = 1.0 / small, eps = X02AJF();
    const double sqeps = std::sqrt(eps), rsqeps = 1.0 / sqeps;
    Vec d(SV), e(WORK1), b(B), w2(WORK2), w3(WORK3);
    Mat y(Y, NRY), z(Z, NRZ);
    d(1) = D[0];
    double anorm = std::fabs(D[0]);
    for (long i = 2; i <= N; ++i) {
        d(i) = D[i - 1];
        e(i) = E[i - 1];
        anorm = std::max({anorm, std::fabs(D[i - 1]), std::fabs(E[i - 1])});
    }
    const double tol = eps * anorm;
    long iter = 0;
    const long maxit = 50L * N;
    long K = N;
    while (K >= 2) {
        // Split test: the block L..K starts after a negligible e(L), or is
        // cut off by a negligible d(L-1) whose coupling e(L) is cancelled.
        long L = 1;
        for (long l = K; l >= 2; --l) {
            if (std::fabs(e(l)) <= tol) {
                L = l;
                break;
            }
            if (std::fabs(d(l - 1)) < tol) {
                double f = e(l);
                e(l) = 0.0;
                for (long i = l; i <= K; ++i) {
                    const double t = F01LZZ(d(i), f, small, big);
                    double cs, sn;
                    F01LZW(t, cs, sn, sqeps, rsqeps, big);
                    if (WANTY) F01LZY(LY, cs, -sn, y.col(l - 1), y.col(i));
                    if (WANTB) {
                        const double bi = b(i);
                        b(i) = sn * b(l - 1) + cs * bi;
                        b(l - 1) = cs * b(l - 1) - sn * bi;
                    }
                    d(i) = cs * d(i) + sn * f;
                    if (i < K) {
                        f = -sn * e(i + 1);
                        e(i + 1) = cs * e(i + 1);
                    }
                }
                L = l;
                break;
            }
        }
        if (L == K) {
            --K;
            continue;
        }
        if (iter == maxit) break;
        ++iter;
        // One sweep on L..K with the shift taken from the bottom 2 by 2.
        const double x = d(L), yk = d(K - 1), zk = d(K);
        double g = K == 2 ? 0.0 : e(K - 1);
        const double h = e(K);
        double f = ((yk - zk) * (yk + zk) + (g - h) * (g + h)) / (2.0 * h * yk);
        double r = std::fabs(f) <= rsqeps ? std::sqrt(f * f + 1.0) : std::fabs(f);
        if (f < 0.0) r = -r;
        f = (x - zk) * (x + zk) + h * (yk / (f + r) - h);
        g = x * e(L + 1);
        for (long i = L + 1; i <= K; ++i) {
            double t = F01LZZ(f, g, small, big);
            double cs, sn;
            F01LZW(t, cs, sn, sqeps, rsqeps, big);
            if (i > L + 1) e(i - 1) = cs * f + sn * g;
            f = cs * d(i - 1) + sn * e(i);
            e(i) = cs * e(i) - sn * d(i - 1);
            g = sn * d(i);
            const double dt = cs * d(i);
            if (WANTZ) {
                w2(i) = cs;
                w3(i) = sn;
            }
            t = F01LZZ(f, g, small, big);
            F01LZW(t, cs, sn, sqeps, rsqeps, big);
            if (WANTY) F01LZY(LY, cs, sn, y.col(i - 1), y.col(i));
            if (WANTB) {
                const double bi = b(i);
                b(i) = cs * bi - sn * b(i - 1);
                b(i - 1) = cs * b(i - 1) + sn * bi;
            }
            d(i - 1) = cs * f + sn * g;
            f = cs * e(i) + sn * dt;
            d(i) = cs * dt - sn * e(i);
            if (i < K) {
                g = sn * e(i + 1);
                e(i + 1) = cs * e(i + 1);
            }
        }
        e(K) = f;
        if (WANTZ)
            for (long j = 1; j <= NCZ; ++j)
                F02SZZ(static_cast<int>(K - L + 1), w2.at(L), w3.at(L), z.at(L, j));
    }
    WORK1[0] = static_cast<double>(iter);
    const long code = K - 1;  // 0 when all values were found
    // Signs, then a selection sort in descending order from position K.
    for (long i = K; i <= N; ++i) {
        if (d(i) < 0.0) {
            d(i) = -d(i);
            if (WANTB) b(i) = -b(i);
            if (WANTY)
                for (long r = 1; r <= LY; ++r) y(r, i) = -y(r, i);
        }
    }
    long last = 0;
    for (long i = K; i <= N; ++i) {
        double big_val = 0.0;
        long j = i;
        for (long l = i; l <= N; ++l)
            if (d(l) > big_val) {
                big_val = d(l);
                j = l;
            }
        if (big_val == 0.0) break;
        if (WANTZ) w2(i) = static_cast<double>(j);
        if (j != i) {
            std::swap(d(i), d(j));
            if (WANTY)
                for (long r = 1; r <= LY; ++r) std::swap(y(r, i), y(r, j));
            if (WANTB) std::swap(b(i), b(j));
            last = i;
        }
    }
    if (WANTZ && last > 0)
        for (long j = 1; j <= NCZ; ++j)
            for (long i = K; i <= last; ++i) {
                const long p = static_cast<long>(w2(i));
                if (p != i) std::swap(z(i, j), z(p, j));
            }
    IFAIL = code == 0 ? 0 : P01ABF(mode, static_cast<int>(code + 1), "F02SZF", 0, nullptr);
}

}  // namespace orven
