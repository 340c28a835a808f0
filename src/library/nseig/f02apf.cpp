// SPDX-License-Identifier: BSD-3-Clause
// Eigenvalues of a real upper Hessenberg matrix by the double-shift QR
// iteration.
#include <cmath>

#include "orven/detail/f02apw.hpp"
#include "orven/detail/f02apz.hpp"
#include "orven/matrix.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "qr_sweep.hpp"

namespace orven {

// F02APF: all eigenvalues of the N by N upper Hessenberg matrix A (leading
// dimension IA >= N, guaranteed by the caller; A is destroyed) by the
// Francis double-shift QR iteration.  EPS is the relative machine
// precision used in the deflation tests.
//  - EVALR, EVALI: real and imaginary parts, in the positions where the
//    eigenvalues deflated; a complex pair in consecutive positions, the
//    positive imaginary part first.
//  - ITS(j): iterations spent on eigenvalue j; for a pair found together,
//    the count at the first position and its negative at the second.
// Error code (through P01ABF under "F02APF", no records): 1 when the budget
// of 30*N iterations for the whole matrix is used up; EVALR, EVALI and ITS
// then hold the eigenvalues found so far at positions en+1..N.
void F02APF(int N, double EPS, double* A, int IA, double* EVALR, double* EVALI, int* ITS, int& IFAIL) {
    const int isave = IFAIL;
    IFAIL = 0;
    Mat a(A, IA);
    Vec evalr(EVALR), evali(EVALI);
    VecView<int> its_out(ITS);

    const double tiny = X02AKF() / X02AJF();
    double t = 0.0;
    double norm = 0.0;
    for (long i = 1; i <= N; ++i)
        for (long j = (i > 1 ? i - 1 : 1); j <= N; ++j) norm += std::fabs(a(i, j));
    const double cnt = 0.5 * N * (N + 1.0) + N - 1.0;
    long itn = 30L * N;
    int en = N;
    int its = 0;
    double p = 0, q = 0, r = 0, s = 0, w = 0, x = 0, y = 0, zz = 0;

    while (en >= 1) {
        const int na = en - 1;
        // Look for a single small subdiagonal element.
        const int l = nseig::active_block_start(a, en, 1, EPS, tiny, norm, cnt);
        x = a(en, en);
        if (l == en) {
            // One eigenvalue has converged.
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
            x = x + t;
            its_out(na) = its;
            its_out(en) = -its;
            if (!std::isfinite(q) && std::isfinite(p) && std::isfinite(a(na, en)) &&
                std::isfinite(a(en, na))) {
                // p*p + w overflowed in a finite block: the same pair from a
                // scaled discriminant.
                double cp, cq;
                F02APW(x, p, a(na, en), a(en, na), w, false, EVALR, EVALI, na, cp, cq);
            } else if (q > 0.0) {
                zz = (p >= 0.0) ? p + zz : p - zz;
                evalr(na) = x + zz;
                evalr(en) = x - w / zz;
                evali(na) = 0.0;
                evali(en) = 0.0;
            } else {
                // A complex pair, or a double real value when q = 0.
                evalr(na) = x + p;
                evalr(en) = x + p;
                evali(na) = zz;
                evali(en) = -zz;
            }
            en -= 2;
            its = 0;
            continue;
        }
        if (itn <= 0) {
            IFAIL = P01ABF(isave, 1, "F02APF", 0, nullptr);
            return;
        }
        if (its == 10 || its == 20) {
            // Exceptional shift.
            t = t + x;
            for (long i = 1; i <= na; ++i) a(i, i) -= x;
            a(en, en) = 0.0;
            s = std::fabs(a(en, na)) + std::fabs(a(na, en - 2));
            x = 0.75 * s;
            y = x;
            w = -0.4375 * s * s;
        }
        ++its;
        --itn;
        const int m = F02APX(A, IA, l, en, x, y, w, EPS, p, q, r);
        // Double QR step on rows l..en and columns m..en.
        F02APZ(A, IA, m, l, en, l, p, q, r, nullptr);
    }
}

}  // namespace orven
