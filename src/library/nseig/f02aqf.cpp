// SPDX-License-Identifier: BSD-3-Clause
// Eigenvalues and eigenvectors of a real upper Hessenberg matrix by the
// double-shift QR iteration with accumulated transformations.
#include <cmath>

#include "orven/detail/f02apw.hpp"
#include "orven/detail/f02apz.hpp"
#include "orven/complex.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "qr_sweep.hpp"

namespace orven {

namespace {

typedef double v2d __attribute__((vector_size(16)));

// Running sums of the back-substitution: y(1..n) += x(1..n) * s, element by
// element as written, two elements to a vector operation.
void add_scaled(double* y, const double* x, double s, long n) {
    const v2d sv = {s, s};
    long i = 0;
    for (; i + 2 <= n; i += 2) {
        v2d yv, xv;
        __builtin_memcpy(&yv, y + i, 16);
        __builtin_memcpy(&xv, x + i, 16);
        yv = yv + xv * sv;
        __builtin_memcpy(y + i, &yv, 16);
    }
    for (; i < n; ++i) y[i] += x[i] * s;
}

// y(1..n) += x1(1..n) * s1 + x2(1..n) * s2.
void add_scaled2(double* y, const double* x1, double s1, const double* x2, double s2, long n) {
    const v2d sv1 = {s1, s1}, sv2 = {s2, s2};
    long i = 0;
    for (; i + 2 <= n; i += 2) {
        v2d yv, xv1, xv2;
        __builtin_memcpy(&yv, y + i, 16);
        __builtin_memcpy(&xv1, x1 + i, 16);
        __builtin_memcpy(&xv2, x2 + i, 16);
        yv = yv + (xv1 * sv1 + xv2 * sv2);
        __builtin_memcpy(y + i, &yv, 16);
    }
    for (; i < n; ++i) y[i] += x1[i] * s1 + x2[i] * s2;
}

}  // namespace

// F02AQF: eigenvalues and eigenvectors of the N by N upper Hessenberg
// matrix A (leading dimension IA >= N; A is destroyed).  V (leading
// dimension IV >= N) holds on entry the transformation that produced A
// (the identity if A is the original matrix) and on exit the eigenvectors,
// packed: column j for a real eigenvalue j; for a pair at j, j+1, the real
// and imaginary parts of the vector of the eigenvalue with positive
// imaginary part in columns j and j+1.  Rows and columns outside LOW..UPP
// hold eigenvalues already isolated (balancing).  EPS is the relative
// machine precision.  EVALR, EVALI, ITS as for F02APF.
//  - The QR iteration reduces A to real Schur form, accumulating the
//    transformations in V; a real pair is split into two 1 by 1 blocks by a
//    plane rotation.
//  - Back-substitution gives the eigenvectors of the Schur form, column by
//    column, in A; multiplying by V transforms them back.
// Error code (through P01ABF under "F02AQF", no records): 1 when the budget
// of 30*N iterations is used up; the eigenvalues found so far are at
// positions en+1..N and no eigenvectors are computed.
void F02AQF(int N, int LOW, int UPP, double EPS, double* A, int IA, double* V, int IV, double* EVALR,
            double* EVALI, int* ITS, int& IFAIL) {
    const int isave = IFAIL;
    Mat a(A, IA);
    Mat v(V, IV);
    Vec evalr(EVALR), evali(EVALI);
    VecView<int> its_out(ITS);
    const int lo = LOW;
    const int hi = UPP;

    for (int i = 1; i <= N; ++i) {
        if (i >= lo && i <= hi) continue;
        evalr(i) = a(i, i);
        evali(i) = 0.0;
        its_out(i) = 0;
    }
    double norm = 0.0;
    for (long i = 1; i <= N; ++i)
        for (long j = (i > 1 ? i - 1 : 1); j <= N; ++j) norm += std::fabs(a(i, j));
    const double tiny = X02AKF() / X02AJF();
    const double cnt = 0.5 * N * (N + 1.0) + N - 1.0;
    long itn = 30L * N;
    double t = 0.0;
    int en = hi;
    // Updates of V and of the columns right of the active block, which the
    // iteration does not read, are postponed and applied in batches.
    static_assert(sizeof(QRPending) < 80000, "postponed updates live on the stack");
    QRPending pending;
    pending.A = A;
    pending.IA = IA;
    pending.V = V;
    pending.IV = IV;
    pending.N = N;
    pending.LO = lo;
    pending.HI = hi;
    pending.n = 0;
    int its = 0;
    double p = 0, q = 0, r = 0, s = 0, w = 0, x = 0, y = 0, zz = 0;

    while (en >= lo) {
        const int na = en - 1;
        const int l = nseig::active_block_start(a, en, lo, EPS, tiny, norm, cnt);
        x = a(en, en);
        if (l == en) {
            // One eigenvalue has converged.
            a(en, en) = x + t;
            evalr(en) = x + t;
            evali(en) = 0.0;
            its_out(en) = its;
            en = na;
            its = 0;
            continue;
        }
        y = a(na, na);
        w = a(en, na) * a(na, en);
        if (l == na) {
            // Two eigenvalues have converged.
            p = (y - x) / 2.0;
            q = p * p + w;
            zz = std::sqrt(std::fabs(q));
            a(en, en) = x + t;
            a(na, na) = y + t;
            x = x + t;
            its_out(na) = its;
            its_out(en) = -its;
            bool split;  // a real pair, split by the plane rotation (p, q)
            if (!std::isfinite(q) && std::isfinite(p) && std::isfinite(a(na, en)) &&
                std::isfinite(a(en, na))) {
                // p*p + w overflowed in a finite block: the same pair and
                // rotation from a scaled discriminant.
                split = F02APW(x, p, a(na, en), a(en, na), w, true, EVALR, EVALI, na, p, q);
            } else if (q >= 0.0) {
                split = true;
                zz = (p >= 0.0) ? p + zz : p - zz;
                evalr(na) = x + zz;
                evalr(en) = (zz != 0.0) ? x - w / zz : x + zz;
                evali(na) = 0.0;
                evali(en) = 0.0;
                x = a(en, na);
                s = A02ABF(x, zz);
                p = x / s;
                q = zz / s;
            } else {
                // A complex pair (also taken when q is not a number).
                split = false;
                evalr(na) = x + p;
                evalr(en) = x + p;
                evali(na) = zz;
                evali(en) = -zz;
            }
            if (split) {
                // Columns na..en and rows 1..en of A now; the columns right
                // of en and V with the postponed updates.
                for (long j = na; j <= en; ++j) {
                    zz = a(na, j);
                    a(na, j) = q * zz + p * a(en, j);
                    a(en, j) = q * a(en, j) - p * zz;
                }
                if (pending.n == QRPending::kMax) F02APY(pending);
                pending.op[pending.n++] = QRUpdate{na, p, 0.0, 0.0, q, 0.0, 1, en + 1L};
                for (long i = 1; i <= en; ++i) {
                    zz = a(i, na);
                    a(i, na) = q * zz + p * a(i, en);
                    a(i, en) = q * a(i, en) - p * zz;
                }
            }
            en -= 2;
            its = 0;
            continue;
        }
        if (itn <= 0) {
            F02APY(pending);
            IFAIL = P01ABF(isave, 1, "F02AQF", 0, nullptr);
            return;
        }
        if (its == 10 || its == 20) {
            // Exceptional shift.
            t = t + x;
            for (long i = lo; i <= en; ++i) a(i, i) -= x;
            s = std::fabs(a(en, na)) + std::fabs(a(na, en - 2));
            x = 0.75 * s;
            y = x;
            w = -0.4375 * s * s;
        }
        ++its;
        --itn;
        const int m = F02APX(A, IA, l, en, x, y, w, EPS, p, q, r);
        F02APZ(A, IA, m, l, en, 1, p, q, r, &pending);
    }

    F02APY(pending);

    if (norm == 0.0) {
        // The zero matrix: V is already the answer.
        IFAIL = 0;
        return;
    }

    // Back-substitution for the eigenvectors of the real Schur form.  Each
    // column serves as the vector and, above the part already solved, as
    // the running sums of the rows still to be solved.
    const double nrm = EPS * norm;
    for (en = N; en >= 1; --en) {
        p = evalr(en);
        q = evali(en);
        const int na = en - 1;
        if (q == 0.0) {
            // Real vector.
            a(en, en) = 1.0;
            zz = 0.0;
            s = 0.0;
            for (int i = na; i >= 1; --i) {
                w = a(i, i) - p;
                r = a(i, en);
                if (evali(i) < 0.0) {
                    zz = w;
                    s = r;
                    continue;
                }
                if (evali(i) == 0.0) {
                    if (w != 0.0) {
                        a(i, en) = -r / w;
                    } else if (std::fabs(r) < 10.0 * nrm) {
                        a(i, en) = -r / nrm;
                    } else {
                        for (long k = 1; k <= en; ++k) a(k, en) *= nrm;
                        a(i, en) = -r;
                    }
                    const double xi = a(i, en);
                    add_scaled(a.col(en), a.col(i), xi, i - 1);
                } else {
                    // 2 by 2 block in rows i, i+1.
                    x = a(i, i + 1);
                    y = a(i + 1, i);
                    const double d = evalr(i) - p;
                    const double qq = d * d + evali(i) * evali(i);
                    const double tt = (x * s - zz * r) / qq;
                    a(i, en) = tt;
                    a(i + 1, en) = (std::fabs(x) > std::fabs(zz)) ? (-r - w * tt) / x : (-s - y * tt) / zz;
                    const double x1 = a(i, en);
                    const double x2 = a(i + 1, en);
                    add_scaled2(a.col(en), a.col(i), x1, a.col(i + 1), x2, i - 1);
                }
            }
        } else if (q < 0.0 && en >= 2) {
            // Complex vector of the eigenvalue p - i q (positive imaginary
            // part): real part in column na, imaginary part in column en.
            // The last two components keep the vector matrix triangular.
            if (std::fabs(a(en, na)) > std::fabs(a(na, en))) {
                a(na, na) = q / a(en, na);
                a(na, en) = -(a(en, en) - p) / a(en, na);
            } else {
                double cr, ci;
                A02ACF(0.0, -a(na, en), a(na, na) - p, q, cr, ci);
                a(na, na) = cr;
                a(na, en) = ci;
            }
            a(en, na) = 0.0;
            a(en, en) = 1.0;
            // Running sums of rows 1..na-1: component en (= i) gives
            // 0 + i T(k, en), component na then adds T(k, na) times it.
            const double cr = a(na, na);
            const double ci = a(na, en);
            for (long k = 1; k <= na - 1; ++k) {
                const double tk = a(k, na);
                a(k, na) = tk * cr;
                a(k, en) = a(k, en) + tk * ci;
            }
            double rr = 0.0;  // r, s, zz: sums and shifted diagonal of a lower block row
            zz = 0.0;
            s = 0.0;
            for (int i = na - 1; i >= 1; --i) {
                w = a(i, i) - p;
                const double ra = a(i, na);
                const double sa = a(i, en);
                if (evali(i) < 0.0) {
                    zz = w;
                    rr = ra;
                    s = sa;
                    continue;
                }
                if (evali(i) == 0.0) {
                    double zr, zi;
                    A02ACF(-ra, -sa, w, q, zr, zi);
                    a(i, na) = zr;
                    a(i, en) = zi;
                    add_scaled(a.col(na), a.col(i), zr, i - 1);
                    add_scaled(a.col(en), a.col(i), zi, i - 1);
                } else {
                    // 2 by 2 block in rows i, i+1.
                    x = a(i, i + 1);
                    y = a(i + 1, i);
                    const double d = evalr(i) - p;
                    double vr = d * d + evali(i) * evali(i) - q * q;
                    const double vi = d * q * 2.0;
                    if (vr == 0.0 && vi == 0.0)
                        vr = EPS * nrm *
                             (std::fabs(w) + std::fabs(q) + std::fabs(x) + std::fabs(y) + std::fabs(zz));
                    double zr, zi;
                    A02ACF(x * rr - zz * ra + q * sa, x * s - zz * sa - q * ra, vr, vi, zr, zi);
                    a(i, na) = zr;
                    a(i, en) = zi;
                    double z2r, z2i;
                    if (std::fabs(x) > std::fabs(zz) + std::fabs(q)) {
                        z2r = (-ra - w * zr + q * zi) / x;
                        z2i = (-sa - w * zi - q * zr) / x;
                    } else {
                        A02ACF(-rr - y * zr, -s - y * zi, zz, q, z2r, z2i);
                    }
                    a(i + 1, na) = z2r;
                    a(i + 1, en) = z2i;
                    add_scaled2(a.col(na), a.col(i), zr, a.col(i + 1), z2r, i - 1);
                    add_scaled2(a.col(en), a.col(i), zi, a.col(i + 1), z2i, i - 1);
                }
            }
        }
    }

    // Vectors of the eigenvalues isolated outside LOW..UPP.
    for (long i = 1; i <= N; ++i) {
        if (i >= lo && i <= hi) continue;
        for (long j = i; j <= N; ++j) v(i, j) = a(i, j);
    }

    // Back to the original coordinates: column j of V becomes
    // V(lo..hi, lo..mm) * A(lo..mm, j), mm = min(j, hi), from the last
    // column down so that every column read still holds the transformation.
    for (int j = N; j >= lo && hi >= lo; --j) {
        const int mm = (j < hi) ? j : hi;
        const double amj = a(mm, j);
        for (long i = lo; i <= hi; ++i) v(i, j) = v(i, mm) * amj;
        if (mm > lo)
            F06PAF('N', hi - lo + 1, mm - lo, 1.0, v.at(lo, lo), IV, a.at(lo, j), 1, 1.0, v.at(lo, j), 1);
    }
    IFAIL = 0;
}

}  // namespace orven
