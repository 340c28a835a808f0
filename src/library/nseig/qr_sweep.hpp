// SPDX-License-Identifier: BSD-3-Clause
// Steps shared by the double-shift QR sweeps of an upper Hessenberg matrix,
// without vectors (F02APF) and with them (F02AQF).
#pragma once

#include <cmath>

#include "orven/matrix.hpp"

namespace orven::nseig {

// The first row L of the active block ending at row EN: the largest L in
// LO+1..EN whose subdiagonal element a(L, L-1) is negligible beside its two
// diagonal neighbours, |a(L, L-1)| <= EPS*(|a(L-1, L-1)| + |a(L, L)|) (the
// sum taken as NORM/CNT when it is below TINY); LO when there is none.
inline int active_block_start(Mat a, int en, int lo, double EPS, double tiny, double norm, double cnt) {
    int l;
    for (l = en; l >= lo + 1; --l) {
        double s = std::fabs(a(l - 1, l - 1)) + std::fabs(a(l, l));
        if (s < tiny) s = norm / cnt;
        if (std::fabs(a(l, l - 1)) <= EPS * s) break;
    }
    return l;
}

}  // namespace orven::nseig
