// General real solver without refinement: F04ARF.
#include <string>

#include "orven/lu.hpp"
#include "orven/services.hpp"
#include "orven/solvers.hpp"
#include "refine.hpp"

namespace orven {

// F04ARF: see orven/solvers.hpp.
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
        for (int i = 0; i < N; ++i) C[i] = B[i];
        int info = 0;
        F07ADG(N, N, A, IA, WK, info);
        if (info != 0) {
            code = 1;
            rec = solvers::record(" ** Matrix A is approximately singular.");
        } else {
            F07AEG('N', N, 1, A, IA, WK, C, N, info);
        }
    }
    IFAIL = P01ABF(IFAIL, code, "F04ARF", code != 0 ? 1 : 0, &rec);
}

}  // namespace orven
