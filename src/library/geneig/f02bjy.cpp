// SPDX-License-Identifier: BSD-3-Clause
#include <cmath>

#include "orven/geneig.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/qz.hpp"
#include "orven/detail/geneig.hpp"

namespace orven {

namespace {

// The complex rotation (c, sr + i si) that takes (a1 + i a1i, a2 + i a2i)
// to a multiple of the first unit vector: c = |a1 + i a1i|, sr + i si the
// conjugate of the first times the second, over c, all three divided by
// the root of the sum of their squares (sr = 1, si = 0 when c = 0).
void complex_rotation(double a1, double a1i, double a2, double a2i, double& c, double& sr, double& si) {
    c = std::sqrt(a1 * a1 + a1i * a1i);
    if (c == 0.0) {
        sr = 1.0;
        si = 0.0;
        return;
    }
    sr = (a1 * a2 + a1i * a2i) / c;
    si = (a1 * a2i - a1i * a2) / c;
    const double r = std::sqrt(c * c + sr * sr + si * si);
    c = c / r;
    sr = sr / r;
    si = si / r;
}

}  // namespace

// F02BJY: third stage of the QZ algorithm.  Splits every 2 by 2 diagonal
// block of the quasi-triangular pencil whose eigenvalues are real into two
// 1 by 1 blocks, and delivers the eigenvalues (ALPR + i ALPI) / BETA.
//   N      order (>= 1; not checked).
//   A, B   in: as F02BJX left them, epsb in B(N, 1).  out: A quasi-
//          triangular with 2 by 2 blocks for complex pairs only, B upper
//          triangular, B(N, 1) still epsb (the zero element there is what
//          the reflections of a 2 by 2 block see when N = 2).
//   ALPR, ALPI, BETA  out: eigenvalue j is (ALPR(j) + i ALPI(j)) / BETA(j),
//          BETA(j) >= 0; a complex pair takes positions j, j+1, the member
//          with non-negative imaginary part first.
//   MATV   whether V is updated.
//   V(IV, N) in/out (MATV only): the right-hand transformations so far.
// No error codes.
void F02BJY(int N, double* A, int IA, double* B, int IB, double* ALPR, double* ALPI, double* BETA, bool MATV,
            double* V, int IV) {
    Mat a(A, IA), b(B, IB), v(V, IV);
    Vec alpr(ALPR), alpi(ALPI), beta(BETA);
    // B(N, 1) carries epsb; the element of the pencil there is zero (for
    // N = 2 a block's reflections reach it, and must see that zero).
    const double epsb = N > 1 ? b(N, 1) : 0.0;
    if (N > 1) b(N, 1) = 0.0;
    auto deliver = [&](long j) {
        alpr(j) = b(j, j) < 0.0 ? -a(j, j) : a(j, j);
        beta(j) = std::fabs(b(j, j));
        alpi(j) = 0.0;
    };
    long en = N;
    while (en >= 1) {
        const long na = en - 1;
        if (en == 1 || a(en, na) == 0.0) {
            deliver(en);
            en = na;
            continue;
        }
        // A 2 by 2 block.  Z acts on columns en (x) and na (y) from the
        // right, Q on rows na (x) and en (y) from the left.
        auto apply_z = [&](double a1, double a2) {
            const qz::Reflection2 z = qz::reflection(a1, a2);
            for (long i = 1; i <= en; ++i) {
                z.apply(a(i, en), a(i, na));
                z.apply(b(i, en), b(i, na));
            }
            if (MATV)
                for (long i = 1; i <= N; ++i) z.apply(v(i, en), v(i, na));
        };
        auto apply_q = [&](double a1, double a2) {
            const double s = std::fabs(a1) + std::fabs(a2);
            if (s == 0.0) return;
            const qz::Reflection2 q = qz::reflection(a1, a2, s);
            for (long j = na; j <= N; ++j) {
                q.apply(a(na, j), a(en, j));
                q.apply(b(na, j), b(en, j));
            }
        };
        bool real = true;
        if (std::fabs(b(na, na)) <= epsb) {
            apply_q(a(na, na), a(en, na));
        } else if (std::fabs(b(en, en)) <= epsb) {
            apply_z(a(en, en), a(en, na));
        } else {
            const double an = std::fabs(a(na, na)) + std::fabs(a(na, en)) + std::fabs(a(en, na)) +
                              std::fabs(a(en, en));
            const double bn = std::fabs(b(na, na)) + std::fabs(b(na, en)) + std::fabs(b(en, en));
            double a11 = a(na, na) / an, a12 = a(na, en) / an, a21 = a(en, na) / an, a22 = a(en, en) / an;
            const double b11 = b(na, na) / bn, b12 = b(na, en) / bn, b22 = b(en, en) / bn;
            double e = a11 / b11;
            double ei = a22 / b22;
            const double s = a21 / (b11 * b22);
            double t = (a22 - e * b22) / b22;
            if (std::fabs(e) > std::fabs(ei)) {
                e = ei;
                t = (a11 - e * b11) / b11;
            }
            const double f = 0.5 * (t - s * b12);
            const double d = f * f + s * (a12 - e * b12);
            if (d >= 0.0) {
                // Two real eigenvalues: e becomes the one of larger
                // magnitude shift, and one reflection from each side makes
                // the block triangular.
                e = e + (f >= 0.0 ? f + std::sqrt(d) : f - std::sqrt(d));
                a11 = a11 - e * b11;
                a12 = a12 - e * b12;
                a22 = a22 - e * b22;
                if (std::fabs(a11) + std::fabs(a12) >= std::fabs(a21) + std::fabs(a22))
                    apply_z(a12, a11);
                else
                    apply_z(a22, a21);
                if (an < std::fabs(e) * bn)
                    apply_q(a(na, na), a(en, na));
                else
                    apply_q(b(na, na), b(en, na));
            } else {
                // A complex pair: the diagonal elements that a pair of
                // complex rotations would produce, without changing the
                // pencil.
                real = false;
                e = e + f;
                ei = std::sqrt(-d);
                const double a11r = a11 - e * b11, a11i = ei * b11, a12r = a12 - e * b12, a12i = ei * b12,
                             a22r = a22 - e * b22, a22i = ei * b22;
                double cz, szr, szi, cq, sqr, sqi;
                if (std::fabs(a11r) + std::fabs(a11i) + std::fabs(a12r) + std::fabs(a12i) >=
                    std::fabs(a21) + std::fabs(a22r) + std::fabs(a22i))
                    complex_rotation(a12r, a12i, -a11r, -a11i, cz, szr, szi);
                else
                    complex_rotation(a22r, a22i, -a21, 0.0, cz, szr, szi);
                if (an < (std::fabs(e) + ei) * bn)
                    complex_rotation(cz * a11 + szr * a12, szi * a12, cz * a21 + szr * a22, szi * a22, cq,
                                     sqr, sqi);
                else
                    complex_rotation(cz * b11 + szr * b12, szi * b12, szr * b22, szi * b22, cq, sqr, sqi);
                const double ssr = sqr * szr + sqi * szi, ssi = sqr * szi - sqi * szr;
                double tr[2], ti[2], dr[2], di[2];
                tr[0] = cq * cz * a11 + cq * szr * a12 + sqr * cz * a21 + ssr * a22;
                ti[0] = cq * szi * a12 - sqi * cz * a21 + ssi * a22;
                dr[0] = cq * cz * b11 + cq * szr * b12 + ssr * b22;
                di[0] = cq * szi * b12 + ssi * b22;
                tr[1] = ssr * a11 - sqr * cz * a12 - cq * szr * a21 + cq * cz * a22;
                ti[1] = -ssi * a11 - sqi * cz * a12 + cq * szi * a21;
                dr[1] = ssr * b11 - sqr * cz * b12 + cq * cz * b22;
                di[1] = -ssi * b11 - sqi * cz * b12;
                // The member of non-negative imaginary part goes to na.  Should
                // rounding give both the same sign, the second takes the
                // position the first left free, so both are delivered.
                long first = 0;
                for (int p = 0; p < 2; ++p) {
                    const double tt = ti[p] * dr[p] - tr[p] * di[p];
                    long j = tt >= 0.0 ? na : en;
                    if (p == 1 && j == first) j = first == na ? en : na;
                    first = j;
                    const double r = std::sqrt(dr[p] * dr[p] + di[p] * di[p]);
                    beta(j) = bn * r;
                    alpr(j) = an * (tr[p] * dr[p] + ti[p] * di[p]) / r;
                    alpi(j) = an * tt / r;
                }
            }
        }
        if (real) {
            a(en, na) = 0.0;
            b(en, na) = 0.0;
            deliver(na);
            deliver(en);
        }
        en = na - 1;
    }
    if (N > 1) b(N, 1) = epsb;
}

}  // namespace orven
