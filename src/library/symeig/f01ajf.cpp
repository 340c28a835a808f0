#include <algorithm>
#include <cmath>

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"

namespace orven {

// F01AJF: Householder reduction of the real symmetric matrix whose lower
// triangle is held in A(IA, N) to symmetric tridiagonal form T, with the
// orthogonal matrix Q (Q' A Q = T) accumulated in Z.
//   N      order of the matrix (>= 1; not checked, nor are IA, IZ >= N).
//   TOL    accepted and not used: rows whose elements left of the diagonal
//          are all below X02AMF in magnitude are left untransformed.
//   A      in: lower triangle of the matrix; A is not changed and its
//          strictly upper triangle is never read.
//   D      out: diagonal of T.
//   E      out: E(i), i = 2..N, the off-diagonal element (i, i-1); E(1) = 0.
//   Z(IZ, N) out: Q.  Z may be the same array as A: every element of A is
//          read before the same position of Z is written.
// No error codes.
void F01AJF(int N, double /*TOL*/, const double* A, int IA, double* D, double* E, double* Z,
            int IZ) {
    if (N < 1) return;
    const double smin = X02AMF();
    CMat a(A, IA);
    Mat z(Z, IZ);
    Vec d(D), e(E);

    for (long j = 1; j <= N; ++j) {
        for (long i = j; i <= N; ++i) z(i, j) = a(i, j);
        d(j) = a(N, j);
    }

    // Reduction: D(1..l) holds row i left of the diagonal; the Householder
    // vector of step i is kept in Z(1..l, i) and its h in D(i).
    for (long i = N; i >= 2; --i) {
        const long l = i - 1;
        double h = 0.0;
        double scale = 0.0;
        bool transform = false;
        if (l > 1) {
            const long k = F06JLF(static_cast<int>(l), D, 1);
            scale = std::fabs(d(k));
            transform = !(scale < smin);
        }
        if (transform) {
            F06EDF(static_cast<int>(l), 1.0 / scale, D, 1);
            h = F06EAF(static_cast<int>(l), D, 1, D, 1);
            double f = d(l);
            double g = std::sqrt(h);
            if (f >= 0.0) g = -g;
            e(i) = scale * g;
            h = h - f * g;
            d(l) = f - g;
            for (long j = 1; j <= l; ++j) z(j, i) = d(j);

            // p = S u / h into E(1..l), then E := p - (u'p / 2h) u.
            F06PCF('L', static_cast<int>(l), 1.0 / h, Z, IZ, D, 1, 0.0, E, 1);
            f = 0.0;
            for (long j = 1; j <= l; ++j) f = f + e(j) * d(j);
            const double hh = f / (h + h);
            for (long j = 1; j <= l; ++j) e(j) = e(j) - hh * d(j);

            // S := S - u q' - q u' on the lower triangle.
            F06PRF('L', static_cast<int>(l), -1.0, D, 1, E, 1, Z, IZ);
        } else {
            // Nothing to annihilate: the element itself is the coupling.
            e(i) = d(l);
            for (long j = 1; j <= l; ++j) z(j, i) = 0.0;
        }
        for (long j = 1; j <= l; ++j) {
            d(j) = z(l, j);
            z(i, j) = 0.0;
        }
        d(i) = h;
    }

    // Accumulation of Q = H(N) H(N-1) ... H(2), growing from the top left.
    for (long i = 2; i <= N; ++i) {
        const long l = i - 1;
        z(N, l) = z(l, l);  // the final diagonal element is parked in row N
        z(l, l) = 1.0;
        const double h = d(i);
        if (h != 0.0) {
            // D(1..l) = (1/h) Z' Z(1..l, i), then Z := Z - Z(1..l, i) D'.
            // Both act column by column (D(j) comes from column j alone and
            // column j is updated from D(j) alone), so they are applied to
            // panels of columns small enough to stay in cache between the
            // two kernel calls; the results are those of two whole-matrix
            // calls.
            const long nb = std::clamp(32768L / l, 4L, 64L);
            for (long j0 = 1; j0 <= l; j0 += nb) {
                const int w = static_cast<int>(std::min(nb, l - j0 + 1));
                F06PAF('T', static_cast<int>(l), w, 1.0 / h, z.col(j0), IZ, z.col(i), 1, 0.0, d.at(j0),
                       1);
                F06PMF(static_cast<int>(l), w, -1.0, z.col(i), 1, d.at(j0), 1, z.col(j0), IZ);
            }
        }
        for (long j = 1; j <= l; ++j) z(j, i) = 0.0;
    }

    for (long j = 1; j <= N; ++j) {
        d(j) = z(N, j);
        z(N, j) = 0.0;
    }
    z(N, N) = 1.0;
    e(1) = 0.0;
}

}  // namespace orven
