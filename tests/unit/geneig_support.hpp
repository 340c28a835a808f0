// SPDX-License-Identifier: BSD-3-Clause
// Test data for the generalized eigenproblems, and the step-by-step forms
// of the stages that the library reorganizes for speed: the yardsticks the
// fast stages must match bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"

namespace geneig_test {

using orven::Mat;

// xorshift64*, uniform in [-1, 1).
struct Rng {
    // The generator state, advanced in place by each next(), so two Rng made from the same seed
    // give the same sequence.
    std::uint64_t s;
    // The seed is multiplied and offset so that a seed of 0 still starts from the nonzero state
    // 12345; a xorshift state of zero would stay zero.
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 12345) {}
    double next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        // The top 53 bits of the scrambled state, times 2^-52, lie in [0, 2), so the result lies
        // in [-1, 1); the largest draw is 1 - 2^-52.
        return double((s * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-52 - 1.0;
    }
};

// An n by n matrix in an array with leading dimension ld (the rows below n
// hold a value that must survive).
struct Dense {
    int n, ld;
    std::vector<double> v;
    // Every element, padding rows included, starts at -555.5, so the rows n+1..ld can be compared
    // bit for bit after a routine has run.
    Dense(int order, int lead) : n(order), ld(lead), v(std::size_t(lead) * order, -555.5) {}
    // Indices are 1-based and column-major, with no bounds check.
    double& operator()(int i, int j) { return v[std::size_t(i - 1) + std::size_t(j - 1) * ld]; }
    double operator()(int i, int j) const { return v[std::size_t(i - 1) + std::size_t(j - 1) * ld]; }
    double* data() { return v.data(); }
};

inline Dense random_dense(int n, int ld, std::uint64_t seed) {
    Dense a(n, ld);
    Rng g(seed);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a(i, j) = g.next();
    return a;
}

// ---------------------------------------------------------------- QZ

// The reflections of the QZ stages, as the stages write them.
struct Refl {
    // The h fields hold the vector v = u + r e1 divided by -r, and g2, g3 hold v2/v1 and v3/v1, so
    // apply needs no division; two-element reflections leave g3 and h3 at 0.
    double g2, g3, h1, h2, h3;
    // Applies I - v v'/(r v1): t is v'x/v1, and each element gains t times its h.
    void apply(double& x, double& y) const {
        const double t = x + g2 * y;
        x = x + t * h1;
        y = y + t * h2;
    }
    void apply(double& x, double& y, double& z) const {
        const double t = x + g2 * y + g3 * z;
        x = x + t * h1;
        y = y + t * h2;
        z = z + t * h3;
    }
};
inline Refl refl(double a1, double a2, double s) {
    // Dividing by s first keeps the squares from overflowing or underflowing; the callers that
    // pass s check that it is nonzero.
    const double u1 = a1 / s, u2 = a2 / s;
    double r = std::sqrt(u1 * u1 + u2 * u2);
    // r takes the sign of u1 so that u1 + r adds magnitudes instead of cancelling.
    if (u1 < 0.0) r = -r;
    // For (a1, a2) = (3, 4): s = 7, r = 5/7, h1 = -8/5, h2 = -4/5, g2 = 1/2; applied to (3, 4), t
    // = 5 and the pair becomes (-5, 0).
    const double h1 = -(u1 + r) / r, h2 = -u2 / r;
    return {h2 / h1, 0.0, h1, h2, 0.0};
}
inline Refl refl(double a1, double a2) { return refl(a1, a2, std::fabs(a1) + std::fabs(a2)); }
inline Refl refl(double a1, double a2, double a3, double s) {
    const double u1 = a1 / s, u2 = a2 / s, u3 = a3 / s;
    double r = std::sqrt(u1 * u1 + u2 * u2 + u3 * u3);
    if (u1 < 0.0) r = -r;
    const double h1 = -(u1 + r) / r, h2 = -u2 / r, h3 = -u3 / r;
    return {h2 / h1, h3 / h1, h1, h2, h3};
}

// The reduction to Hessenberg-triangular form with every reflection
// applied in full as it is made.
inline void plain_f02bjw(int N, double* A, int IA, double* B, int IB, bool MATV, double* V, int IV) {
    Mat a(A, IA), b(B, IB), v(V, IV);
    // V starts as the identity and gathers only the right reflections of the second phase.
    if (MATV)
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= N; ++i) v(i, j) = i == j ? 1.0 : 0.0;
    // First phase: a left Householder reflection per column l makes B upper triangular, and the
    // same reflection is applied to every column of A.
    for (long l = 1; l < N; ++l) {
        double s = 0.0;
        for (long i = l + 1; i <= N; ++i) s = s + std::fabs(b(i, l));
        // A column already zero below the diagonal needs no reflection.
        if (s == 0.0) continue;
        s = s + std::fabs(b(l, l));
        double r = 0.0;
        // The scaled column l of B becomes the reflection's vector v, its diagonal turning into u1
        // + r; rho = r(u1 + r) is half of v'v.
        for (long i = l; i <= N; ++i) {
            b(i, l) = b(i, l) / s;
            r = r + b(i, l) * b(i, l);
        }
        r = std::sqrt(r);
        if (b(l, l) < 0.0) r = -r;
        b(l, l) = b(l, l) + r;
        const double rho = r * b(l, l);
        // Maps column j of x to x - v (v'x) / rho, which is the reflection I - 2 v v'/(v'v); B's
        // later columns are reflected while column l still holds v.
        auto reflect = [&](const Mat& x, long j) {
            double t = 0.0;
            for (long i = l; i <= N; ++i) t = t + b(i, l) * x(i, j);
            t = -t / rho;
            for (long i = l; i <= N; ++i) x(i, j) = x(i, j) + t * b(i, l);
        };
        for (long j = l + 1; j <= N; ++j) reflect(b, j);
        for (long j = 1; j <= N; ++j) reflect(a, j);
        // The new diagonal is -r scaled back by s, and the vector below it is cleared to exact
        // zeros.
        b(l, l) = -s * r;
        for (long i = l + 1; i <= N; ++i) b(i, l) = 0.0;
    }
    // Second phase: for each column k, from the bottom up, a left reflection on rows l and l1
    // zeroes a(l1, k), making A upper Hessenberg, and a right reflection on columns l1 and l
    // removes the fill it puts at b(l1, l).
    for (long k = 1; k <= N - 2; ++k)
        for (long l = N - 1; l >= k + 1; --l) {
            const long l1 = l + 1;
            double s = std::fabs(a(l, k)) + std::fabs(a(l1, k));
            if (s != 0.0) {
                const Refl q = refl(a(l, k), a(l1, k), s);
                for (long j = k; j <= N; ++j) q.apply(a(l, j), a(l1, j));
                for (long j = l; j <= N; ++j) q.apply(b(l, j), b(l1, j));
                a(l1, k) = 0.0;
            }
            s = std::fabs(b(l1, l1)) + std::fabs(b(l1, l));
            if (s != 0.0) {
                // With b(l1, l1) first, the reflection sends b(l1, l) to zero; only rows 1..l1 of
                // B can be nonzero in these columns.
                const Refl z = refl(b(l1, l1), b(l1, l), s);
                for (long i = 1; i <= l1; ++i) z.apply(b(i, l1), b(i, l));
                for (long i = 1; i <= N; ++i) z.apply(a(i, l1), a(i, l));
                if (MATV)
                    for (long i = 1; i <= N; ++i) z.apply(v(i, l1), v(i, l));
                b(l1, l) = 0.0;
            }
        }
}

// The QZ iteration with every reflection applied in full as it is made.
inline void plain_f02bjx(int N, double* A, int IA, double* B, int IB, double EPS1, bool MATV, double* V,
                         int IV, int* ITS, int& IFAIL) {
    Mat a(A, IA), b(B, IB), v(V, IV);
    // ITS counts the iterations spent on each eigenvalue; itn is a total budget of 30 per order.
    for (int j = 0; j < N; ++j) ITS[j] = 0;
    long itn = 30L * N;
    double anorm = 0.0, bnorm = 0.0;
    // The norms are the largest row sums of |A| and |B| over the Hessenberg and triangular parts;
    // a zero norm becomes 1 so the thresholds are not zero.
    for (long i = 1; i <= N; ++i) {
        double ani = i > 1 ? std::fabs(a(i, i - 1)) : 0.0;
        double bni = 0.0;
        for (long j = i; j <= N; ++j) {
            ani = ani + std::fabs(a(i, j));
            bni = bni + std::fabs(b(i, j));
        }
        if (ani > anorm) anorm = ani;
        if (bni > bnorm) bnorm = bni;
    }
    if (anorm == 0.0) anorm = 1.0;
    if (bnorm == 0.0) bnorm = 1.0;
    // A positive EPS1 replaces the value of X02AJF; epsa and epsb are the absolute sizes below
    // which elements of A and B count as negligible.
    const double ep = EPS1 > 0.0 ? EPS1 : orven::X02AJF();
    const double epsa = ep * anorm, epsb = ep * bnorm;
    long lor1 = 1, enorn = N, en = N;
    int code = 0;
    while (en > 2 && code == 0) {
        // Without V only the active block is updated, so the column bound follows en; with MATV
        // whole rows and columns are kept.
        if (!MATV) enorn = en;
        const long na = en - 1;
        // The search walks up to the first negligible subdiagonal; written as !(x <= epsa), it
        // never takes a NaN as negligible.
        long l = en;
        while (l > 1 && !(std::fabs(a(l, l - 1)) <= epsa)) --l;
        bool split = l > 1;
        for (;;) {
            if (split) {
                a(l, l - 1) = 0.0;
                // A trailing block of one or two rows deflates and the search restarts above it;
                // the outer loop stops once at most two rows remain active.
                if (l >= na) {
                    en = l - 1;
                    break;
                }
            }
            const long l1 = l + 1;
            // A negligible B diagonal at the top of the block: a left reflection zeroes a(l1, l)
            // while column l of B stays zero in both rows, splitting off a 1 by 1 block, so l
            // moves down.
            if (std::fabs(b(l, l)) <= epsb) {
                b(l, l) = 0.0;
                const Refl q = refl(a(l, l), a(l1, l));
                for (long j = l; j <= enorn; ++j) {
                    q.apply(a(l, j), a(l1, j));
                    q.apply(b(l, j), b(l1, j));
                }
                if (l > 1) a(l, l - 1) = -a(l, l - 1);
                l = l1;
                split = true;
                continue;
            }
            // With the budget spent, the row still unconverged becomes the failure code.
            if (itn == 0) {
                code = int(en);
                break;
            }
            bool dbl = true;
            long start = l;
            double a1, a2, a3 = 0.0;
            int& itsen = ITS[en - 1];
            // The tenth iteration on one en uses fixed values instead of computed shifts.
            if (itsen == 10) {
                a1 = 0.0;
                a2 = 1.0;
                a3 = 1.1605;
            } else {
                auto floor_b = [&](double x) { return std::fabs(x) < epsb ? epsb : x; };
                const double b22 = floor_b(b(l1, l1)), b33 = floor_b(b(na, na)), b44 = floor_b(b(en, en));
                const double a33 = a(na, na) / b33, a34 = a(na, en) / b44, a43 = a(en, na) / b33,
                             a44 = a(en, en) / b44, b34 = b(na, en) / b44;
                // t and r come from the trailing 2 by 2 block of B^-1 A, with tiny B diagonals
                // floored to epsb; tm and rm are them times b33 b44 and (b33 b44)^2, so rm has the
                // sign of r.
                const double t = 0.5 * (a43 * b34 - a33 - a44);
                const double r = t * t + a34 * a43 - a33 * a44;
                const double tm = 0.5 * (a(en, na) * b(na, en) - a(na, na) * b44 - a(en, en) * b33);
                const double rm = tm * tm + (a(na, en) * a(en, na) - a(na, na) * a(en, en)) * (b33 * b44);
                // Complex eigenvalues: a double shift, with a1, a2, a3 the first column of its
                // shift product.
                if (rm < 0.0) {
                    const double b11 = b(l, l), a11 = a(l, l) / b11, a21 = a(l1, l) / b11;
                    const double a12 = a(l, l1) / b22, a22 = a(l1, l1) / b22, b12 = b(l, l1) / b22;
                    a1 = ((a33 - a11) * (a44 - a11) - a34 * a43 + a43 * b34 * a11) / a21 + a12 - a11 * b12;
                    a2 = (a22 - a11) - a21 * b12 - (a33 - a11) - (a44 - a11) + a43 * b34;
                    a3 = a(l1 + 1, l1) / b22;
                } else {
                    dbl = false;
                    // Real eigenvalues: a single shift, the root nearer a44, with r clamped at
                    // zero against rounding.
                    const double sq = std::sqrt(r > 0.0 ? r : 0.0);
                    const double s1 = -t + sq, s2 = -t - sq;
                    const double sh = std::fabs(s2 - a44) < std::fabs(s1 - a44) ? s2 : s1;
                    // Seeks a row m whose subdiagonal is small against the shifted diagonal, so
                    // the sweep can start at m instead of l.
                    for (long m = en - 2; m >= l + 1; --m) {
                        double tm2 = a(m, m);
                        if (std::fabs(b(m, m)) > epsb) tm2 = tm2 - sh * b(m, m);
                        if (std::fabs(a(m, m - 1)) <= std::fabs(tm2 / a(m + 1, m)) * epsa) {
                            start = m;
                            break;
                        }
                    }
                    // A negligible B diagonal at start reruns the pass from there without a split,
                    // which takes the deflation branch above.
                    if (std::fabs(b(start, start)) <= epsb) {
                        l = start;
                        split = false;
                        continue;
                    }
                    a1 = a(start, start) / b(start, start) - sh;
                    a2 = a(start + 1, start) / b(start, start);
                    if (start != l) a(start, start - 1) = -a(start, start - 1);
                }
            }
            --itn;
            ++itsen;
            if (!MATV) lor1 = l;
            // Each step chases the bulge down: a left reflection from column km1 (the shift vector
            // at the first step), then right reflections restore B's triangle.
            for (long k = start; k <= na; ++k) {
                const bool notlast = k < na && dbl;
                const long k1 = k + 1, k2 = k + 2, km1 = std::max(k - 1, start);
                // Below row ll, columns k..k2 are zero, so right reflections stop at k + 3 for a
                // double shift and k + 2 for a single, never past en.
                const long ll = std::min(en, k1 + (dbl ? 2 : 1));
                if (k != start) {
                    a1 = a(k, km1);
                    a2 = a(k1, km1);
                    if (notlast) a3 = a(k2, km1);
                }
                double s = std::fabs(a1) + std::fabs(a2);
                if (notlast) s = s + std::fabs(a3);
                if (s == 0.0) break;
                if (notlast) {
                    const Refl q = refl(a1, a2, a3, s);
                    for (long j = km1; j <= enorn; ++j) {
                        q.apply(a(k, j), a(k1, j), a(k2, j));
                        q.apply(b(k, j), b(k1, j), b(k2, j));
                    }
                    if (k != start) a(k2, km1) = 0.0;
                } else {
                    const Refl q = refl(a1, a2, s);
                    for (long j = km1; j <= enorn; ++j) {
                        q.apply(a(k, j), a(k1, j));
                        q.apply(b(k, j), b(k1, j));
                    }
                }
                if (k != start) a(k1, km1) = 0.0;
                if (notlast) {
                    // The three-element reflection zeroes b(k2, k) and b(k2, k1) first; the
                    // two-element one then zeroes b(k1, k).
                    const double s3 = std::fabs(b(k2, k2)) + std::fabs(b(k2, k1)) + std::fabs(b(k2, k));
                    if (s3 != 0.0) {
                        const Refl z = refl(b(k2, k2), b(k2, k1), b(k2, k), s3);
                        for (long i = lor1; i <= ll; ++i) {
                            z.apply(a(i, k2), a(i, k1), a(i, k));
                            z.apply(b(i, k2), b(i, k1), b(i, k));
                        }
                        if (MATV)
                            for (long i = 1; i <= N; ++i) z.apply(v(i, k2), v(i, k1), v(i, k));
                        b(k2, k) = 0.0;
                        b(k2, k1) = 0.0;
                    }
                }
                const double s2 = std::fabs(b(k1, k1)) + std::fabs(b(k1, k));
                if (s2 != 0.0) {
                    const Refl z = refl(b(k1, k1), b(k1, k), s2);
                    for (long i = lor1; i <= ll; ++i) {
                        z.apply(a(i, k1), a(i, k));
                        z.apply(b(i, k1), b(i, k));
                    }
                    if (MATV)
                        for (long i = 1; i <= N; ++i) z.apply(v(i, k1), v(i, k));
                    b(k1, k) = 0.0;
                }
            }
            break;
        }
    }
    // epsb is left in b(N, 1), below B's triangle, where it becomes part of the compared B.
    if (N > 1) b(N, 1) = epsb;
    IFAIL = code;
}

}  // namespace geneig_test
