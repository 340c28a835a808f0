// SPDX-License-Identifier: BSD-3-Clause
// Reduction to upper Hessenberg form by stabilized elementary similarities.
#include <cmath>

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/nseig.hpp"

namespace orven {

// F01AKF: reduces rows and columns KLOW..KHIGH of the N by N matrix A
// (leading dimension IA >= N, guaranteed by the caller) to upper Hessenberg
// form, by Gaussian elimination with partial pivoting applied as a
// similarity, in the direct form: column j is brought up to date by one
// matrix-vector product, one unit lower triangular solve with the stored
// multipliers and one further matrix-vector product.
//  - On exit the multiplier that eliminated element (i, j-1) at step j is
//    held in A(i, j-1), i = j+1..KHIGH, and IROW(j) is the pivot row of step
//    j, j = KLOW+1..KHIGH (j itself when rows were not interchanged).
//  - Columns beyond KHIGH are transformed as well.
// Nothing is done unless KLOW + 1 <= KHIGH.  No failures.
void F01AKF(int N, int KLOW, int KHIGH, double* A, int IA, int* IROW) {
    const int K = KLOW;
    const int L = KHIGH;
    if (K + 1 > L) return;
    Mat a(A, IA);
    for (int j = K + 1; j <= N; ++j) {
        if (j <= L) {
            // Pivot: the first element of largest magnitude in column j-1,
            // rows j..L.
            double x = 0.0;
            int m = j;
            for (int i = j; i <= L; ++i) {
                if (std::fabs(a(i, j - 1)) > std::fabs(x)) {
                    x = a(i, j - 1);
                    m = i;
                }
            }
            IROW[j - 1] = m;
            if (m != j) {
                for (long c = K; c <= N; ++c) {
                    const double t = a(m, c);
                    a(m, c) = a(j, c);
                    a(j, c) = t;
                }
                for (long r = 1; r <= L; ++r) {
                    const double t = a(r, m);
                    a(r, m) = a(r, j);
                    a(r, j) = t;
                }
            }
            if (x != 0.0 && j < L) {
                for (int i = j + 1; i <= L; ++i) a(i, j - 1) /= x;
                // Column j, rows 1..L += A(1..L, j+1..L) * multipliers.
                F06PAF('N', L, L - j, 1.0, a.at(1, j + 1), IA, a.at(j + 1, j - 1), 1, 1.0, a.at(1, j), 1);
            }
        }
        // Rows K+1..j of column j: solve with the unit lower triangular
        // matrix of the multipliers, T(r, c) = A(K+r, K+c-1).
        F06PJF('L', 'N', 'U', j - K, a.at(K + 1, K), IA, a.at(K + 1, j), 1);
        if (j < L) {
            F06PAF('N', L - j, j - K, -1.0, a.at(j + 1, K), IA, a.at(K + 1, j), 1, 1.0, a.at(j + 1, j), 1);
        }
    }
}

}  // namespace orven
