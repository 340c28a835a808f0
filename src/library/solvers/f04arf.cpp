// SPDX-License-Identifier: BSD-3-Clause
// General real solver without refinement: F04ARF.
#include <string>

#include "orven/lu.hpp"
#include "orven/services.hpp"
#include "orven/solvers.hpp"
#include "orven/detail/lu.hpp"
#include "refine.hpp"
#include "scaled.hpp"

namespace orven {

// F04ARF: see orven/solvers.hpp.  A matrix whose largest element lies
// outside the safe range of scaling.hpp (2^-500 to 2^500), where the
// squared row norms of the scaled pivoting would overflow or underflow, is
// factorized multiplied by a power of two that brings it into the range,
// and the right-hand side likewise by its own; the factors are multiplied
// back (solvers::unscale_crout) and the solution by the ratio of the two
// powers.
void F04ARF(double* A, int IA, const double* B, int N, double* C, double* WK, int& IFAIL) {
    int code = 0;
    std::string rec;
    if (N < 0) {
        code = 2;
        rec = solvers::n_negative(N);
    } else if (IA < (N > 1 ? N : 1)) {
        code = 2;
        rec = solvers::ld_too_small("IA", IA, N);
    } else if (N >= 1) {
        using namespace scaling;
        const int ea = exponent(norm(Part::All, N, N, A, IA));
        const int eb = exponent(norm(N, B));
        const bool scaled = ea != 0 || eb != 0;
        for (int i = 0; i < N; ++i) C[i] = B[i];
        scale(ea, Part::All, N, N, A, IA);
        scale(eb, N, C);
        int info = 0;
        F07ADG(N, N, A, IA, WK, info);
        if (info != 0) {
            code = 1;
            rec = solvers::record(" ** Matrix A is approximately singular.");
            if (scaled)
                for (int i = 0; i < N; ++i) C[i] = B[i];
        } else {
            F07AEG('N', N, 1, A, IA, WK, C, N, info);
            scale(ea - eb, N, C);
        }
        solvers::unscale_crout(ea, N, A, IA, info, WK);
    }
    IFAIL = P01ABF(IFAIL, code, "F04ARF", code != 0 ? 1 : 0, &rec);
}

}  // namespace orven
