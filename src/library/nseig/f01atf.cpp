// SPDX-License-Identifier: BSD-3-Clause
// Balancing of a real general matrix (the one-plane form of balance.hpp).
#include "balance.hpp"
#include "orven/nseig.hpp"
#include "orven/detail/nseig.hpp"

namespace orven {

// F01ATZ: exchange step of the balancing.  M is the target index, J the
// source; L and K are the current bounds of the balancing.  SCALE(M) := J,
// then (when J differs from M) columns J and M are swapped in rows 1..L and
// rows J and M in columns K..N.
void F01ATZ(int M, double* A, int IA, double* SCALE, int L, int K, int N, int J) {
    nseig::exchange(nseig::Planes<1>{{Mat(A, IA)}}, M, SCALE, L, K, N, J);
}

// F01ATF: balances the N by N matrix A (leading dimension IA >= N, N >= 0,
// guaranteed by the caller).
//  - Rows whose off-diagonal part in columns 1..l is zero are moved to the
//    bottom, columns whose off-diagonal part in rows k..l is zero to the
//    left; their eigenvalues are then isolated on the diagonal.
//  - Rows and columns KLOW..KHIGH of what remains are scaled by powers of
//    RADIX until their norms are comparable; the factors go to SCALE(KLOW..
//    KHIGH), the exchanges to SCALE outside that range.
// KHIGH = KLOW - 1 when every eigenvalue is isolated.  No failures.
void F01ATF(int N, int RADIX, double* A, int IA, int& KLOW, int& KHIGH, double* SCALE) {
    nseig::balance(nseig::Planes<1>{{Mat(A, IA)}}, N, RADIX, KLOW, KHIGH, SCALE);
}

}  // namespace orven
