#include <algorithm>
#include <cmath>

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/rotations.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "ql.hpp"

namespace orven {

// F02AMF: all eigenvalues and eigenvectors of a symmetric tridiagonal
// matrix by the shifted QL iteration, the rotations being applied to a
// given orthogonal matrix Z.
//   N      order (>= 1; not checked, nor is IZ >= N).
//   EPS    relative machine precision (the drivers pass X02AJF); a coupling
//          is negligible once it is at most EPS times the largest
//          |D(l)| + |E(l)| met so far.
//   D      in: the diagonal.  out: the eigenvalues in ascending order.
//   E      in: E(i), i = 2..N, the off-diagonal element (i, i-1); E(1) is
//          ignored.  Destroyed.
//   Z(IZ, N) in: an orthogonal matrix, the identity for the eigenvectors of
//          the tridiagonal matrix itself or the Q of F01AJF for those of the
//          full matrix.  out: column j is the eigenvector of D(j).  Among
//          equal eigenvalues the earlier column keeps its place.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  more than 30*N iterations in total were needed; D(1..l-1) and
//        columns 1..l-1 of Z hold the eigenpairs found so far, unsorted;
//        the rest is undefined.
void F02AMF(int N, double EPS, double* D, double* E, double* Z, int IZ, int& IFAIL) {
    if (N < 1) {
        IFAIL = 0;
        return;
    }
    // A sweep is applied to Z in chunks of up to this many rotations, each
    // chunk by one call of the rotation-sequence kernel.
    constexpr long kChunk = 128;
    double cbuf[kChunk];
    double sbuf[kChunk];

    Vec d(D), e(E);
    Mat z(Z, IZ);
    const bool converged = ql::iterate(
        N, EPS, d, e,
        [&](long l, long m, double& p, double& cs, double& sn) {
            // Sweep i = m-1 down to l, cut from the top into chunks.
            // Rotation i acts on columns (i, i+1) of Z; it is stored in
            // slot i - lo of its chunk (the first one generated in the
            // highest slot) with its sine negated, which is the form the
            // kernel applies from the right.
            for (long hi = m - 1; hi >= l;) {
                const long lo = std::max(l, hi - kChunk + 1);
                for (long i = hi; i >= lo; --i) {
                    ql::rotate(d, e, i, p, cs, sn);
                    cbuf[i - lo] = cs;
                    sbuf[i - lo] = -sn;
                }
                const int ncol = static_cast<int>(hi - lo + 2);
                F06QXF('R', 'V', 'B', N, ncol, 1, ncol, cbuf, sbuf, z.col(lo), IZ);
                hi = lo - 1;
            }
        },
        [&](long l, double f) { d(l) = d(l) + f; });
    if (!converged) {
        IFAIL = P01ABF(IFAIL, 1, "F02AMF", 0, nullptr);
        return;
    }

    // Selection sort, ascending; on ties the first index stays the
    // candidate, so columns of equal eigenvalues are not exchanged.
    for (long i = 1; i <= N; ++i) {
        long k = i;
        double p = d(i);
        for (long j = i + 1; j <= N; ++j) {
            if (d(j) < p) {
                k = j;
                p = d(j);
            }
        }
        if (k != i) {
            d(k) = d(i);
            d(i) = p;
            F06EGF(N, z.col(i), 1, z.col(k), 1);
        }
    }
    IFAIL = 0;
}

}  // namespace orven
