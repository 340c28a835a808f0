// SPDX-License-Identifier: BSD-3-Clause
// One scratch area per thread for the fast paths of this family.  The
// routines that use it never hold it at the same time on one thread (none
// of them calls another while it holds the area), and each takes the fast
// path only when what it needs fits; otherwise it runs its plain loop.  A
// thread's area is taken from the heap at its first request, whole, and
// kept until the thread ends: it never moves.  Pages are committed only
// when first touched.
#pragma once

namespace orven::orth {

inline constexpr long kScratchDoubles = 1L << 22;  // 32 MB

// The calling thread's area, or nullptr when N doubles do not fit in it.
double* scratch(long n);

// B := A' for the m by n matrix A (B n by m), real or complex (no
// conjugation).  In square tiles, so that both matrices are walked through
// the cache.
template <class T>
void transpose(long m, long n, const T* A, long lda, T* B, long ldb) {
    constexpr long t = 32;
    for (long j0 = 0; j0 < n; j0 += t)
        for (long i0 = 0; i0 < m; i0 += t)
            for (long j = j0; j < j0 + t && j < n; ++j)
                for (long i = i0; i < i0 + t && i < m; ++i) B[j + i * ldb] = A[i + j * lda];
}

}  // namespace orven::orth
