// SPDX-License-Identifier: BSD-3-Clause
// Reduction of a complex general matrix to upper Hessenberg form by
// stabilized elementary similarities.
#include <cmath>
#include <utility>

#include "orven/detail/complex_lr.hpp"
#include "orven/complex.hpp"
#include "orven/nseig.hpp"

namespace orven {

// F01AMF: reduces rows and columns KLOW..KHIGH of the N by N complex matrix
// A = AR + i*AI (leading dimensions IAR, IAI >= N, guaranteed by the
// caller) to upper Hessenberg form, by Gaussian elimination with partial
// pivoting applied as a similarity, in the direct form: column j is brought
// up to date by one matrix-vector product (F01AMZ) and one forward
// elimination with the stored multipliers (F01AMY).
//  - Pivots are chosen by |re| + |im|, the first largest winning.
//  - On exit the multiplier that eliminated element (i, j-1) at step j is
//    held in A(i, j-1), i = j+1..KHIGH, its rows put back in the order they
//    had when the column was formed; IROW(j) is the pivot row of step j,
//    j = KLOW+1..KHIGH.
//  - Columns beyond KHIGH are transformed as well.
// Nothing is done unless KLOW + 1 <= KHIGH - 1.  No failures.
void F01AMF(int N, int KLOW, int KHIGH, double* AR, int IAR, double* AI, int IAI, int* IROW) {
    const int K = KLOW;
    const int L = KHIGH;
    if (K + 1 > L - 1) return;
    Mat ar(AR, IAR), ai(AI, IAI);
    auto swap_rows = [&](long r1, long r2, long c0, long c1) {
        for (long c = c0; c <= c1; ++c) {
            std::swap(ar(r1, c), ar(r2, c));
            std::swap(ai(r1, c), ai(r2, c));
        }
    };
    for (int j = K + 1; j <= N; ++j) {
        if (j <= L) {
            // Pivot: the first element of largest |re| + |im| in column
            // j-1, rows j..L.
            Complex x{0.0, 0.0};
            int m = j;
            for (int i = j; i <= L; ++i) {
                if (std::fabs(ar(i, j - 1)) + std::fabs(ai(i, j - 1)) > std::fabs(x.re) + std::fabs(x.im)) {
                    x = Complex{ar(i, j - 1), ai(i, j - 1)};
                    m = i;
                }
            }
            IROW[j - 1] = m;
            if (m != j) {
                swap_rows(m, j, K, N);
                for (long r = 1; r <= L; ++r) {
                    std::swap(ar(r, m), ar(r, j));
                    std::swap(ai(r, m), ai(r, j));
                }
            }
            if ((x.re != 0.0 || x.im != 0.0) && j < L) {
                for (long i = j + 1; i <= L; ++i) {
                    const Complex q = Complex{ar(i, j - 1), ai(i, j - 1)} / x;
                    ar(i, j - 1) = q.re;
                    ai(i, j - 1) = q.im;
                }
                // Column j, rows 1..L += A(1..L, j+1..L) * multipliers.
                F01AMZ(L, L - j, ar.col(j + 1), IAR, ai.col(j + 1), IAI, ar.at(j + 1, j - 1),
                       ai.at(j + 1, j - 1), ar.col(j), ai.col(j));
            }
        }
        F01AMY(K, L, j, AR, IAR, AI, IAI);
    }
    // The multiplier columns back in the row order in which each was formed.
    for (int j = L - 1; j >= K + 1; --j) {
        const int m = IROW[j - 1];
        if (m != j && j - 2 >= K) swap_rows(j, m, K, j - 2);
    }
}

}  // namespace orven
