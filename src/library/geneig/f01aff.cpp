// SPDX-License-Identifier: BSD-3-Clause
#include "orven/geneig.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/parallel.hpp"

namespace orven {

// F01AFF: the back-transformation of F01AEF.  Columns M1..M2 of Z are
// replaced by L^-T times themselves, L being the Cholesky factor that
// F01AEF left in the strictly lower triangle of B and in DL.
//   N      order.
//   M1, M2 first and last column of Z to transform.
//   B(IB, N), DL  as F01AEF left them; the diagonal of B and DL are
//          exchanged during the call and restored before it returns.
//   Z(IZ, N) in: eigenvectors of C.  out: columns M1..M2 transformed.
// No error codes and no argument checks.
// Each column is solved on its own: a large set of columns is shared among
// threads, each column solved exactly as on one thread.
void F01AFF(int N, int M1, int M2, double* B, int IB, double* DL, double* Z, int IZ) {
    F06EGF(N, DL, 1, B, IB + 1);
    Mat z(Z, IZ);
    const long ncol = long(M2) - M1 + 1;
    if (ncol > 0) {
        // A part should have at least this many multiply-adds of the solves.
        constexpr double kMinPartWork = 1 << 18;
        const int parts = detail::parts_for(0.5 * double(N) * double(N) * double(ncol), kMinPartWork);
        detail::parallel_parts(parts, [&](int p) {
            const auto [lo, hi] = detail::part_range(ncol, parts, p);
            for (long j = M1 + lo; j < M1 + hi; ++j) F06PJF('L', 'T', 'N', N, B, IB, z.col(j), 1);
        });
    }
    F06EGF(N, DL, 1, B, IB + 1);
}

}  // namespace orven
