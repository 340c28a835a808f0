// SPDX-License-Identifier: BSD-3-Clause
// The dense solvers on data outside the safe range of scaling.hpp: the
// Crout factors of a matrix that was factorized multiplied by a power of
// two, brought back to the matrix's own scale.
#pragma once

#include "orven/matrix.hpp"
#include "orven/detail/scaling.hpp"

namespace orven::solvers {

// A (N by N, leading dimension LDA) holds what the Crout factorization
// (F07ADG, F07ARG) left of the matrix multiplied by 2^e, with INFO and the
// pivot record RPIV it returned; multiplies by 2^-e every element that
// scales with the matrix.  After success that is L, on and below the
// diagonal (U has a unit diagonal and does not scale).  After a zero row
// (INFO = i with RPIV(i) still the row's squared norm, not a pivot row)
// the matrix was not touched: all of it.  After a failed pivot at step
// j = INFO: everything but the rows of U already formed (rows 1..j-1 right
// of the diagonal).
template <class T>
void unscale_crout(int e, int N, T* A, int LDA, int INFO, const double* RPIV) {
    using namespace scaling;
    if (e == 0) return;
    if (INFO == 0) {
        scale(-e, Part::Lower, N, N, A, LDA);
    } else if (!(RPIV[INFO - 1] > 0.0)) {
        scale(-e, Part::All, N, N, A, LDA);
    } else {
        MatView<T> a(A, LDA);
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= N; ++i)
                if (!(i < j && i < INFO)) a(i, j) = times_pow2(a(i, j), -e);
    }
}

}  // namespace orven::solvers
