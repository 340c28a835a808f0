// SPDX-License-Identifier: BSD-3-Clause
// The library's one way of running work on several threads.
//
// parallel_parts(PARTS, body) runs body(p) for p = 0 .. PARTS-1, the parts
// claimed one at a time by the calling thread and by whichever threads of
// the library's pool are free, and returns when all have finished.  A part must write only elements
// no other part reads or writes; each element is then computed exactly as
// on one thread, and the bits do not depend on how many threads ran.
//
// Inside a part, parallel_parts runs its parts one after another on the
// calling thread: nested work never multiplies the threads.  An exception
// thrown by a part (std::bad_alloc from scratch memory) is carried back to
// the caller after every part has ended.
//
// Internal to the library: nothing here is part of its API.
#pragma once

#include <utility>

#include "orven/threads.hpp"

namespace orven::detail {

// Runs fn(ctx, p) for p in [0, parts) as above.
void run_parts(int parts, void (*fn)(void* ctx, int part), void* ctx);

// Whether the calling thread runs a part of a parallel_parts call.
bool in_parallel_part();

// The number of parts worth making for WORK units of work when no part
// should get less than MIN_PART_WORK: between 1 and the thread count (1
// inside a part).
int parts_for(double work, double min_part_work);

// Test hook: while set, parts_for ignores MIN_PART_WORK and makes as many
// parts as there are threads, so that small problems take the split paths
// (which must give the bits of one part).  Off by default.
void force_fine_parts(bool fine);

template <class Body>
void parallel_parts(int parts, Body&& body) {
    if (parts <= 1) {
        body(0);
        return;
    }
    run_parts(
        parts, [](void* ctx, int part) { (*static_cast<Body*>(ctx))(part); },
        const_cast<void*>(static_cast<const void*>(&body)));
}

// Part P's share [first, last) of [0, N) cut into PARTS contiguous ranges
// whose boundaries are multiples of GRAIN (the last range takes the rest).
inline std::pair<long, long> part_range(long N, int parts, int p, long grain = 1) {
    const long units = (N + grain - 1) / grain;
    const long first = units * p / parts * grain;
    const long last = p + 1 == parts ? N : units * (p + 1) / parts * grain;
    return {first < N ? first : N, last < N ? last : N};
}

}  // namespace orven::detail
