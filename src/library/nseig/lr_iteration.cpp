// The complex LR iteration with interchanges and origin shifts, shared by
// F02ANF (eigenvalues) and F02AKZ (with accumulated transformations).
#include <cmath>
#include <utility>

#include "complex_lr.hpp"
#include "orven/complex.hpp"

namespace orven::nseig {

namespace {

// |re| + |im|, the size the iteration compares.
inline double mag(double re, double im) { return std::fabs(re) + std::fabs(im); }

// One step of the iteration with accumulated transformations, the shift
// already subtracted from the diagonal: the active block l..en is reduced
// to upper triangular form by plane rotations from the left (rows i-1, i
// for i = l+1..en, columns i-1..N), then multiplied by their conjugate
// transposes from the right in the same order (columns j-1, j, rows 1..j,
// and rows lo..hi of v).  Rotation i, [c s; -conj(s) c] with c real, is
// kept meanwhile as c in EVALR(i) and s in place of the element (i, i-1)
// it annihilated.
void unitary_step(int N, int lo, int hi, int l, int en, Mat ar, Mat ai, Vec evalr, Mat vr, Mat vi) {
    auto A = [&](long i, long j) { return Complex{ar(i, j), ai(i, j)}; };
    auto set = [&](long i, long j, Complex z) {
        ar(i, j) = z.re;
        ai(i, j) = z.im;
    };
    for (int i = l + 1; i <= en; ++i) {
        const Complex a = A(i - 1, i - 1), b = A(i, i - 1);
        const double na = A02ABF(a.re, a.im), nb = A02ABF(b.re, b.im);
        double c = 1.0;
        Complex s{0.0, 0.0};
        if (nb != 0.0) {
            const double rho = A02ABF(na, nb);
            if (na == 0.0) {
                c = 0.0;
                s = conj(b) / nb;
            } else {
                c = na / rho;
                s = ((a / na) * conj(b)) / rho;
            }
            set(i - 1, i - 1, c * a + s * b);
            for (long j = i; j <= N; ++j) {
                const Complex x = A(i - 1, j), y = A(i, j);
                set(i - 1, j, c * x + s * y);
                set(i, j, c * y - conj_mul(s, x));
            }
        }
        evalr(i) = c;
        set(i, i - 1, s);
    }
    auto rotate = [](Mat xr, Mat xi, long j, long r0, long r1, double c, Complex s) {
        for (long k = r0; k <= r1; ++k) {
            const Complex p{xr(k, j - 1), xi(k, j - 1)}, q{xr(k, j), xi(k, j)};
            const Complex u = c * p + mul_conj(q, s), w = c * q - p * s;
            xr(k, j - 1) = u.re;
            xi(k, j - 1) = u.im;
            xr(k, j) = w.re;
            xi(k, j) = w.im;
        }
    };
    for (int j = l + 1; j <= en; ++j) {
        const double c = evalr(j);
        const Complex s = A(j, j - 1);
        set(j, j - 1, Complex{0.0, 0.0});
        if (s.re == 0.0 && s.im == 0.0 && c == 1.0) continue;
        rotate(ar, ai, j, 1, j, c, s);
        rotate(vr, vi, j, lo, hi, c, s);
    }
}

}  // namespace

int lr_iteration(int N, int lo, int hi, double EPS, Mat ar, Mat ai, double* EVALR, double* EVALI,
                 const Mat* vr, const Mat* vi) {
    Vec evalr(EVALR), evali(EVALI);
    const bool full = vr != nullptr;
    auto A = [&](long i, long j) { return Complex{ar(i, j), ai(i, j)}; };
    auto set = [&](long i, long j, Complex z) {
        ar(i, j) = z.re;
        ai(i, j) = z.im;
    };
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
        if (itn <= 0) return 1;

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
            unitary_step(N, lo, hi, l, en, ar, ai, evalr, *vr, *vi);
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

        // Triangular decomposition with interchanges; EVALR(i) records
        // whether rows i-1 and i were interchanged (1.0) or not (-1.0).
        for (int i = m + 1; i <= en; ++i) {
            if (size(i - 1, i - 1) < size(i, i - 1)) {
                for (long j = i - 1; j <= en; ++j) {
                    std::swap(ar(i - 1, j), ar(i, j));
                    std::swap(ai(i - 1, j), ai(i, j));
                }
                evalr(i) = 1.0;
            } else {
                evalr(i) = -1.0;
            }
            const Complex z = A(i, i - 1) / A(i - 1, i - 1);
            set(i, i - 1, z);
            for (long j = i; j <= en; ++j) set(i, j, A(i, j) - z * A(i - 1, j));
        }

        // Recombination.
        for (int j = m + 1; j <= en; ++j) {
            const Complex x = A(j, j - 1);
            set(j, j - 1, Complex{0.0, 0.0});
            if (evalr(j) > 0.0) {
                for (long i = l; i <= j; ++i) {
                    std::swap(ar(i, j - 1), ar(i, j));
                    std::swap(ai(i, j - 1), ai(i, j));
                }
            }
            for (long i = l; i <= j; ++i) set(i, j - 1, A(i, j - 1) + x * A(i, j));
        }
    }
    return 0;
}

}  // namespace orven::nseig
