// SPDX-License-Identifier: BSD-3-Clause
// L D L' factorization of a symmetric positive-definite envelope matrix.
#include "envelope.hpp"
#include "orven/services.hpp"
#include "orven/sparse.hpp"

namespace orven {

// F01MCF: A = L D L' for the symmetric positive-definite matrix A of order
// N held by rows in its lower envelope; L is unit lower triangular in the
// same envelope, D diagonal.
//   N      order (>= 1).
//   A      the envelope of A by rows, sum of NROW elements.
//   LAL    declared length of A and AL (>= sum of NROW).
//   NROW   NROW(i), 1 <= NROW(i) <= i, the length of row i up to and
//          including the diagonal.  While the routine runs it holds the end
//          offsets of the rows; it holds the lengths again on every return.
//   AL     out: L in the envelope layout, 1.0 stored on its diagonal.
//   D      out: the diagonal of D.
//   IFAIL  failure mode in; out 0 on success or
//     1  N < 1, an NROW(i) outside 1..i (rows tested in order), or LAL below
//        the sum of NROW; nothing else is read;
//     2  a pivot is 0.0 or NaN, or negative with a hard failure mode (units
//        digit of IFAIL 0): the factorization stops at that row;
//     3  a pivot is negative with a soft failure mode: the factorization
//        runs to the end, but A is not positive definite.
void F01MCF(int N, const double* A, int LAL, int* NROW, double* AL, double* D, int& IFAIL) {
    if (!env::valid_envelope(N, NROW, LAL)) {
        IFAIL = P01ABF(IFAIL, 1, "F01MCF", 0, nullptr);
        return;
    }
    const bool hard = IFAIL % 10 == 0;

    // Row lengths to end offsets: row i occupies NROW(i-1) .. NROW(i) - 1
    // (0-based, NROW(0) = 0) until they are turned back below.
    env::to_ends(N, NROW);
    const int code = env::factorize(N, A, NROW, AL, D, hard);
    env::to_lengths(N, NROW);

    IFAIL = P01ABF(IFAIL, code, "F01MCF", 0, nullptr);
}

}  // namespace orven
