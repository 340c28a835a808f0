// SPDX-License-Identifier: BSD-3-Clause
// The plane and three-element reflections of the QZ stages.
//
// A reflection is built from (a1, a2) or (a1, a2, a3) as the stages write
// it: s = |a1| + |a2| (+ |a3|), gi = ai / s, r = the root of the sum of the
// squares of the gi, negated when g1 < 0, h1 = -(g1 + r) / r,
// hi = -gi / r (i > 1), and the ratios g2 = h2 / h1, g3 = h3 / h1.  It maps
// a pair or triple (x, y, z) of elements as t = x + g2*y (+ g3*z),
// x += t*h1, y += t*h2 (z += t*h3).  The caller makes sure that s > 0.
#pragma once

#include <cmath>

namespace orven::qz {

struct Reflection2 {
    double g, h1, h2;
    void apply(double& x, double& y) const {
        const double t = x + g * y;
        x = x + t * h1;
        y = y + t * h2;
    }
};

struct Reflection3 {
    double g2, g3, h1, h2, h3;
    void apply(double& x, double& y, double& z) const {
        const double t = x + g2 * y + g3 * z;
        x = x + t * h1;
        y = y + t * h2;
        z = z + t * h3;
    }
};

inline Reflection2 reflection(double a1, double a2, double s) {
    const double u1 = a1 / s, u2 = a2 / s;
    double r = std::sqrt(u1 * u1 + u2 * u2);
    if (u1 < 0.0) r = -r;
    const double h1 = -(u1 + r) / r, h2 = -u2 / r;
    return {h2 / h1, h1, h2};
}

inline Reflection2 reflection(double a1, double a2) {
    return reflection(a1, a2, std::fabs(a1) + std::fabs(a2));
}

inline Reflection3 reflection(double a1, double a2, double a3, double s) {
    const double u1 = a1 / s, u2 = a2 / s, u3 = a3 / s;
    double r = std::sqrt(u1 * u1 + u2 * u2 + u3 * u3);
    if (u1 < 0.0) r = -r;
    const double h1 = -(u1 + r) / r, h2 = -u2 / r, h3 = -u3 / r;
    return {h2 / h1, h3 / h1, h1, h2, h3};
}

}  // namespace orven::qz
