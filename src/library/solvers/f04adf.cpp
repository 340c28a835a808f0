// SPDX-License-Identifier: BSD-3-Clause
// General complex solver without refinement: F04ADF.
#include <string>

#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/solvers.hpp"
#include "orven/detail/lu.hpp"
#include "refine.hpp"
#include "scaled.hpp"

namespace orven {

// F04ADF: see orven/solvers.hpp.  A matrix whose largest real or imaginary
// part lies outside the safe range of scaling.hpp (2^-500 to 2^500) is
// factorized multiplied by a power of two that brings it into the range,
// and the right-hand sides likewise by their own; the factors are
// multiplied back (solvers::unscale_crout) and the solutions by the ratio
// of the two powers.
void F04ADF(Complex* A, int IA, const Complex* B, int IB, int N, int M, Complex* C, int IC, double* WK,
            int& IFAIL) {
    const int n1 = N > 1 ? N : 1;
    int code = 2;
    std::string rec;
    if (N < 0) {
        rec = solvers::negative("N", N);
    } else if (M < 0) {
        rec = solvers::negative("M", M);
    } else if (IA < n1) {
        rec = solvers::ld_too_small("IA", IA, N);
    } else if (IB < n1) {
        rec = solvers::ld_too_small("IB", IB, N);
    } else if (IC < n1) {
        rec = solvers::ld_too_small("IC", IC, N);
    } else {
        using namespace scaling;
        code = 0;
        const CZMat b(B, IB);
        const ZMat c(C, IC);
        const int ea = exponent(norm(Part::All, N, N, A, IA));
        const int eb = exponent(norm(Part::All, N, M, B, IB));
        for (int j = 1; j <= M; ++j)
            for (int i = 1; i <= N; ++i) c(i, j) = b(i, j);
        scale(ea, Part::All, N, N, A, IA);
        scale(eb, Part::All, N, M, C, IC);
        int info = 0;
        F07ARG(N, N, A, IA, WK, info);
        if (info != 0) {
            code = 1;
            rec = solvers::record(" ** Matrix A is approximately singular.");
            if (eb != 0)
                for (int j = 1; j <= M; ++j)
                    for (int i = 1; i <= N; ++i) c(i, j) = b(i, j);
        } else {
            F07ASG('N', N, M, A, IA, WK, C, IC, info);
            scale(ea - eb, Part::All, N, M, C, IC);
        }
        if (N >= 1) solvers::unscale_crout(ea, N, A, IA, info, WK);
    }
    IFAIL = P01ABF(IFAIL, code, "F04ADF", code != 0 ? 1 : 0, &rec);
}

}  // namespace orven
