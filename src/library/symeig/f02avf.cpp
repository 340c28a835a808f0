// SPDX-License-Identifier: BSD-3-Clause
#include <cmath>

#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "ql.hpp"

namespace orven {

// F02AVF: all eigenvalues of a symmetric tridiagonal matrix by the shifted
// QL iteration, without eigenvectors.
//   N      order (>= 1; not checked).
//   EPS    relative machine precision (the drivers pass X02AJF); a coupling
//          is negligible once it is at most EPS times the largest
//          |D(l)| + |E(l)| met so far.
//   D      in: the diagonal.  out: the eigenvalues in ascending order
//          (equal values in the order in which they converged).
//   E      in: E(i), i = 2..N, the off-diagonal element (i, i-1); E(1) is
//          ignored.  Destroyed.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  more than 30*N iterations in total were needed; D(1..l-1) hold the
//        eigenvalues found so far in ascending order, the rest is undefined.
void F02AVF(int N, double EPS, double* D, double* E, int& IFAIL) {
    if (N < 1) {
        IFAIL = 0;
        return;
    }
    Vec d(D), e(E);
    const bool converged = ql::iterate(
        N, EPS, d, e,
        [&](long l, long m, double& p, double& cs, double& sn) {
            for (long i = m - 1; i >= l; --i) ql::rotate(d, e, i, p, cs, sn);
        },
        [&](long l, double f) {
            // Insert the eigenvalue into the sorted D(1..l-1).
            const double p = d(l) + f;
            long i = l;
            while (i > 1 && d(i - 1) > p) {
                d(i) = d(i - 1);
                --i;
            }
            d(i) = p;
        });
    if (!converged) {
        IFAIL = P01ABF(IFAIL, 1, "F02AVF", 0, nullptr);
        return;
    }
    IFAIL = 0;
}

}  // namespace orven
