// Eigenvalues of a real upper Hessenberg matrix by the double-shift QR
// iteration.
#include <cmath>

#include "orven/matrix.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"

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
void F02APF(int N, double EPS, double* A, int IA, double* EVALR, double* EVALI, int* ITS,
            int& IFAIL) {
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
        int l;
        for (l = en; l >= 2; --l) {
            s = std::fabs(a(l - 1, l - 1)) + std::fabs(a(l, l));
            if (s < tiny) s = norm / cnt;
            if (std::fabs(a(l, l - 1)) <= EPS * s) break;
        }
        if (l < 1) l = 1;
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
            if (q > 0.0) {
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
        // Look for two consecutive small subdiagonal elements.
        int m;
        for (m = en - 2; m >= l; --m) {
            zz = a(m, m);
            r = x - zz;
            s = y - zz;
            p = (r * s - w) / a(m + 1, m) + a(m, m + 1);
            q = a(m + 1, m + 1) - zz - r - s;
            r = a(m + 2, m + 1);
            s = std::fabs(p) + std::fabs(q) + std::fabs(r);
            p = p / s;
            q = q / s;
            r = r / s;
            if (m == l) break;
            if (std::fabs(a(m, m - 1)) * (std::fabs(q) + std::fabs(r)) <=
                EPS * std::fabs(p) * (std::fabs(a(m - 1, m - 1)) + std::fabs(zz) + std::fabs(a(m + 1, m + 1))))
                break;
        }
        for (long i = m + 2; i <= en; ++i) a(i, i - 2) = 0.0;
        for (long i = m + 3; i <= en; ++i) a(i, i - 3) = 0.0;
        // Double QR step on rows l..en and columns m..en.
        for (int k = m; k <= na; ++k) {
            const bool notlast = (k != na);
            if (k != m) {
                p = a(k, k - 1);
                q = a(k + 1, k - 1);
                r = notlast ? a(k + 2, k - 1) : 0.0;
                x = std::fabs(p) + std::fabs(q) + std::fabs(r);
                if (x == 0.0) continue;
                p = p / x;
                q = q / x;
                r = r / x;
            }
            s = std::sqrt(p * p + q * q + r * r);
            if (p < 0.0) s = -s;
            if (k != m) {
                a(k, k - 1) = -s * x;
            } else if (l != m) {
                a(k, k - 1) = -a(k, k - 1);
            }
            p = p + s;
            x = p / s;
            y = q / s;
            zz = r / s;
            q = q / p;
            r = r / p;
            // Row operation, columns k..en.
            if (notlast) {
                for (long j = k; j <= en; ++j) {
                    p = a(k, j) + q * a(k + 1, j) + r * a(k + 2, j);
                    a(k, j) -= p * x;
                    a(k + 1, j) -= p * y;
                    a(k + 2, j) -= p * zz;
                }
            } else {
                for (long j = k; j <= en; ++j) {
                    p = a(k, j) + q * a(k + 1, j);
                    a(k, j) -= p * x;
                    a(k + 1, j) -= p * y;
                }
            }
            // Column operation, rows l..min(en, k+3).
            const long ie = (en < k + 3) ? en : k + 3;
            if (notlast) {
                for (long i = l; i <= ie; ++i) {
                    p = x * a(i, k) + y * a(i, k + 1) + zz * a(i, k + 2);
                    a(i, k) -= p;
                    a(i, k + 1) -= p * q;
                    a(i, k + 2) -= p * r;
                }
            } else {
                for (long i = l; i <= ie; ++i) {
                    p = x * a(i, k) + y * a(i, k + 1);
                    a(i, k) -= p;
                    a(i, k + 1) -= p * q;
                }
            }
        }
    }
}

}  // namespace orven
