#include "scratch.hpp"

namespace orven::orth {

namespace {
alignas(64) double g_scratch[kScratchDoubles];
}

double* scratch(long n) { return n >= 0 && n <= kScratchDoubles ? g_scratch : nullptr; }

// In square tiles, so that both matrices are walked through the cache.
void transpose(long m, long n, const double* A, long lda, double* B, long ldb) {
    constexpr long T = 32;
    for (long j0 = 0; j0 < n; j0 += T)
        for (long i0 = 0; i0 < m; i0 += T)
            for (long j = j0; j < j0 + T && j < n; ++j)
                for (long i = i0; i < i0 + T && i < m; ++i) B[j + i * ldb] = A[i + j * lda];
}

}  // namespace orven::orth
