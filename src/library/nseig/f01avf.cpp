// SPDX-License-Identifier: BSD-3-Clause
// Balancing of a complex general matrix and its undoing (the two-plane
// forms of balance.hpp).
#include "balance.hpp"
#include "orven/nseig.hpp"
#include "orven/detail/nseig.hpp"

namespace orven {

// F01AVZ: exchange step of F01AVF, as F01ATZ on both AR and AI.
void F01AVZ(int M, double* AR, int IAR, double* AI, int IAI, double* SCALE, int L, int K, int N, int J) {
    nseig::exchange(nseig::Planes<2>{{Mat(AR, IAR), Mat(AI, IAI)}}, M, SCALE, L, K, N, J);
}

// F01AVF: balances the N by N complex matrix AR + i*AI (leading dimensions
// IAR, IAI >= N guaranteed by the caller) as F01ATF does a real one: the
// sums of the isolation tests and of the row and column norms take the
// modulus of each element (A02ABF); exchanges and scalings act on both
// arrays.  KLOW, KHIGH and SCALE as for F01ATF.  No failures.
void F01AVF(int N, int RADIX, double* AR, int IAR, double* AI, int IAI, int& KLOW, int& KHIGH,
            double* SCALE) {
    nseig::balance(nseig::Planes<2>{{Mat(AR, IAR), Mat(AI, IAI)}}, N, RADIX, KLOW, KHIGH, SCALE);
}

// F01AWF: the balancing of F01AVF undone on the rows of the N by M matrix
// VR + i*VI, as F01AUF on both arrays.  No failures.
void F01AWF(int N, int KLOW, int KHIGH, int M, const double* SCALE, double* VR, int IVR, double* VI,
            int IVI) {
    nseig::unbalance(nseig::Planes<2>{{Mat(VR, IVR), Mat(VI, IVI)}}, N, KLOW, KHIGH, M, SCALE);
}

}  // namespace orven
