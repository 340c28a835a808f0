// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "by_element.hpp"
#include "common.hpp"
#include "orven/detail/isa.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "orven/detail/orthogonal.hpp"
#include "orven/detail/services.hpp"
#include "scratch.hpp"

namespace orven {

namespace {

struct SplitConstants {
    double eps, tiny;
};
const SplitConstants& split_constants() {
    static const SplitConstants k = [] {
        const double eps = X02AJF();
        return SplitConstants{eps, X02AKF() / eps};
    }();
    return k;
}

}  // namespace

// F02XUT: splitting test of the N by N upper bidiagonal matrix (D, E(1..N-1))
// from the bottom.  L = i > 0 when E(i) is negligible (ZERO false) or when
// D(i) is negligible (ZERO true); L = 0 when neither is found.  TOL > 0:
// absolute test against TOL*eps; TOL <= 0: each element against eps times
// its neighbours, or against tiny = X02AKF/eps.
void F02XUT(double TOL, int N, const double* D, const double* E, bool& ZERO, int& L) {
    const SplitConstants& k = split_constants();
    const double eps = k.eps, tiny = k.tiny;
    ZERO = false;
    CVec d(D), e(E);
    if (TOL > 0.0) {
        const double thr = TOL * eps;
        if (std::fabs(d(N)) < thr) {
            ZERO = true;
            L = N;
            return;
        }
        for (int i = N - 1; i >= 1; --i) {
            if (std::fabs(e(i)) < thr) {
                L = i;
                return;
            }
            if (std::fabs(d(i)) < thr) {
                ZERO = true;
                L = i;
                return;
            }
        }
        L = 0;
        return;
    }
    if (N == 1) {
        ZERO = std::fabs(d(1)) < tiny;
        L = ZERO ? 1 : 0;
        return;
    }
    double a = std::fabs(d(N)), b = std::fabs(e(N - 1));
    if (a <= eps * std::max(a, b) || std::max(a, b) < tiny) {
        ZERO = true;
        L = N;
        return;
    }
    for (int i = N - 1; i >= 2; --i) {
        const double c = std::fabs(d(i)), d2 = std::fabs(e(i - 1));
        if (b <= eps * std::max(a, c) || std::max({a, b, c}) < tiny) {
            L = i;
            return;
        }
        if (c <= eps * std::max(b, d2) || std::max({b, c, d2}) < tiny) {
            ZERO = true;
            L = i;
            return;
        }
        a = c;
        b = d2;
    }
    const double c = std::fabs(d(1));
    if (b <= eps * std::max(a, c) || std::max({a, b, c}) < tiny) {
        L = 1;
    } else if (c <= eps * b || std::max(b, c) < tiny) {
        ZERO = true;
        L = 1;
    } else {
        L = 0;
    }
}

// F02XUS: with D(N) negligible, chases E(N-1) up to the top by right
// rotations of the column pairs (i, N), i = N-1 down to 1; rotation i is
// kept in (C(i), S(i)) when WANT.
void F02XUS(int N, double* D, double* E, bool WANT, double* C, double* S) {
    if (N < 2) return;
    Vec d(D), e(E), c(C), s(S);
    double f = e(N - 1), cs, sn;
    e(N - 1) = 0.0;
    F06BAF(d(N - 1), f, cs, sn);
    if (WANT) {
        c(N - 1) = cs;
        s(N - 1) = sn;
    }
    for (int i = N - 2; i >= 1; --i) {
        f = -sn * e(i);
        e(i) = cs * e(i);
        F06BAF(d(i), f, cs, sn);
        if (WANT) {
            c(i) = cs;
            s(i) = sn;
        }
    }
}

// F02XUW: with D(L) negligible, chases E(L) to the right by left rotations
// of the row pairs (L, i+1), i = L..N-1; rotation i is kept in (C(i), S(i))
// in the (L, i+1) order when WANT.
void F02XUW(int L, int N, double* D, double* E, bool WANT, double* C, double* S) {
    if (L < 1 || L >= N) return;
    Vec d(D), e(E), c(C), s(S);
    double f = e(L), cs, sn;
    e(L) = 0.0;
    F06BAF(d(L + 1), f, cs, sn);
    if (WANT) {
        c(L) = cs;
        s(L) = -sn;
    }
    for (int i = L + 1; i <= N - 1; ++i) {
        f = -sn * e(i);
        e(i) = cs * e(i);
        F06BAF(d(i + 1), f, cs, sn);
        if (WANT) {
            c(i) = cs;
            s(i) = -sn;
        }
    }
}

// F02XUU: the first rotation (C, S) of a shifted QR sweep over the block
// l..k of a bidiagonal matrix, from DL = d(l), EL = e(l) and the bottom
// elements DKM1 = d(k-1), DK = d(k), EKM1 = e(k-1).  MODE -1 (the only mode
// provided; EKM2 = e(k-2) takes no part in it) shifts by the eigenvalue of
// the bottom 2 by 2 of B B' nearer to DK**2.
void F02XUU(int /*MODE*/, double DL, double EL, double DKM1, double DK, double /*EKM2*/, double EKM1,
            double& C, double& S) {
    const double p = (EKM1 * DK) * (EKM1 * DK);
    double shift = 0.0;
    if (p != 0.0) {
        const double t = ((DKM1 + DK) * (DKM1 - DK) + EKM1 * EKM1) / 2.0;
        const double r = std::sqrt(t * t + p);
        int ovfl;
        shift = F06BLF(p, t + (t >= 0.0 ? r : -r), ovfl);
    }
    if (DL == 0.0) {
        C = 1.0;
        S = 0.0;
        return;
    }
    double f = (DL + DK) * (1.0 - DK / DL) + shift / DL;
    double g = EL;
    F06BAF(f, g, C, S);
}

// F02XUV: one implicit QR sweep over the block L..K of the bidiagonal
// matrix (D, E), started by the right rotation (C, S) of the plane (L, L+1)
// (SHIFT "N"; C, S are then destroyed).  The left rotations are kept in
// (CL(i), SL(i)), i = L..K-1, when WANTLT, the right ones in (CR(i), SR(i))
// when WANTRT.
void F02XUV(char /*SHIFT*/, int L, int K, double* D, double* E, double C, double S, bool WANTLT, double* CL,
            double* SL, bool WANTRT, double* CR, double* SR) {
    Vec d(D), e(E);
    double c = C, s = S;
    if (WANTRT) {
        CR[L - 1] = c;
        SR[L - 1] = s;
    }
    double f = c * d(L) + s * e(L);
    e(L) = c * e(L) - s * d(L);
    d(L) = f;
    double g = s * d(L + 1);
    d(L + 1) = c * d(L + 1);
    for (int i = L + 1; i <= K - 1; ++i) {
        F06BAF(d(i - 1), g, c, s);
        if (WANTLT) {
            CL[i - 2] = c;
            SL[i - 2] = s;
        }
        f = c * e(i - 1) + s * d(i);
        d(i) = c * d(i) - s * e(i - 1);
        e(i - 1) = f;
        g = s * e(i);
        e(i) = c * e(i);
        F06BAF(e(i - 1), g, c, s);
        if (WANTRT) {
            CR[i - 1] = c;
            SR[i - 1] = s;
        }
        f = c * d(i) + s * e(i);
        e(i) = c * e(i) - s * d(i);
        d(i) = f;
        g = s * d(i + 1);
        d(i + 1) = c * d(i + 1);
    }
    F06BAF(d(K - 1), g, c, s);
    if (WANTLT) {
        CL[K - 2] = c;
        SL[K - 2] = s;
    }
    f = c * e(K - 1) + s * d(K);
    d(K) = c * d(K) - s * e(K - 1);
    e(K - 1) = f;
}

namespace {

// F02SYF and F02UYF: the iteration on the real D and E, its real rotations
// applied to the real (T = double) or complex (T = Complex) B, Y and Z.
template <class T>
void bidiagonal_qr(int N, double* D, double* E, int NCOLB, T* B, int LDB, int NROWY, T* Y, int LDY, int NCOLZ,
                   T* Z, int LDZ, double* WORK, int& IFAIL, const char* SRNAME) {
    int nerr = 0;
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, SRNAME);
    if (NCOLB < 0) P01ABY(NCOLB, "NCOLB", IFAIL, nerr, SRNAME);
    if (NCOLB > 0 && LDB < N) P01ABY(LDB, "LDB", IFAIL, nerr, SRNAME);
    if (NROWY < 0) P01ABY(NROWY, "NROWY", IFAIL, nerr, SRNAME);
    if (NROWY > 0 && LDY < NROWY) P01ABY(LDY, "LDY", IFAIL, nerr, SRNAME);
    if (NCOLZ < 0) P01ABY(NCOLZ, "NCOLZ", IFAIL, nerr, SRNAME);
    if (NCOLZ > 0 && LDZ < N) P01ABY(LDZ, "LDZ", IFAIL, nerr, SRNAME);
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, SRNAME, 80);
        return;
    }
    using orth::interchange;
    using orth::negate;
    using orth::rotations;
    Vec d(D), e(E), work(WORK);
    double anorm = 0.0;
    for (int i = 1; i <= N; ++i) anorm = std::max(anorm, std::fabs(d(i)));
    for (int i = 1; i <= N - 1; ++i) anorm = std::max(anorm, std::fabs(e(i)));
    if (anorm > 0.0) {
        F06EDF(N, 1.0 / anorm, D, 1);
        F06EDF(N - 1, 1.0 / anorm, E, 1);
    }
    const bool wantlt = NCOLB > 0 || NROWY > 0, wantrt = NCOLZ > 0;
    double* cl = WORK;
    double* sl = WORK + (N - 1);
    double* const cr = wantlt ? WORK + (2 * N - 2) : WORK;
    double* const sr = wantlt ? WORK + (3 * N - 3) : WORK + (N - 1);
    // Rotating rows of Z (pairs of elements in every column, each column a
    // chain) is rotating columns of Z' (every row independent), which the
    // right-side kernel does several times faster.  Both sides compute
    // p := c*p + s*q, q := c*q - s*p and skip the identity, so Z' holds
    // exactly the values Z would; Z gets them back at the end.
    T* zt = nullptr;
    if (NCOLZ > 0 && detail::isa() >= detail::Isa::Avx2)
        zt = reinterpret_cast<T*>(orth::scratch(orth::kParts<T> * N * static_cast<long>(NCOLZ)));
    if (zt) orth::transpose(N, NCOLZ, Z, LDZ, zt, NCOLZ);
    auto rotate_z = [&](char piv, char dir, int k1, int k2) {
        if (zt)
            rotations('R', piv, dir, NCOLZ, N, k1, k2, cr, sr, zt, NCOLZ);
        else if (NCOLZ > 0)
            rotations('L', piv, dir, N, NCOLZ, k1, k2, cr, sr, Z, LDZ);
    };
    long iter = 1;
    const long maxit = 50L * N;
    int K = N;
    while (K > 1 && iter <= maxit) {
        bool zero;
        int l;
        F02XUT(0.0, K, D, E, zero, l);
        const int l1 = l + 1;
        if (zero) {
            if (l == K) {
                F02XUS(K, D, E, wantrt, cr, sr);
                rotate_z('B', 'B', 1, K);
            } else {
                F02XUW(l, K, D, E, wantlt, cl, sl);
                if (NCOLB > 0) rotations('L', 'T', 'F', N, NCOLB, l, K, cl, sl, B, LDB);
                if (NROWY > 0) rotations('R', 'T', 'F', NROWY, N, l, K, cl, sl, Y, LDY);
            }
        }
        if (l1 < K) {
            const double g = l1 + 1 < K ? e(K - 2) : 0.0;
            double c, s;
            F02XUU(-1, d(l1), e(l1), d(K - 1), d(K), g, e(K - 1), c, s);
            F02XUV('N', l1, K, D, E, c, s, wantlt, cl, sl, wantrt, cr, sr);
            if (NCOLB > 0) rotations('L', 'V', 'F', N, NCOLB, l1, K, cl, sl, B, LDB);
            if (NROWY > 0) rotations('R', 'V', 'F', NROWY, N, l1, K, cl, sl, Y, LDY);
            rotate_z('V', 'F', l1, K);
            ++iter;
        } else {
            --K;
        }
    }
    if (anorm > 0.0) {
        F06EDF(N, anorm, D, 1);
        F06EDF(N - 1, anorm, E, 1);
    }
    for (int i = K; i <= N; ++i) {
        if (d(i) < 0.0) {
            d(i) = -d(i);
            if (NCOLB > 0) negate(NCOLB, B + (i - 1), LDB);
            if (NROWY > 0) negate(NROWY, Y + static_cast<long>(i - 1) * LDY, 1);
        }
    }
    // Selection sort, descending; a candidate is replaced only by a strictly
    // larger value, so equal values keep their order.  The interchanges are
    // recorded as i + 0.25 so that truncation gives i back.
    for (int i = 1; i <= K - 1; ++i) work(i) = i + 0.25;
    for (int i = K; i <= N; ++i) {
        int j = i;
        for (int l = i + 1; l <= N; ++l)
            if (d(l) > d(j)) j = l;
        work(i) = j + 0.25;
        if (j > i) std::swap(d(i), d(j));
    }
    if (NCOLB > 0) interchange('L', 'T', N, WORK, NCOLB, B, LDB);
    if (NROWY > 0) interchange('R', 'N', N, WORK, NROWY, Y, LDY);
    if (zt) {
        interchange('R', 'N', N, WORK, NCOLZ, zt, NCOLZ);  // as rows of Z: "L", "T"
        orth::transpose(NCOLZ, N, zt, NCOLZ, Z, LDZ);
    } else if (NCOLZ > 0) {
        interchange('L', 'T', N, WORK, NCOLZ, Z, LDZ);
    }
    work(1) = static_cast<double>(iter);
    IFAIL = orth::convergence_exit(IFAIL, K == 1 ? 0 : K, SRNAME);
}

}  // namespace

// F02SYF: all singular values of the N by N upper bidiagonal matrix with
// diagonal D and superdiagonal E(1..N-1) (E(i) in row i), by the shifted QR
// iteration with rotation sequences.  The left rotations U' are applied to
// B (N by NCOLB, B := U' B) and to Y from the right (NROWY by N, Y := Y U),
// the right rotations V' to Z (N by NCOLZ, Z := V' Z).
//   D     out: the singular values, non-negative, in descending order.
//   E     out: the superdiagonal as the iteration left it.
//   WORK  scratch: left cosines from WORK(1), sines from WORK(N); right
//         cosines from WORK(2N-1) and sines from WORK(3N-2) when B or Y is
//         wanted too, else from WORK(1) and WORK(N).  Out: WORK(1) = 1 plus
//         the number of sweeps.
//   IFAIL failure mode in; out 0; -1 for invalid arguments ("N" if N < 0,
//         "NCOLB" if NCOLB < 0, "LDB" if NCOLB > 0 and LDB < N, "NROWY" if
//         NROWY < 0, "LDY" if NROWY > 0 and LDY < NROWY, "NCOLZ" if
//         NCOLZ < 0, "LDZ" if NCOLZ > 0 and LDZ < N); K >= 2 when 50*N
//         sweeps left K values not found (D(K+1..N) are found and sorted).
void F02SYF(int N, double* D, double* E, int NCOLB, double* B, int LDB, int NROWY, double* Y, int LDY,
            int NCOLZ, double* Z, int LDZ, double* WORK, int& IFAIL) {
    bidiagonal_qr(N, D, E, NCOLB, B, LDB, NROWY, Y, LDY, NCOLZ, Z, LDZ, WORK, IFAIL, "F02SYF");
}

// F02UYF: F02SYF with complex B, Y and Z, which receive the same real
// rotations, interchanges and sign changes.  Arguments, work layout and
// failures as F02SYF, under its own name.
void F02UYF(int N, double* D, double* E, int NCOLB, Complex* B, int LDB, int NROWY, Complex* Y, int LDY,
            int NCOLZ, Complex* Z, int LDZ, double* WORK, int& IFAIL) {
    bidiagonal_qr(N, D, E, NCOLB, B, LDB, NROWY, Y, LDY, NCOLZ, Z, LDZ, WORK, IFAIL, "F02UYF");
}

}  // namespace orven
