#include <cmath>

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"

namespace orven {

// F01AGF: Householder reduction of the real symmetric matrix whose lower
// triangle is held in A(IA, N) to symmetric tridiagonal form, without
// accumulating the transformations.
//   N      order of the matrix (>= 1; not checked, nor is IA >= N).
//   TOL    accepted and not used: rows whose elements left of the diagonal
//          are all below X02AMF in magnitude are taken as already reduced.
//   A      in: lower triangle of the matrix (the strictly upper triangle is
//          never read or written).  out: diagonal and upper triangle as on
//          entry; row i, columns 1..i-1, holds the Householder vector of
//          step i multiplied back by the step's scale (zeros for a skipped
//          step).
//   D      out: diagonal of the tridiagonal matrix.
//   E      out: E(i), i = 2..N, the off-diagonal element (i, i-1); E(1) = 0.
//   E2     out: E2(i) = E(i) squared, from the scaled sum of squares;
//          E2(1) = 0.  E2 may be the same array as E (E2(i) is stored before
//          E(i), so the array ends up holding E).
// No error codes.
void F01AGF(int N, double /*TOL*/, double* A, int IA, double* D, double* E, double* E2) {
    if (N < 1) return;
    const double smin = X02AMF();
    Mat a(A, IA);
    Vec d(D), e(E), e2(E2);

    // The last row of the lower triangle goes into D; the diagonal is
    // parked in row N while its positions are used by the updates.
    for (long j = 1; j <= N; ++j) {
        d(j) = a(N, j);
        a(N, j) = a(j, j);
    }

    for (long i = N; i >= 1; --i) {
        const long l = i - 1;
        if (l == 0) {
            e2(i) = 0.0;
            e(i) = 0.0;
            continue;
        }
        // D(1..l) holds row i left of the diagonal.
        const long k = F06JLF(static_cast<int>(l), D, 1);
        const double scale = std::fabs(d(k));
        if (scale < smin) {
            // Row already reduced: move the next row up and park the diagonal.
            for (long j = 1; j <= l; ++j) {
                d(j) = a(l, j);
                a(l, j) = a(i, j);
                a(i, j) = 0.0;
            }
            e2(i) = 0.0;
            e(i) = 0.0;
            continue;
        }

        F06EDF(static_cast<int>(l), 1.0 / scale, D, 1);
        double h = F06EAF(static_cast<int>(l), D, 1, D, 1);
        e2(i) = h * scale * scale;
        double f = d(l);
        double g = std::sqrt(h);
        if (f >= 0.0) g = -g;
        e(i) = scale * g;
        h = h - f * g;
        d(l) = f - g;

        // p = S u / h into E(1..l), then E := p - (u'p / 2h) u.
        F06PCF('L', static_cast<int>(l), 1.0 / h, A, IA, D, 1, 0.0, E, 1);
        f = 0.0;
        for (long j = 1; j <= l; ++j) f = f + e(j) * d(j);
        const double hh = f / (h + h);
        for (long j = 1; j <= l; ++j) e(j) = e(j) - hh * d(j);

        // S := S - u q' - q u' on the lower triangle.
        F06PRF('L', static_cast<int>(l), -1.0, D, 1, E, 1, A, IA);

        for (long j = 1; j <= l; ++j) {
            f = d(j);
            d(j) = a(l, j);
            a(l, j) = a(i, j);
            a(i, j) = f * scale;
        }
    }
}

}  // namespace orven
