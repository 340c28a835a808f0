// The row and column products that finish F02WEF.
//
// Row i of A times U is U'*row with F06PAF ("T", beta 0): element j is
// 0 + 1*s, s the sum of U(l,j)*A(i,l) from +0.0 in increasing l, which
// cannot be -0.0, so the element is s itself.  F06YAF with both operands
// transposed forms exactly these sums, s for C(j,i) = (U'*A')(j,i), for a
// block of rows at once; the block is then copied back transposed.
// Likewise V times column j of A (F06PAF "N", beta 0: y := 0, then
// y += (1*x(l))*V(:,l) for the l with x(l) /= 0) is what F06YAF "N", "N"
// does to each column of C = V*A.  The plain loops remain for a processor
// without AVX2 or blocks the scratch area cannot hold.
#include "svd_support.hpp"

#include <algorithm>

#include "isa.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "scratch.hpp"

namespace orven::orth {

namespace {

// Rows or columns per block: as many as make a block of about 2 MB.
long block_of(long len) { return std::clamp(262144L / std::max(len, 1L), 8L, 1024L); }

}  // namespace

void rows_times(int M, int N, double* A, int LDA, const double* U, int LDU, double* BUF) {
    Mat a(A, LDA);
    const long mb = block_of(N);
    double* c = isa() >= Isa::Avx2 ? scratch(mb * N) : nullptr;
    if (!c) {
        for (int i = 1; i <= M; ++i) {
            F06EFF(N, a.at(i, 1), LDA, BUF, 1);
            F06PAF('T', N, N, 1.0, U, LDU, BUF, 1, 0.0, a.at(i, 1), LDA);
        }
        return;
    }
    for (long i0 = 1; i0 <= M; i0 += mb) {
        const int rb = static_cast<int>(std::min<long>(mb, M - i0 + 1));
        F06YAF('T', 'T', N, rb, N, 1.0, U, LDU, a.at(i0, 1), LDA, 0.0, c, N);
        transpose(N, rb, c, N, a.at(i0, 1), LDA);
    }
}

void cols_times(int M, int N, double* A, int LDA, const double* V, int LDV, double* BUF) {
    Mat a(A, LDA);
    const long nb = block_of(M);
    double* c = isa() >= Isa::Avx2 ? scratch(nb * M) : nullptr;
    if (!c) {
        for (int j = 1; j <= N; ++j) {
            F06EFF(M, a.col(j), 1, BUF, 1);
            F06PAF('N', M, M, 1.0, V, LDV, BUF, 1, 0.0, a.col(j), 1);
        }
        return;
    }
    for (long j0 = 1; j0 <= N; j0 += nb) {
        const int cb = static_cast<int>(std::min<long>(nb, N - j0 + 1));
        F06YAF('N', 'N', M, cb, M, 1.0, V, LDV, a.col(j0), LDA, 0.0, c, M);
        for (int j = 0; j < cb; ++j) F06EFF(M, c + static_cast<long>(j) * M, 1, a.col(j0 + j), 1);
    }
}

}  // namespace orven::orth
