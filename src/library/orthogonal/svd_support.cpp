#include "svd_support.hpp"

#include "orven/kernels.hpp"
#include "orven/matrix.hpp"

namespace orven::orth {

void rows_times(int M, int N, double* A, int LDA, const double* U, int LDU, double* BUF) {
    Mat a(A, LDA);
    for (int i = 1; i <= M; ++i) {
        F06EFF(N, a.at(i, 1), LDA, BUF, 1);
        F06PAF('T', N, N, 1.0, U, LDU, BUF, 1, 0.0, a.at(i, 1), LDA);
    }
}

void cols_times(int M, int N, double* A, int LDA, const double* V, int LDV, double* BUF) {
    Mat a(A, LDA);
    for (int j = 1; j <= N; ++j) {
        F06EFF(M, a.col(j), 1, BUF, 1);
        F06PAF('N', M, M, 1.0, V, LDV, BUF, 1, 0.0, a.col(j), 1);
    }
}

}  // namespace orven::orth
