// SPDX-License-Identifier: BSD-3-Clause
// Force-included in the libFuzzer build only (clang): GCC's two-vector
// __builtin_shuffle with a mask held in a vector, which clang lacks, as an
// element-by-element selection.  Shuffles move values without rounding, so
// the results are those of the GCC build.
#pragma once

template <class V, class M>
inline V orven_fuzz_shuffle(V a, V b, M mask) {
    constexpr int W = static_cast<int>(sizeof(V) / sizeof(a[0]));
    V r;
    for (int i = 0; i < W; ++i) {
        const int k = static_cast<int>(mask[i]) & (2 * W - 1);
        r[i] = k < W ? a[k] : b[k - W];
    }
    return r;
}
#define __builtin_shuffle orven_fuzz_shuffle
