// One static scratch area for the fast paths of this family.  The routines
// that use it never run at the same time (the library is single-threaded
// and none of them calls another while it holds the area), and each takes
// the fast path only when what it needs fits; otherwise it runs its plain
// loop.  Pages are committed only when first touched.
#pragma once

namespace orven::orth {

inline constexpr long kScratchDoubles = 1L << 22;  // 32 MB

// The area, or nullptr when N doubles do not fit in it.
double* scratch(long n);

// B := A' for the m by n matrix A (B n by m).
void transpose(long m, long n, const double* A, long lda, double* B, long ldb);

}  // namespace orven::orth
