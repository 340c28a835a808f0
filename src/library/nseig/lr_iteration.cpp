// SPDX-License-Identifier: BSD-3-Clause
// The complex LR iteration with interchanges and origin shifts, shared by
// F02ANF (eigenvalues) and F02AKZ (with accumulated transformations).
#include <cmath>

#include "orven/detail/complex_lr.hpp"
#include "orven/complex.hpp"

namespace orven::nseig {

int lr_iteration(int N, int lo, int hi, double EPS, Mat ar, Mat ai, double* EVALR, double* EVALI,
                 PendingRotations* P) {
    Vec evalr(EVALR), evali(EVALI);
    const bool full = P != nullptr;
    auto A = [&](long i, long j) { return Complex{ar(i, j), ai(i, j)}; };
    auto size = [&](long i, long j) { return mag(ar(i, j), ai(i, j)); };

    double tr = 0.0, ti = 0.0;
    long itn = 30L * N;
    int en = hi;
    int its = 0;
    while (en >= lo) {
        // l: the start of the unreduced block ending at en.
        int l;
        for (l = en; l >= lo + 1; --l)
            if (size(l, l - 1) <= EPS * (size(l - 1, l - 1) + size(l, l))) break;
        if (l == en) {
            // One eigenvalue has converged.
            evalr(en) = ar(en, en) + tr;
            evali(en) = ai(en, en) + ti;
            --en;
            its = 0;
            continue;
        }
        if (itn <= 0) {
            if (full) flush_rotations(*P);
            return 1;
        }

        // The shift: exceptional at the 11th and 21st iteration, otherwise
        // the eigenvalue of the trailing 2 by 2 block nearer to A(en, en).
        Complex s;
        if (its == 10 || its == 20) {
            // (With en = 2 there is no element (en-1, en-2): its term is 0.)
            s.re = std::fabs(ar(en, en - 1)) + (en > 2 ? std::fabs(ar(en - 1, en - 2)) : 0.0);
            s.im = std::fabs(ai(en, en - 1)) + (en > 2 ? std::fabs(ai(en - 1, en - 2)) : 0.0);
        } else {
            s = A(en, en);
            const Complex x = A(en - 1, en) * A(en, en - 1);
            if (x.re != 0.0 || x.im != 0.0) {
                const Complex y = (A(en - 1, en - 1) - s) / 2.0;
                const Complex yy = y * y + x;
                Complex z;
                A02AAF(yy.re, yy.im, z.re, z.im);
                if (y.re * z.re + y.im * z.im < 0.0) z = -z;
                s = s - x / (y + z);
            }
        }
        for (long i = lo; i <= en; ++i) {
            ar(i, i) -= s.re;
            ai(i, i) -= s.im;
        }
        tr += s.re;
        ti += s.im;
        ++its;
        --itn;

        if (full) {
            unitary_step(N, l, en, ar, ai, EVALR, *P);
            continue;
        }

        // m: where two consecutive subdiagonal elements are small enough.
        double xr = size(en - 1, en - 1), yr = size(en, en - 1), zr = size(en, en);
        int m;
        for (m = en - 1; m >= l + 1; --m) {
            const double yi = yr;
            yr = size(m, m - 1);
            const double xi = zr;
            zr = xr;
            xr = size(m - 1, m - 1);
            if (yr <= EPS * zr / yi * (zr + xr + xi)) break;
        }

        // Triangular decomposition with interchanges (EVALR(i) records
        // whether rows i-1 and i were interchanged, 1.0, or not, -1.0) and
        // recombination.
        lr_step(l, m, en, ar, ai, EVALR);
    }
    if (full) flush_rotations(*P);
    return 0;
}

}  // namespace orven::nseig
