// SPDX-License-Identifier: BSD-3-Clause
// The converged 2 by 2 block of the double-shift QR iteration when its
// discriminant overflows; shared by F02APF and F02AQF.
#pragma once

namespace orven {

// F02APW: the two eigenvalues of a converged 2 by 2 block
//     [ y  B ]
//     [ C  x ]
// for the case where q = p*p + w, p = P = (y - x)/2, w = W = B*C, is not
// finite although P, B and C are.  q is formed as s*s*((p/s)^2 +
// (B/s)*(C/s)) with s a power of two near the larger of |p| and
// sqrt(|B*C|), so every term stays in range and the real/complex decision
// is the one the exact q gives.  X is x + t (the shifted lower diagonal
// element).  A real pair is q > 0, or q >= 0 when REALZERO is set.
//  - Real pair (returns true): with zz = p + sqrt(q) for p >= 0 and
//    p - sqrt(q) for p < 0, EVALR(NA) = X + zz, EVALR(NA+1) = X - w/zz,
//    EVALI = 0 at both; (CP, CQ) = (C, zz) / |C + i zz|, the rotation that
//    splits the pair.
//  - Complex pair (returns false): EVALR = X + p at both, EVALI(NA) =
//    sqrt(|q|), EVALI(NA+1) = -sqrt(|q|); CP and CQ are not set.
// A value of the formula that is itself in range comes out as the formula
// rounds it, the scaling by s being exact while the scaled values stay
// above the underflow threshold.
bool F02APW(double X, double P, double B, double C, double W, bool REALZERO, double* EVALR, double* EVALI,
            int NA, double& CP, double& CQ);

}  // namespace orven
