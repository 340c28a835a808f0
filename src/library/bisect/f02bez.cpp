// SPDX-License-Identifier: BSD-3-Clause
#include <cmath>

#include "orven/bisect.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/bisect.hpp"

namespace orven {

// F02BEZ: Sturm count.  The number of eigenvalues less than X of the
// tridiagonal block P..Q given by D and E2 (E2(P) is 0 at a block start):
// u = 1; for i = P..Q, v = E2(i) / u, or sqrt(E2(i)) / EPS when u = 0;
// u = D(i) - v - X; each u < 0 counts.  N (the length of the arrays) is
// not used.
int F02BEZ(int P, int Q, const double* D, const double* E2, int /*N*/, double X, double EPS) {
    CVec d(D), e2(E2);
    double u = 1.0;
    int count = 0;
    for (long i = P; i <= Q; ++i) {
        const double v = u == 0.0 ? std::sqrt(e2(i)) / EPS : e2(i) / u;
        u = d(i) - v - X;
        if (u < 0.0) ++count;
    }
    return count;
}

}  // namespace orven
