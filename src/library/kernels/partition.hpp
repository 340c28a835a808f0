// SPDX-License-Identifier: BSD-3-Clause
// How the kernels share one result between threads.
//
// A kernel cuts the lines of its result (columns of C, rows of B, columns
// of a matrix a batch of updates runs down) into contiguous ranges, one to
// a part of detail::parallel_parts, and runs its single-threaded working
// loop on each range as on a smaller matrix.  Every element then receives
// exactly the operations of the single-threaded call, in the same order:
// the bits do not depend on the number of parts.  A part takes its scratch
// from its own thread's arena (the working loops open their own frames).
#pragma once

#include "orven/detail/parallel.hpp"

namespace orven::kern {

// The factor on every threshold of thresholds.hpp (kern::set_part_work_scale).
double part_work_scale();

// The number of parts worth making for WORK units when no part should get
// less than MIN_PART_WORK, and no more than the groups of GRAIN lines that
// N lines make.  1 below the threshold (no thread started), inside a part
// and for fewer than two groups of lines.
inline int parts_of(double work, double min_part_work, long N, long grain) {
    const long groups = (N + grain - 1) / grain;
    const double least = min_part_work * part_work_scale();
    // (Tested first: a small call reads no thread count.)
    if (groups < 2 || !(work >= 2 * least)) return 1;
    const int parts = detail::parts_for(work, least);
    return groups < parts ? static_cast<int>(groups) : parts;
}

// Runs body(first, last) on each part's share [first, last) of the lines
// [0, N), cut at multiples of GRAIN; a part with no lines does nothing.
template <class Body>
void for_each_part(int parts, long N, long grain, Body&& body) {
    detail::parallel_parts(parts, [&](int p) {
        const auto range = detail::part_range(N, parts, p, grain);
        if (range.first < range.second) body(range.first, range.second);
    });
}

}  // namespace orven::kern
