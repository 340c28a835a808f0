// SPDX-License-Identifier: BSD-3-Clause
// Complex square root, modulus and division on separate real and imaginary
// parts.
#include <cmath>

#include "orven/complex.hpp"

namespace orven {

// A02ABF: modulus of XR + i XI.  The larger part a is factored out,
// a * sqrt(1 + (b/a)^2), so that no square overflows or underflows.
double A02ABF(double XR, double XI) {
    double a = std::fabs(XR);
    double b = std::fabs(XI);
    if (b > a) {
        const double t = a;
        a = b;
        b = t;
    }
    if (b == 0.0) return a;
    const double r = b / a;
    return a * std::sqrt(1.0 + r * r);
}

// A02ACF: ZR + i ZI = (XR + i XI) / (YR + i YI), Smith's division (the
// complex division of complex.hpp).
void A02ACF(double XR, double XI, double YR, double YI, double& ZR, double& ZI) {
    const Complex z = Complex{XR, XI} / Complex{YR, YI};
    ZR = z.re;
    ZI = z.im;
}

// A02AAF: YR + i YI = principal square root of XR + i XI (YR >= 0).
// y = sqrt((|x| + |XR|) / 2) is formed with halved arguments for large XR
// (no overflow) and with a final factor sqrt(0.5) for small XR (no loss of
// accuracy); the other part is XI / (2y).
void A02AAF(double XR, double XI, double& YR, double& YI) {
    const double a = std::fabs(XR);
    double y;
    if (a > 1.0) {
        y = std::sqrt(A02ABF(a / 2.0, XI / 2.0) + a / 2.0);
    } else {
        y = std::sqrt(A02ABF(a, XI) + a) * std::sqrt(0.5);
    }
    const double t = (XI != 0.0) ? XI / (2.0 * y) : XI;
    if (XR >= 0.0) {
        YR = y;
        YI = t;
    } else if (t >= 0.0) {
        YR = t;
        YI = y;
    } else {
        YR = -t;
        YI = -y;
    }
}

}  // namespace orven
