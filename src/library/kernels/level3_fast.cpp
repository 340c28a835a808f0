// Working loops of the real Level-3 kernels.
#include "level3_fast.hpp"

#include "level3_generic.hpp"

namespace orven::kern {

void gemm(bool ta, bool tb, int M, int N, int K, double ALPHA, const double* A, int LDA,
          const double* B, int LDB, double BETA, double* C, int LDC) {
    gemm_generic<RealField>(ta ? 'T' : 'N', tb ? 'T' : 'N', M, N, K, ALPHA, A, LDA, B, LDB, BETA, C,
                            LDC);
}

void trsm(bool left, bool upper, char t, bool nounit, int M, int N, double ALPHA, const double* A,
          int LDA, double* B, int LDB) {
    trsm_generic<RealField>(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB);
}

void syrk(bool upper, bool notrans, int N, int K, double ALPHA, const double* A, int LDA,
          double BETA, double* C, int LDC) {
    auto cp = [&](int i, int j) -> double& { return C[i + long(j) * LDC]; };
    auto ap = [&](int i, int j) { return A[i + long(j) * LDA]; };
    for (int j = 0; j < N; ++j) {
        const int lo = upper ? 0 : j, hi = upper ? j + 1 : N;
        if (notrans) {
            if (BETA == 0.0) {
                for (int i = lo; i < hi; ++i) cp(i, j) = 0.0;
            } else if (BETA != 1.0) {
                for (int i = lo; i < hi; ++i) cp(i, j) = BETA * cp(i, j);
            }
            for (int l = 0; l < K; ++l) {
                if (ap(j, l) == 0.0) continue;
                const double temp = ALPHA * ap(j, l);
                for (int i = lo; i < hi; ++i) cp(i, j) += temp * ap(i, l);
            }
        } else {
            for (int i = lo; i < hi; ++i) {
                double temp = 0.0;
                for (int l = 0; l < K; ++l) temp += ap(l, i) * ap(l, j);
                cp(i, j) = BETA == 0.0 ? ALPHA * temp : ALPHA * temp + BETA * cp(i, j);
            }
        }
    }
}

}  // namespace orven::kern
