// SPDX-License-Identifier: BSD-3-Clause
#include <cmath>

#include "orven/detail/isa.hpp"
#include "orven/detail/level2_fast.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"

namespace orven {

namespace {

// Largest order for which the steps run fused: the two vectors the fused
// steps need besides D and E live on the stack (2 * 8 * 4096 bytes).
constexpr int kFuseMax = 4096;

}  // namespace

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
//
// Each step reads the remaining triangle twice: for the product p = S u / h
// and for the update S := S - u q' - q u'.  For N <= 4096 the update is
// held back: a step updates only the row that the next step takes as its
// vector, and the next step applies the rest of the update and forms its
// own product in one pass over the triangle (kern::syr2_symv), with the
// same rounded operations in the same order, so the results are those of
// the two separate kernels.  Larger orders, and the plain paths
// (plain_paths()), run the kernels one after the other.
void F01AGF(int N, double /*TOL*/, double* A, int IA, double* D, double* E, double* E2) {
    if (N < 1) return;
    const double smin = X02AMF();
    Mat a(A, IA);
    Vec d(D), e(E), e2(E2);
    const bool fuse = N <= kFuseMax && !detail::plain_paths();
    // With fusion: X holds the vector of the coming step (the row moved up
    // by the last step) while D and E still hold u and q of the update that
    // is pending on the leading l by l triangle; Y receives the product.
    double xbuf[kFuseMax], ybuf[kFuseMax];
    Vec xv(xbuf), yv(ybuf);
    bool pending = false;

    // The last row of the lower triangle goes into D; the diagonal is
    // parked in row N while its positions are used by the updates.
    for (long j = 1; j <= N; ++j) {
        d(j) = a(N, j);
        a(N, j) = a(j, j);
    }

    for (long i = N; i >= 1; --i) {
        const long l = i - 1;
        // v(1..l) holds row i left of the diagonal (v(i) its diagonal).
        double* const V = pending ? xbuf : D;
        Vec v(V);
        if (l == 0) {
            if (pending) d(1) = xv(1);
            e2(i) = 0.0;
            e(i) = 0.0;
            continue;
        }
        const long k = F06JLF(static_cast<int>(l), V, 1);
        const double scale = std::fabs(v(k));
        if (scale < smin) {
            if (pending) {  // complete the held-back update first
                F06PRF('L', static_cast<int>(l), -1.0, D, 1, E, 1, A, IA);
                for (long j = 1; j <= i; ++j) d(j) = xv(j);
                pending = false;
            }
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

        F06EDF(static_cast<int>(l), 1.0 / scale, V, 1);
        double h = F06EAF(static_cast<int>(l), V, 1, V, 1);
        e2(i) = h * scale * scale;
        double f = v(l);
        double g = std::sqrt(h);
        if (f >= 0.0) g = -g;
        e(i) = scale * g;
        h = h - f * g;
        v(l) = f - g;

        // p = S u / h into E(1..l) (after the pending update of S, if any),
        // then E := p - (u'p / 2h) u.
        const double alpha = 1.0 / h;
        if (pending && alpha != 0.0) {
            kern::syr2_symv(static_cast<int>(l), -1.0, D, E, A, IA, alpha, xbuf, ybuf);
            for (long j = 1; j <= l; ++j) e(j) = yv(j);
            for (long j = 1; j <= i; ++j) d(j) = xv(j);
        } else {
            if (pending) {
                F06PRF('L', static_cast<int>(l), -1.0, D, 1, E, 1, A, IA);
                for (long j = 1; j <= i; ++j) d(j) = xv(j);
            }
            F06PCF('L', static_cast<int>(l), alpha, A, IA, D, 1, 0.0, E, 1);
        }
        pending = false;
        f = 0.0;
        for (long j = 1; j <= l; ++j) f = f + e(j) * d(j);
        const double hh = f / (h + h);
        for (long j = 1; j <= l; ++j) e(j) = e(j) - hh * d(j);

        if (!fuse) {
            // S := S - u q' - q u' on the lower triangle.
            F06PRF('L', static_cast<int>(l), -1.0, D, 1, E, 1, A, IA);
            for (long j = 1; j <= l; ++j) {
                f = d(j);
                d(j) = a(l, j);
                a(l, j) = a(i, j);
                a(i, j) = f * scale;
            }
            continue;
        }
        // Only row l gets the update now (the F06PRF formula, a column j
        // skipped when u(j) and q(j) are both zero); rows 1..l-1 get it in
        // the next step's pass.  Row l moves to X as the next vector.
        for (long j = 1; j <= l; ++j) {
            if (d(j) == 0.0 && e(j) == 0.0) continue;
            const double t1 = -1.0 * e(j), t2 = -1.0 * d(j);
            a(l, j) = a(l, j) + d(l) * t1 + e(l) * t2;
        }
        for (long j = 1; j <= l; ++j) {
            xv(j) = a(l, j);
            a(l, j) = a(i, j);
            a(i, j) = d(j) * scale;
        }
        pending = true;
    }
}

}  // namespace orven
