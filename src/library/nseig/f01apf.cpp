// SPDX-License-Identifier: BSD-3-Clause
// The transformation matrix of the elimination Hessenberg reduction.
#include "orven/matrix.hpp"
#include "orven/nseig.hpp"

namespace orven {

// F01APF: V := the N by N matrix of the similarity transformation that
// F01AKF applied, formed from the multipliers it left below the
// subdiagonal of A and the pivot rows in IROW (K = KLOW, L = KHIGH).
// Starting from the identity, for i = L down to K+1, row i receives the
// multipliers A(i, c-1), c = K+1..i-1, and rows i and IROW(i) are swapped
// in columns K+1..L.  Leading dimensions IA, IV >= N are guaranteed by the
// caller.  No failures.
void F01APF(int N, int KLOW, int KHIGH, const int* IROW, const double* A, int IA, double* V, int IV) {
    CMat a(A, IA);
    Mat v(V, IV);
    const int K = KLOW;
    const int L = KHIGH;
    for (long j = 1; j <= N; ++j) {
        for (long i = 1; i <= N; ++i) v(i, j) = 0.0;
        v(j, j) = 1.0;
    }
    for (int i = L; i >= K + 1; --i) {
        for (long c = K + 1; c <= i - 1; ++c) v(i, c) = a(i, c - 1);
        const int p = IROW[i - 1];
        // Pivot rows lie in i..L; anything else is not a record of F01AKF
        // and is ignored rather than followed outside the matrix.
        if (p != i && p >= 1 && p <= N) {
            for (long c = K + 1; c <= L; ++c) {
                const double t = v(i, c);
                v(i, c) = v(p, c);
                v(p, c) = t;
            }
        }
    }
}

}  // namespace orven
