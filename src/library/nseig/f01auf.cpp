// SPDX-License-Identifier: BSD-3-Clause
// Undoing the balancing on the rows of a matrix (the one-plane form of
// balance.hpp).
#include "balance.hpp"
#include "orven/nseig.hpp"

namespace orven {

// F01AUF: applies the inverse of the balancing recorded by F01ATF in SCALE
// (with its KLOW, KHIGH) to the rows of the N by M matrix V (leading
// dimension IV >= N, guaranteed by the caller): rows KLOW..KHIGH are
// multiplied by their scale factors, then the exchanges are undone in the
// opposite order to the one in which they were made (i = KLOW-1 down to 1,
// then i = KHIGH+1 up to N).  No failures.
void F01AUF(int N, int KLOW, int KHIGH, int M, const double* SCALE, double* V, int IV) {
    nseig::unbalance(nseig::Planes<1>{{Mat(V, IV)}}, N, KLOW, KHIGH, M, SCALE);
}

}  // namespace orven
