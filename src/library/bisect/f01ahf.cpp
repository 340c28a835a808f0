// SPDX-License-Identifier: BSD-3-Clause
#include "orven/bisect.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/parallel.hpp"

namespace orven {

// F01AHF: back-transformation of eigenvectors of the tridiagonal matrix of
// F01AGF to eigenvectors of the original symmetric matrix.
//   N      order.
//   M1, M2 first and last column of Z to transform.
//   A(IA, N)  as F01AGF left it: row i, columns 1..i-1, the Householder
//          vector of step i times the step's scale.
//   EC     the off-diagonal E of the reduction (EC(i) = 0 for a skipped
//          step).
//   Z(IZ, N) in: eigenvectors of the tridiagonal matrix.  out: columns
//          M1..M2 transformed.
// For i = 2..N with EC(i) nonzero, h = A(i, i-1) * EC(i), and every column
// z of Z receives z(1..i-1) += (A(i, 1..i-1) z(1..i-1) / h) A(i, 1..i-1)'.
// No error codes and no argument checks.
void F01AHF(int N, int M1, int M2, const double* A, int IA, const double* EC, double* Z, int IZ) {
    CMat a(A, IA);
    CVec ec(EC);
    Mat z(Z, IZ);
    // Columns j0..j1 through every step, step after step.
    auto columns = [&](long j0, long j1) {
        for (long i = 2; i <= N; ++i) {
            if (ec(i) == 0.0) continue;
            const long l = i - 1;
            const double h = a(i, l) * ec(i);
            for (long j = j0; j <= j1; ++j) {
                double s = 0.0;
                for (long k = 1; k <= l; ++k) s = s + a(i, k) * z(k, j);
                s = s / h;
                for (long k = 1; k <= l; ++k) z(k, j) = z(k, j) + s * a(i, k);
            }
        }
    };
    // Each column receives its own steps: many columns are shared among
    // threads, every column transformed exactly as on one thread.
    const long ncol = long(M2) - M1 + 1;
    if (ncol <= 0) return;
    constexpr double kMinPartWork = 1 << 18;  // multiply-adds
    const int parts = detail::parts_for(double(N) * double(N) * double(ncol), kMinPartWork);
    detail::parallel_parts(parts, [&](int p) {
        const auto [lo, hi] = detail::part_range(ncol, parts, p);
        if (lo < hi) columns(M1 + lo, M1 + hi - 1);
    });
}

}  // namespace orven
