// SPDX-License-Identifier: BSD-3-Clause
// The Chebyshev sweep of the simultaneous iteration, on one column.
#pragma once

#include "orven/kernels.hpp"

namespace orven::simiter {

// Replaces u by y(nstep) of the three-term recurrence
//   y(0) = u, y(1) = c1 A y(0), y(k+1) = c A y(k) - y(k-1),
// a Chebyshev polynomial of degree nstep (even, >= 2) in A, scaled so that
// the unwanted part of the spectrum stays bounded.  apply(z, w) sets
// w := A z; s1 and s2 are scratch vectors of length n.
//
// The first two steps are v = c1 A u, u = -(u - c A v).  Each later pair
// of steps v = v - c A u, u = -(u + c A v) leaves -y(k+1) in v; the sign
// of v is turned back before the next pair, so the column follows the
// recurrence to its full degree (without that, a second pair would no
// longer produce y(6)).
template <class Apply>
void chebyshev_sweep(int n, double* u, double* s1, double* s2, double c, double c1, int nstep, Apply apply) {
    apply(u, s1);
    F06FDF(n, c1, s1, 1, s2, 1);
    apply(s2, s1);
    F06ECF(n, -c, s1, 1, u, 1);
    F06FGF(n, u, 1);
    for (int d = 1; d <= (nstep - 2) / 2; ++d) {
        if (d > 1) F06FGF(n, s2, 1);
        apply(u, s1);
        F06ECF(n, -c, s1, 1, s2, 1);
        apply(s2, s1);
        F06ECF(n, c, s1, 1, u, 1);
        F06FGF(n, u, 1);
    }
}

}  // namespace orven::simiter
