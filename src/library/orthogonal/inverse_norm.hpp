// SPDX-License-Identifier: BSD-3-Clause
// Fast path of F04JGR, the Frobenius norm of the inverse of an upper
// triangular R: the solves R x = e_j for a block of columns j at once.
#pragma once

namespace orven::orth {

// Sets RESULT to what F04JGR returns and true, or returns false when the
// fast path is not taken (no vector unit, underflows that flush, a matrix
// too large for the scratch area).
bool inverse_norm_blocks(int N, const double* R, int NRR, double& RESULT);

}  // namespace orven::orth
