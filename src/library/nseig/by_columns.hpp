// SPDX-License-Identifier: BSD-3-Clause
// The row operations of a step of the complex iterations applied column by
// column, shared by the LR and the unitary steps.
#pragma once

#include "orven/matrix.hpp"
#include "orven/detail/target.hpp"

namespace orven::nseig {

// Operation i acts on rows i-1, i.  Columns first..last of ar + i*ai: column
// j takes operations i0..min(j, en) in order and, when j < en, then makes
// operation j+1 from itself (next), which later columns take.  W columns go
// at a time: the group j..j+W-1 takes operations i0..min(j, en) together
// (down_lanes, the columns in vector lanes), then each column its
// remaining ones alone (down_one) and makes its operation.  Every element
// receives its operations in the order of the row-by-row form.
template <int W, class Lanes, class One, class Next>
ORVEN_INLINE void by_columns(Mat ar, Mat ai, long first, long last, long i0, long en, Lanes down_lanes,
                             One down_one, Next next) {
    double *cr[W], *ci[W];
    long j = first;
    for (; j + W - 1 <= last; j += W) {
        for (int c = 0; c < W; ++c) {
            cr[c] = ar.col(j + c);
            ci[c] = ai.col(j + c);
        }
        const long common = j < en ? j : en;
        down_lanes(cr, ci, i0, common);
        for (int c = 0; c < W; ++c) {
            const long jc = j + c;
            if (jc >= en && j >= en) break;
            down_one(cr[c], ci[c], common + 1, jc < en ? jc : en);
            if (jc < en) next(cr[c], ci[c], jc);
        }
    }
    for (; j <= last; ++j) {
        down_one(ar.col(j), ai.col(j), i0, j < en ? j : en);
        if (j < en) next(ar.col(j), ai.col(j), j);
    }
}

}  // namespace orven::nseig
