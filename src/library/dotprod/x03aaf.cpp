// SPDX-License-Identifier: BSD-3-Clause
// Accurate inner product: X03AAF and its double-length kernel X03AAY.
#include "orven/dotprod.hpp"

#include "orven/detail/dd_ops.hpp"
#include "orven/services.hpp"
#include "orven/detail/dotprod.hpp"

namespace orven {

// X03AAY: (DHI, DLO) := (CHI + CLO) + sum a(i)*b(i) in double-length
// arithmetic: the start is normalised, each product is split into its
// rounded value and its exact error, both are added with error-free sums,
// and the pair is renormalised after every term.  Nothing is checked.  A
// factor so large that splitting it would overflow is split after scaling
// by a power of two (the plain split would turn the result into NaN).
void X03AAY(const double* A, int /*LENA*/, const double* B, int /*LENB*/, int N, int INCA, int INCB,
            double CHI, double CLO, double& DHI, double& DLO) {
    double S, s;
    dd::start(CHI, CLO, S, s);
    dd::accumulate(S, s, A, INCA, B, INCB, N);
    dd::finish(S, s, DHI, DLO);
}

// X03AAF: see orven/dotprod.hpp.  The lengths are compared in 64 bits.
void X03AAF(const double* A, int LENA, const double* B, int LENB, int N, int INCA, int INCB, double CHI,
            double CLO, double& DHI, double& DLO, int EXTRA, int& IFAIL) {
    int code = 0;
    if (INCA <= 0 || INCB <= 0) code = 1;
    if (LENA < long(INCA) * (long(N) - 1) + 1 || LENB < long(INCB) * (long(N) - 1) + 1) code = 2;
    if (code != 0) {
        IFAIL = P01ABF(IFAIL, code, "X03AAF", 0, nullptr);
        return;
    }
    IFAIL = 0;
    if (EXTRA != 0) {
        X03AAY(A, LENA, B, LENB, N, INCA, INCB, CHI, CLO, DHI, DLO);
        return;
    }
    double s = CHI;
    for (long i = 0; i < N; ++i) s = A[i * INCA] * B[i * INCB] + s;
    DHI = s;
    DLO = 0.0;
}

}  // namespace orven
