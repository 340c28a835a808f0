// SPDX-License-Identifier: BSD-3-Clause
#include <atomic>
#include <cmath>
#include <vector>

#include "orven/complex.hpp"
#include "orven/geneig.hpp"
#include "orven/leastsq.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/parallel.hpp"
#include "orven/detail/qz_kernels.hpp"
#include "orven/detail/geneig.hpp"
#include "orven/detail/leastsq.hpp"

namespace orven {

namespace {

// (tr + i ti) / (dr + i di), the ratio of the smaller to the larger part of
// the divisor formed first.
void divide(double tr, double ti, double dr, double di, double& qr, double& qi) {
    if (std::fabs(di) <= std::fabs(dr)) {
        const double rr = di / dr, d = dr + di * rr;
        qr = (tr + ti * rr) / d;
        qi = (ti - tr * rr) / d;
    } else {
        const double rr = dr / di, d = dr * rr + di;
        qr = (tr * rr + ti) / d;
        qi = (ti * rr - tr) / d;
    }
}

}  // namespace

// F02BJZ: last stage of the QZ algorithm: the eigenvectors.
//   N      order (>= 1; not checked).
//   A      the quasi-triangular A of F02BJY (not changed).
//   B      in: the triangular B of F02BJY, epsb in B(N, 1).  out: the upper
//          triangle holds the eigenvectors of the quasi-triangular pencil
//          (B(N, 1) still epsb).
//   ALPR, ALPI, BETA  the eigenvalues of F02BJY.
//   V(IV, N) in: the accumulated transformations.  out: the eigenvectors:
//          column j for a real eigenvalue j, of Euclidean norm 1; for a
//          complex pair at j, j+1, columns j and j+1 hold the real and
//          imaginary parts of the vector of eigenvalue j, of norm 1 with its
//          largest component real and positive.
// No error codes.
//
// A complex pair is recognised, scanning from the bottom, by ALPI(en)
// nonzero at its second position en > 1; the back-substitution and the
// normalization use the same pairing, so neither can reach a column
// outside 1..N.
void F02BJZ(int N, const double* A, int IA, double* B, int IB, const double* ALPR, const double* ALPI,
            const double* BETA, double* V, int IV) {
    CMat a(A, IA);
    Mat b(B, IB), v(V, IV);
    CVec alpr(ALPR), alpi(ALPI), beta(BETA);
    const double epsb = N > 1 ? b(N, 1) : 0.0;
    auto pair_ends_at = [&](long en) { return en > 1 && alpi(en) != 0.0; };

    // Back-substitution for the vectors of the quasi-triangular pencil: the
    // vector of a real eigenvalue en, or of the pair ending at en, into
    // column en (and en-1), its coefficients read from C: the upper
    // triangle of B as it was before any vector was written (B itself on
    // one thread, where every element is read before its vector is
    // written; a copy on several).
    auto solve = [&](long en, CMat c) {
        const long na = en - 1;
        if (!pair_ends_at(en)) {
            const double alfm = alpr(en), betm = beta(en);
            b(en, en) = 1.0;
            long m = en;
            bool lower = false;  // row i+1 opened a 2 by 2 block
            double zz = 0.0, s = 0.0;
            for (long i = en - 1; i >= 1; --i) {
                const double w = betm * a(i, i) - alfm * c(i, i);
                double r = 0.0;
                for (long j = m; j <= en; ++j) r = r + (betm * a(i, j) - alfm * c(i, j)) * b(j, en);
                if (!lower && i > 1 && betm * a(i, i - 1) != 0.0) {
                    zz = w;
                    s = r;
                    lower = true;
                    continue;
                }
                m = i;
                if (lower) {
                    const double x = betm * a(i, i + 1) - alfm * c(i, i + 1), y = betm * a(i + 1, i);
                    const double q = w * zz - x * y;
                    const double t = (x * s - zz * r) / q;
                    b(i, en) = t;
                    b(i + 1, en) = std::fabs(x) > std::fabs(zz) ? (-r - w * t) / x : (-s - y * t) / zz;
                    lower = false;
                } else {
                    b(i, en) = -r / (w == 0.0 ? epsb : w);
                }
            }
            return;
        }
        // A complex pair at na, en: column na takes the real parts, column
        // en the imaginary parts of the vector of eigenvalue na; its
        // component at en is the imaginary unit.
        const double almr = alpr(na), almi = alpi(na), betm = beta(na);
        const double y0 = betm * a(en, na);
        b(na, na) = -almi * c(en, en) / y0;
        b(na, en) = (almr * c(en, en) - betm * a(en, en)) / y0;
        b(en, na) = 0.0;
        b(en, en) = 1.0;
        long m = na;
        bool lower = false;
        double zz = 0.0, z1 = 0.0, r = 0.0, s = 0.0;
        for (long i = na - 1; i >= 1; --i) {
            const double w = betm * a(i, i) - almr * c(i, i), w1 = -almi * c(i, i);
            double ra = 0.0, sa = 0.0;
            for (long j = m; j <= en; ++j) {
                const double x = betm * a(i, j) - almr * c(i, j), x1 = -almi * c(i, j);
                ra = ra + x * b(j, na) - x1 * b(j, en);
                sa = sa + x * b(j, en) + x1 * b(j, na);
            }
            if (!lower && i > 1 && betm * a(i, i - 1) != 0.0) {
                zz = w;
                z1 = w1;
                r = ra;
                s = sa;
                lower = true;
                continue;
            }
            m = i;
            if (lower) {
                const double x = betm * a(i, i + 1) - almr * c(i, i + 1), x1 = -almi * c(i, i + 1);
                const double y = betm * a(i + 1, i);
                const double tr = y * ra - w * r + w1 * s, ti = y * sa - w * s - w1 * r;
                double dr = w * zz - w1 * z1 - x * y;
                const double di = w * z1 + w1 * zz - x1 * y;
                if (dr == 0.0 && di == 0.0) dr = epsb;
                divide(tr, ti, dr, di, b(i + 1, na), b(i + 1, en));
                if (std::fabs(y) > std::fabs(w) + std::fabs(w1)) {
                    const double pr = b(i + 1, na), pi = b(i + 1, en);
                    b(i, na) = (-r - zz * pr + z1 * pi) / y;
                    b(i, en) = (-s - zz * pi - z1 * pr) / y;
                } else {
                    const double pr = b(i + 1, na), pi = b(i + 1, en);
                    divide(-ra - x * pr + x1 * pi, -sa - x * pi - x1 * pr, w, w1, b(i, na), b(i, en));
                }
                lower = false;
            } else {
                divide(-ra, -sa, w, w1, b(i, na), b(i, en));
            }
        }
    };
    // The columns of one vector, the pairs recognised from the bottom.
    std::vector<long> ends;
    for (long en = N; en >= 1; --en) {
        ends.push_back(en);
        if (pair_ends_at(en)) --en;  // na belongs to the pair
    }
    // Each vector writes only its own columns: on several threads each part
    // takes the next vector not yet taken, the largest first.
    const double work = double(N) * double(N) * double(N) / 3.0;
    const int parts = detail::parts_for(work, 1 << 18);
    if (parts <= 1) {
        for (const long en : ends) solve(en, CMat(b.p, b.ld));
    } else {
        std::vector<double> copy(static_cast<std::size_t>(N) * static_cast<std::size_t>(N));
        Mat c(copy.data(), N);
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= j; ++i) c(i, j) = b(i, j);
        std::atomic<std::size_t> taken{0};
        detail::parallel_parts(parts, [&](int) {
            for (std::size_t t = taken.fetch_add(1); t < ends.size(); t = taken.fetch_add(1))
                solve(ends[t], CMat(copy.data(), N));
        });
    }

    // V := V * (the vectors of the pencil), last column first.
    qz::times_upper(v, N, b);

    // Normalization.
    for (long en = N; en >= 1; --en) {
        if (!pair_ends_at(en)) {
            const double nrm = F04JGW(N, v.col(en));
            for (long i = 1; i <= N; ++i) v(i, en) = v(i, en) / nrm;
            continue;
        }
        const long j = en - 1;
        long k = 1;
        double big = A02ABF(v(1, j), v(1, en));
        for (long i = 2; i <= N; ++i) {
            const double m = A02ABF(v(i, j), v(i, en));
            if (m > big) {
                big = m;
                k = i;
            }
        }
        const double ccr = v(k, j), cci = -v(k, en);
        const double d = A02ABF(ccr, cci) * A02ABF(F04JGW(N, v.col(j)), F04JGW(N, v.col(en)));
        for (long i = 1; i <= N; ++i) {
            const double vr = v(i, j), vi = v(i, en);
            v(i, j) = (vr * ccr - vi * cci) / d;
            v(i, en) = (vr * cci + vi * ccr) / d;
        }
        --en;
    }
    if (N > 1) b(N, 1) = epsb;
}

}  // namespace orven
