// General complex solver without refinement: F04ADF.
#include <string>

#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/solvers.hpp"
#include "refine.hpp"

namespace orven {

// F04ADF: see orven/solvers.hpp.
void F04ADF(Complex* A, int IA, const Complex* B, int IB, int N, int M, Complex* C, int IC,
            double* WK, int& IFAIL) {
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
        code = 0;
        const CZMat b(B, IB);
        const ZMat c(C, IC);
        for (int j = 1; j <= M; ++j)
            for (int i = 1; i <= N; ++i) c(i, j) = b(i, j);
        int info = 0;
        F07ARG(N, N, A, IA, WK, info);
        if (info != 0) {
            code = 1;
            rec = solvers::record(" ** Matrix A is approximately singular.");
        } else {
            F07ASG('N', N, M, A, IA, WK, C, IC, info);
        }
    }
    IFAIL = P01ABF(IFAIL, code, "F04ADF", code != 0 ? 1 : 0, &rec);
}

}  // namespace orven
