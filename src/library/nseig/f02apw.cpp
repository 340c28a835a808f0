// SPDX-License-Identifier: BSD-3-Clause
// Eigenvalues of a converged 2 by 2 block whose discriminant overflows.
#include "orven/detail/f02apw.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "orven/complex.hpp"
#include "orven/matrix.hpp"

namespace orven {

bool F02APW(double X, double P, double B, double C, double W, bool REALZERO, double* EVALR, double* EVALI,
            int NA, double& CP, double& CQ) {
    Vec evalr(EVALR), evali(EVALI);
    // s = 2^k with |p|/s < 2 and |B*C|/s^2 < 8.
    int k = (P != 0.0) ? std::ilogb(P) : INT_MIN;
    if (B != 0.0 && C != 0.0) k = std::max(k, (std::ilogb(B) + std::ilogb(C)) >> 1);
    if (k == INT_MIN) k = 0;
    const double ps = std::ldexp(P, -k);
    const double cs = std::ldexp(C, -k);
    const double ws = std::ldexp(B, -k) * cs;
    const double qs = ps * ps + ws;
    const double zs = std::sqrt(std::fabs(qs));
    if (!(REALZERO ? qs >= 0.0 : qs > 0.0)) {
        const double xp = X + P;
        const double zz = std::ldexp(zs, k);
        evalr(NA) = xp;
        evalr(NA + 1) = xp;
        evali(NA) = zz;
        evali(NA + 1) = -zz;
        return false;
    }
    // zz in units of s; it is not 0, since p or B*C is large.
    const double zt = (ps >= 0.0) ? ps + zs : ps - zs;
    const double zz = std::ldexp(zt, k);
    // x + zz may be in range when zz is not (x and p of opposite signs near
    // the overflow threshold): add in units of s.
    evalr(NA) = std::ldexp(std::ldexp(X, -k) + zt, k);
    // w/zz is in range (|w/zz| <= max(sqrt(w), |p|)); formed as written
    // whenever w and zz are.
    const double wz = (std::isfinite(W) && std::isfinite(zz)) ? W / zz : std::ldexp(ws / zt, k);
    evalr(NA + 1) = X - wz;
    evali(NA) = 0.0;
    evali(NA + 1) = 0.0;
    const double r = A02ABF(cs, zt);
    CP = cs / r;
    CQ = zt / r;
    return true;
}

}  // namespace orven
