// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "orven/bisect.hpp"
#include "orven/leastsq.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/detail/bisect.hpp"
#include "orven/detail/leastsq.hpp"

namespace orven {

namespace {

// The Gershgorin interval of the block p..q, widened a little so that no
// eigenvalue can be counted outside it: where the bisection starts when an
// end of the caller's interval is not finite.
void gershgorin(long p, long q, const CVec& d, const CVec& e, double EPS, double t1, double& lo, double& hi) {
    lo = d(p);
    hi = d(p);
    for (long i = p; i <= q; ++i) {
        double r = 0.0;
        if (i > p) r = r + std::fabs(e(i));
        if (i < q) r = r + std::fabs(e(i + 1));
        lo = std::min(lo, d(i) - r);
        hi = std::max(hi, d(i) + r);
    }
    const double delta = 2.1 * double(q - p + 1) * EPS * std::max(std::fabs(lo), std::fabs(hi)) + t1;
    lo = lo - delta;
    hi = hi + delta;
}

}  // namespace

// F02BEF: the eigenvalues of a symmetric tridiagonal matrix that lie in
// [ALB, UB), by bisection with Sturm counts, and their eigenvectors by
// inverse iteration.
//   N      order (>= 1; not checked).
//   D, E   the tridiagonal matrix (E(i) couples rows i-1 and i).
//   ALB, UB  the interval; an end that is not finite is replaced, for the
//          bisection, by the Gershgorin bound of each block.
//   EPS    relative machine precision.
//   T1     absolute bisection tolerance; <= 0 asks for EPS times the
//          largest row sum of the first block of order above 1.
//   E2     in: squares of E.  out: E2(i+1) = 0 where the matrix splits
//          between rows i and i+1.
//   M      room in EVAL, V and ITS.
//   NEV    out: the number of eigenvalues in the interval.
//   EVAL   out: the eigenvalues, block by block from the top, ascending in
//          each block.
//   V(IV, M) out: column r the eigenvector of EVAL(r), Euclidean norm 1.
//   ITS    out: the inverse-iteration steps of each vector (0 for a block
//          of order 1).
//   XW(N, 7)  workspace: bisection bounds, the factors of the shifted block
//          and the iterate.
//   LW     workspace: the row interchanges of the factorization.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  the interval holds more than M eigenvalues (NEV says how many);
//        nothing else is computed;
//     2  an iterate did not reach a 1-norm of 1 in 5 steps; EVAL(r) is set,
//        ITS(r) = 6, the pairs before r are complete, later ones missing.
void F02BEF(int N, const double* D, double ALB, double UB, double EPS, double T1, const double* E, double* E2,
            int M, int& NEV, double* EVAL, double* V, int IV, int* ITS, double* XW, int* LW, int& IFAIL) {
    const int mode = IFAIL;
    CVec d(D), e(E);
    Vec e2(E2), eval(EVAL);
    Mat v(V, IV), xw(XW, N);
    VecView<int> its(ITS), lw(LW);
    // Columns of XW: bisection bounds wl and wu (by eigenvalue index within
    // the block), the factors (pivots rv1, superdiagonals rv2, rv3,
    // multipliers rv4) and the iterate rv6 (by row).
    Vec wl(xw.col(1)), wu(xw.col(2)), rv1(xw.col(3)), rv2(xw.col(4)), rv3(xw.col(5)), rv4(xw.col(6)),
        rv6(xw.col(7));

    for (long i = 1; i < N; ++i)
        if (std::fabs(e(i + 1)) <= (std::fabs(d(i)) + std::fabs(d(i + 1))) * EPS) e2(i + 1) = 0.0;

    // An empty interval (ALB >= UB) holds no eigenvalue: never a negative
    // count.
    NEV = std::max(0, F02BEZ(1, N, D, E2, N, UB, EPS) - F02BEZ(1, N, D, E2, N, ALB, EPS));
    if (NEV > M) {
        IFAIL = P01ABF(mode, 1, "F02BEF", 0, nullptr);
        return;
    }

    double t1 = T1;
    long r = 1;
    for (long p = 1; p <= N;) {
        long q = p;
        while (q < N && e2(q + 1) != 0.0) ++q;
        const long blk = q - p + 1;

        if (p == q) {
            // ALB <= D(p) < UB, decided by the Sturm counts themselves so that
            // NEV and the eigenvalues found always agree (an end that is NaN
            // included).
            const int inside = F02BEZ(int(p), int(p), D, E2, N, UB, EPS) -
                               F02BEZ(int(p), int(p), D, E2, N, ALB, EPS);
            if (inside == 1 && r <= M) {
                eval(r) = d(p);
                for (long i = 1; i <= N; ++i) v(i, r) = 0.0;
                v(p, r) = 1.0;
                its(r) = 0;
                ++r;
            }
            p = q + 1;
            continue;
        }

        if (t1 <= 0.0) {
            double tst = std::fabs(d(p)) + std::fabs(e(p + 1));
            for (long i = p + 1; i < q; ++i)
                tst = std::max(tst, std::fabs(d(i)) + std::fabs(e(i)) + std::fabs(e(i + 1)));
            tst = std::max(tst, std::fabs(e(q)) + std::fabs(d(q)));
            t1 = EPS * tst;
        }
        const long m1 = F02BEZ(int(p), int(q), D, E2, N, ALB, EPS) + 1;
        long m2 = F02BEZ(int(p), int(q), D, E2, N, UB, EPS);
        m2 = std::min<long>(m2, m1 - 1 + (M - r + 1));  // never more than the room left
        if (m1 > m2) {
            p = q + 1;
            continue;
        }

        // Bisection, the largest eigenvalue first; wu(k) receives eigenvalue k.
        double lo = ALB, hi = UB;
        if (!(lo > -INFINITY) || !(hi < INFINITY)) {
            double glo, ghi;
            gershgorin(p, q, d, e, EPS, t1, glo, ghi);
            if (!(lo > -INFINITY)) lo = glo;
            if (!(hi < INFINITY)) hi = ghi;
        }
        for (long i = m1; i <= m2; ++i) {
            wl(i) = lo;
            wu(i) = hi;
        }
        double xu = hi;
        for (long k = m2; k >= m1; --k) {
            double xl = lo;
            for (long i = k; i >= m1; --i)
                if (xl < wl(i)) {
                    xl = wl(i);
                    break;
                }
            if (wu(k) < xu) xu = wu(k);
            for (;;) {
                const double x = (xl + xu) * 0.5;
                if (xu - xl <= 2.0 * EPS * (std::fabs(xl) + std::fabs(xu)) + t1) break;
                // A step that cannot move either end (neighbouring numbers,
                // or not finite) would repeat for ever.
                if (std::isnan(x)) break;
                const long cnt = F02BEZ(int(p), int(q), D, E2, N, x, EPS);
                if (cnt < k) {
                    if (x == xl) break;
                    xl = x;
                    if (cnt < m1) {
                        wl(m1) = x;
                    } else {
                        wl(cnt + 1) = x;
                        if (x < wu(cnt)) wu(cnt) = x;
                    }
                } else {
                    if (x == xu) break;
                    xu = x;
                }
            }
            wu(k) = (xl + xu) * 0.5;
        }

        // Inverse iteration, the smallest eigenvalue first.
        double nrm = std::fabs(d(p));
        for (long i = p + 1; i <= q; ++i) nrm = nrm + (std::fabs(d(i)) + std::fabs(e(i)));
        const double eps2 = 0.001 * nrm, eps3 = EPS * nrm, eps4 = double(blk) * eps3;
        const double start = eps4 / std::sqrt(double(blk));
        long group = 0, s = p;
        double x0 = 0.0;
        for (long k = m1; k <= m2; ++k) {
            double x1 = wu(k);
            eval(r) = x1;
            if (k > m1) {
                group = x1 - x0 < eps2 ? group + 1 : 0;
                if (x1 <= x0) x1 = x0 + eps3;
            }
            // T - x1 I = P L U by elimination with row interchanges.
            double u = d(p) - x1, w = e(p + 1);
            for (long i = p; i <= q; ++i) rv6(i) = start;
            for (long i = p + 1; i <= q; ++i) {
                const double ei1 = i < q ? e(i + 1) : 0.0;
                if (std::fabs(e(i)) >= std::fabs(u)) {
                    const double xu2 = u / e(i);
                    lw(i) = 1;
                    rv4(i) = xu2;
                    rv1(i - 1) = e(i);
                    rv2(i - 1) = d(i) - x1;
                    rv3(i - 1) = ei1;
                    u = w - xu2 * rv2(i - 1);
                    w = -xu2 * rv3(i - 1);
                } else {
                    const double xu2 = e(i) / u;
                    lw(i) = 0;
                    rv4(i) = xu2;
                    rv1(i - 1) = u;
                    rv2(i - 1) = w;
                    rv3(i - 1) = 0.0;
                    u = d(i) - x1 - xu2 * w;
                    w = ei1;
                }
            }
            if (u == 0.0) u = eps3;
            rv1(q) = u;
            rv2(q) = 0.0;
            rv3(q) = 0.0;

            for (long it = 1;; ++it) {
                // Back-substitution with U.
                double b1 = 0.0, b2 = 0.0;
                for (long i = q; i >= p; --i) {
                    rv6(i) = (rv6(i) - b1 * rv2(i) - b2 * rv3(i)) / rv1(i);
                    b2 = b1;
                    b1 = rv6(i);
                }
                // Orthogonal to the vectors of close eigenvalues before it.
                for (long c = r - group; c < r; ++c) {
                    double xp = 0.0;
                    for (long i = p; i <= q; ++i) xp = xp + rv6(i) * v(i, c);
                    for (long i = p; i <= q; ++i) rv6(i) = rv6(i) - xp * v(i, c);
                }
                double nv = 0.0;
                for (long i = p; i <= q; ++i) nv = nv + std::fabs(rv6(i));
                if (nv >= 1.0) {
                    const double norm2 = F04JGW(int(blk), rv6.at(p));
                    for (long i = 1; i <= N; ++i) v(i, r) = 0.0;
                    for (long i = p; i <= q; ++i) v(i, r) = rv6(i) / norm2;
                    its(r) = int(it);
                    break;
                }
                if (it == 5) {
                    its(r) = 6;
                    IFAIL = P01ABF(mode, 2, "F02BEF", 0, nullptr);
                    return;
                }
                if (nv == 0.0) {
                    rv6(s) = eps4;
                    s = s == q ? p : s + 1;
                } else {
                    const double scale = eps4 / nv;
                    for (long i = p; i <= q; ++i) rv6(i) = rv6(i) * scale;
                }
                // Forward substitution with P L.
                for (long i = p + 1; i <= q; ++i) {
                    double t = rv6(i);
                    if (lw(i)) {
                        t = rv6(i - 1);
                        rv6(i - 1) = rv6(i);
                    }
                    rv6(i) = t - rv4(i) * rv6(i - 1);
                }
            }
            x0 = x1;
            ++r;
        }
        p = q + 1;
    }
    IFAIL = 0;
}

}  // namespace orven
