// The double-shift QR sweep is reorganised for speed (postponed row and
// column operations, vector units); the straightforward step-by-step sweep
// below is the reference it must match bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "orven/complex.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"

#include "../../src/library/nseig/f02apz.hpp"

namespace plain {
using namespace orven;

// Straightforward F02APF: every row and column operation of a step applied
// at once, in loops over the plain index ranges.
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

// Straightforward F02AQF.
void F02AQF(int N, int LOW, int UPP, double EPS, double* A, int IA, double* V, int IV,
            double* EVALR, double* EVALI, int* ITS, int& IFAIL) {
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
    int its = 0;
    double p = 0, q = 0, r = 0, s = 0, w = 0, x = 0, y = 0, zz = 0;

    while (en >= lo) {
        const int na = en - 1;
        int l;
        for (l = en; l >= lo + 1; --l) {
            s = std::fabs(a(l - 1, l - 1)) + std::fabs(a(l, l));
            if (s < tiny) s = norm / cnt;
            if (std::fabs(a(l, l - 1)) <= EPS * s) break;
        }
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
            if (q >= 0.0) {
                // A real pair: split the block by a plane rotation.
                zz = (p >= 0.0) ? p + zz : p - zz;
                evalr(na) = x + zz;
                evalr(en) = (zz != 0.0) ? x - w / zz : x + zz;
                evali(na) = 0.0;
                evali(en) = 0.0;
                x = a(en, na);
                s = A02ABF(x, zz);
                p = x / s;
                q = zz / s;
                for (long j = na; j <= N; ++j) {
                    zz = a(na, j);
                    a(na, j) = q * zz + p * a(en, j);
                    a(en, j) = q * a(en, j) - p * zz;
                }
                for (long i = 1; i <= en; ++i) {
                    zz = a(i, na);
                    a(i, na) = q * zz + p * a(i, en);
                    a(i, en) = q * a(i, en) - p * zz;
                }
                for (long i = lo; i <= hi; ++i) {
                    zz = v(i, na);
                    v(i, na) = q * zz + p * v(i, en);
                    v(i, en) = q * v(i, en) - p * zz;
                }
            } else {
                // A complex pair (also taken when q is not a number).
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
            const long ie = (en < k + 3) ? en : k + 3;
            if (notlast) {
                for (long j = k; j <= N; ++j) {
                    p = a(k, j) + q * a(k + 1, j) + r * a(k + 2, j);
                    a(k, j) -= p * x;
                    a(k + 1, j) -= p * y;
                    a(k + 2, j) -= p * zz;
                }
                for (long i = 1; i <= ie; ++i) {
                    p = x * a(i, k) + y * a(i, k + 1) + zz * a(i, k + 2);
                    a(i, k) -= p;
                    a(i, k + 1) -= p * q;
                    a(i, k + 2) -= p * r;
                }
                for (long i = lo; i <= hi; ++i) {
                    p = x * v(i, k) + y * v(i, k + 1) + zz * v(i, k + 2);
                    v(i, k) -= p;
                    v(i, k + 1) -= p * q;
                    v(i, k + 2) -= p * r;
                }
            } else {
                for (long j = k; j <= N; ++j) {
                    p = a(k, j) + q * a(k + 1, j);
                    a(k, j) -= p * x;
                    a(k + 1, j) -= p * y;
                }
                for (long i = 1; i <= ie; ++i) {
                    p = x * a(i, k) + y * a(i, k + 1);
                    a(i, k) -= p;
                    a(i, k + 1) -= p * q;
                }
                for (long i = lo; i <= hi; ++i) {
                    p = x * v(i, k) + y * v(i, k + 1);
                    v(i, k) -= p;
                    v(i, k + 1) -= p * q;
                }
            }
        }
    }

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
                    for (long k = 1; k <= i - 1; ++k) a(k, en) += a(k, i) * xi;
                } else {
                    // 2 by 2 block in rows i, i+1.
                    x = a(i, i + 1);
                    y = a(i + 1, i);
                    const double d = evalr(i) - p;
                    const double qq = d * d + evali(i) * evali(i);
                    const double tt = (x * s - zz * r) / qq;
                    a(i, en) = tt;
                    a(i + 1, en) = (std::fabs(x) > std::fabs(zz)) ? (-r - w * tt) / x
                                                                  : (-s - y * tt) / zz;
                    const double x1 = a(i, en);
                    const double x2 = a(i + 1, en);
                    for (long k = 1; k <= i - 1; ++k) a(k, en) += a(k, i) * x1 + a(k, i + 1) * x2;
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
                    for (long k = 1; k <= i - 1; ++k) {
                        a(k, na) += a(k, i) * zr;
                        a(k, en) += a(k, i) * zi;
                    }
                } else {
                    // 2 by 2 block in rows i, i+1.
                    x = a(i, i + 1);
                    y = a(i + 1, i);
                    const double d = evalr(i) - p;
                    double vr = d * d + evali(i) * evali(i) - q * q;
                    const double vi = d * q * 2.0;
                    if (vr == 0.0 && vi == 0.0)
                        vr = EPS * nrm * (std::fabs(w) + std::fabs(q) + std::fabs(x) + std::fabs(y) + std::fabs(zz));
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
                    for (long k = 1; k <= i - 1; ++k) {
                        a(k, na) += a(k, i) * zr + a(k, i + 1) * z2r;
                        a(k, en) += a(k, i) * zi + a(k, i + 1) * z2i;
                    }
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


// One plain double QR step sweep: row operations on columns k..colmax,
// column operations on rows rowmin..min(en, k+3), and on rows lo..hi of V.
void plain_sweep(Mat a, int m, int l, int en, int colmax, int rowmin, double p, double q, double r, Mat v,
                 bool with_v, int lo, int hi) {
    const int na = en - 1;
    double x = 0, y = 0, zz = 0, s = 0;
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
        if (k != m) a(k, k - 1) = -s * x;
        else if (l != m) a(k, k - 1) = -a(k, k - 1);
        p = p + s;
        x = p / s;
        y = q / s;
        zz = r / s;
        q = q / p;
        r = r / p;
        const long ie = (en < k + 3) ? en : k + 3;
        for (long j = k; j <= colmax; ++j) {
            p = a(k, j) + q * a(k + 1, j);
            if (notlast) p = p + r * a(k + 2, j);
            a(k, j) -= p * x;
            a(k + 1, j) -= p * y;
            if (notlast) a(k + 2, j) -= p * zz;
        }
        for (long i = rowmin; i <= ie; ++i) {
            p = x * a(i, k) + y * a(i, k + 1);
            if (notlast) p = p + zz * a(i, k + 2);
            a(i, k) -= p;
            a(i, k + 1) -= p * q;
            if (notlast) a(i, k + 2) -= p * r;
        }
        if (with_v) {
            for (long i = lo; i <= hi; ++i) {
                p = x * v(i, k) + y * v(i, k + 1);
                if (notlast) p = p + zz * v(i, k + 2);
                v(i, k) -= p;
                v(i, k + 1) -= p * q;
                if (notlast) v(i, k + 2) -= p * r;
            }
        }
    }
}
}  // namespace plain

namespace {

using namespace orven;

const double eps = X02AJF();

struct Hess {
    int n, ld;
    std::vector<double> a;
};

// Balanced and reduced (upper Hessenberg, multipliers below) from a.
Hess reduce(std::vector<double> a, int n, int ld) {
    int klow, khigh;
    std::vector<double> scale(n);
    std::vector<int> irow(n);
    F01ATF(n, 2, a.data(), ld, klow, khigh, scale.data());
    F01AKF(n, klow, khigh, a.data(), ld, irow.data());
    for (int j = 1; j <= n; ++j)
        for (int i = j + 2; i <= n; ++i) a[(i - 1) + size_t(j - 1) * ld] = 0.0;
    return {n, ld, a};
}

bool same(double u, double v) {
    return (std::isnan(u) && std::isnan(v)) || std::memcmp(&u, &v, sizeof u) == 0;
}

void expect_same(const std::vector<double>& u, const std::vector<double>& v, const std::string& what) {
    ASSERT_EQ(u.size(), v.size());
    size_t bad = 0;
    for (size_t i = 0; i < u.size(); ++i)
        if (!same(u[i], v[i]) && bad++ < 3) ADD_FAILURE() << what << " element " << i << ": " << u[i] << " vs " << v[i];
}

void compare(const Hess& h, const std::string& what) {
    const int n = h.n, ld = h.ld;
    // Eigenvalues only.
    {
        std::vector<double> a1 = h.a, a2 = h.a, wr1(n, 9), wr2(n, 9), wi1(n, 9), wi2(n, 9);
        std::vector<int> i1(n, 9), i2(n, 9);
        int f1 = 1, f2 = 1;
        plain::F02APF(n, eps, a1.data(), ld, wr1.data(), wi1.data(), i1.data(), f1);
        F02APF(n, eps, a2.data(), ld, wr2.data(), wi2.data(), i2.data(), f2);
        EXPECT_EQ(f1, f2) << what;
        expect_same(a1, a2, what + " F02APF A");
        expect_same(wr1, wr2, what + " F02APF EVALR");
        expect_same(wi1, wi2, what + " F02APF EVALI");
        EXPECT_EQ(i1, i2) << what;
    }
    // With vectors, V a full matrix (not the identity) so that every
    // column operation on it shows.
    {
        std::mt19937_64 g(n);
        std::uniform_real_distribution<double> u(-1, 1);
        std::vector<double> v0(size_t(ld) * n);
        for (auto& e : v0) e = u(g);
        std::vector<double> a1 = h.a, a2 = h.a, v1 = v0, v2 = v0, wr1(n, 9), wr2(n, 9), wi1(n, 9), wi2(n, 9);
        std::vector<int> i1(n, 9), i2(n, 9);
        int f1 = 1, f2 = 1;
        plain::F02AQF(n, 1, n, eps, a1.data(), ld, v1.data(), ld, wr1.data(), wi1.data(), i1.data(), f1);
        F02AQF(n, 1, n, eps, a2.data(), ld, v2.data(), ld, wr2.data(), wi2.data(), i2.data(), f2);
        EXPECT_EQ(f1, f2) << what;
        expect_same(a1, a2, what + " F02AQF A");
        expect_same(v1, v2, what + " F02AQF V");
        expect_same(wr1, wr2, what + " F02AQF EVALR");
        expect_same(wi1, wi2, what + " F02AQF EVALI");
        EXPECT_EQ(i1, i2) << what;
    }
}

std::vector<double> random_full(int n, int ld, unsigned seed) {
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> a(size_t(ld) * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) a[i + size_t(j) * ld] = u(g);
    return a;
}

TEST(QRSweep, MatchesThePlainSweepBitForBit) {
    for (int n : {1, 2, 3, 4, 5, 7, 9, 17, 40, 66, 67, 130, 200}) {
        const int ld = n + (n % 3);
        compare(reduce(random_full(n, ld, 1000 + n), n, ld), "random n=" + std::to_string(n));
    }
}

TEST(QRSweep, MatchesOnStructuredAndSpecialValues) {
    // Cyclic permutation (exceptional shifts), graded entries, zeros in the
    // bulge's path, and infinities and NaNs (budget exhausted).
    for (int n : {3, 8, 70}) {
        std::vector<double> a(size_t(n) * n, 0.0);
        for (int i = 2; i <= n; ++i) a[(i - 1) + size_t(i - 2) * n] = 1;
        a[size_t(n - 1) * n] = 1;
        compare({n, n, a}, "cyclic " + std::to_string(n));
    }
    {
        const int n = 90;
        std::vector<double> a = random_full(n, n, 5);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) a[i + size_t(j) * n] *= std::pow(2.0, (i - j) % 40);
        compare(reduce(a, n, n), "graded");
    }
    {
        const int n = 80;
        Hess h = reduce(random_full(n, n, 6), n, n);
        for (int j = 3; j < n; j += 7)
            for (int i = 0; i < n; i += 5) h.a[i + size_t(j) * n] = 0.0;
        compare(h, "sparse-ish");
        Hess hi = h;
        hi.a[10 + size_t(50) * n] = INFINITY;
        compare(hi, "infinity");
        Hess hn = h;
        hn.a[3 + size_t(70) * n] = NAN;
        compare(hn, "nan above");
        Hess hs = h;
        hs.a[40 + size_t(39) * n] = NAN;
        compare(hs, "nan subdiagonal");
    }
}


TEST(QRSweep, SkippedStepsAndPostponedUpdates) {
    // A first reflector with q = r = 0 leaves a bulge (A(k, k-1), 0, 0) at
    // each step, so every zero subdiagonal element makes a step vanish.
    // Several sweeps in a row through one list of postponed updates, with
    // the active block shrinking, against the plain sweeps.
    const int n = 150;
    std::vector<double> h0 = reduce(random_full(n, n, 77), n, n).a;
    for (int k : {2, 3, 40, 63, 64, 65, 66, 100, 148}) h0[k + size_t(k - 1) * n] = 0.0;  // A(k+1, k) = 0
    std::vector<double> v0 = random_full(n, n, 78);
    std::vector<double> a1 = h0, a2 = h0, v1 = v0, v2 = v0;
    QRPending pend;
    pend.A = a2.data();
    pend.IA = n;
    pend.V = v2.data();
    pend.IV = n;
    pend.N = n;
    pend.LO = 1;
    pend.HI = n;
    pend.n = 0;
    struct Sweep {
        int m, l, en;
        double p, q, r;
    };
    const Sweep sweeps[] = {{1, 1, n, 1, 0, 0},      {1, 1, n, 0.6, -0.3, 0.1}, {5, 3, n - 1, -1, 0, 0},
                            {2, 1, n - 7, 0.2, 0.5, -0.7}, {30, 30, 120, 1, 0, 0}, {1, 1, 60, 0.3, 0.3, 0.3}};
    for (const Sweep& w : sweeps) {
        plain::plain_sweep(Mat(a1.data(), n), w.m, w.l, w.en, n, 1, w.p, w.q, w.r, Mat(v1.data(), n), true, 1, n);
        F02APZ(a2.data(), n, w.m, w.l, w.en, 1, w.p, w.q, w.r, &pend);
    }
    F02APY(pend);
    expect_same(a1, a2, "A after sweeps");
    expect_same(v1, v2, "V after sweeps");
    // The eigenvalue form: active block only.
    std::vector<double> b1 = h0, b2 = h0;
    for (const Sweep& w : sweeps) {
        plain::plain_sweep(Mat(b1.data(), n), w.m, w.l, w.en, w.en, w.l, w.p, w.q, w.r, Mat(nullptr, n), false, 1, 0);
        F02APZ(b2.data(), n, w.m, w.l, w.en, w.l, w.p, w.q, w.r, nullptr);
    }
    expect_same(b1, b2, "A after sweeps, active block");
}

}  // namespace
