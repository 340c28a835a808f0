// SPDX-License-Identifier: BSD-3-Clause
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
// without AVX2 or blocks the scratch area cannot hold.  The complex forms
// are the same with F06SAF and F06ZAF: the sum s starts from (+0, +0), so
// neither of its parts is -0.0, and 0 + (1, 0)*s is s.
#include "svd_support.hpp"

#include <algorithm>

#include "orven/detail/isa.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "by_element.hpp"
#include "scratch.hpp"

namespace orven::orth {

namespace {

// Rows or columns per block: as many as make a block of about 2 MB.
long block_of(long len) { return std::clamp(262144L / std::max(len, 1L), 8L, 1024L); }

// The matrix-vector and matrix-matrix products by element type.
void gemv(char TRANS, int M, int N, const double* A, int LDA, const double* X, double* Y, int INCY) {
    F06PAF(TRANS, M, N, 1.0, A, LDA, X, 1, 0.0, Y, INCY);
}
void gemv(char TRANS, int M, int N, const Complex* A, int LDA, const Complex* X, Complex* Y, int INCY) {
    F06SAF(TRANS, M, N, Complex{1.0, 0.0}, A, LDA, X, 1, Complex{0.0, 0.0}, Y, INCY);
}
void gemm(char TA, char TB, int M, int N, int K, const double* A, int LDA, const double* B, int LDB,
          double* C, int LDC) {
    F06YAF(TA, TB, M, N, K, 1.0, A, LDA, B, LDB, 0.0, C, LDC);
}
void gemm(char TA, char TB, int M, int N, int K, const Complex* A, int LDA, const Complex* B, int LDB,
          Complex* C, int LDC) {
    F06ZAF(TA, TB, M, N, K, Complex{1.0, 0.0}, A, LDA, B, LDB, Complex{0.0, 0.0}, C, LDC);
}

template <class T>
void rows_times_t(int M, int N, T* A, int LDA, const T* U, int LDU, T* BUF) {
    const MatView<T> a(A, LDA);
    const long mb = block_of(N * kParts<T>);
    T* c = detail::isa() >= detail::Isa::Avx2 ? reinterpret_cast<T*>(scratch(kParts<T> * mb * N)) : nullptr;
    if (!c) {
        for (int i = 1; i <= M; ++i) {
            copy(N, a.at(i, 1), LDA, BUF, 1);
            gemv('T', N, N, U, LDU, BUF, a.at(i, 1), LDA);
        }
        return;
    }
    for (long i0 = 1; i0 <= M; i0 += mb) {
        const int rb = static_cast<int>(std::min<long>(mb, M - i0 + 1));
        gemm('T', 'T', N, rb, N, U, LDU, a.at(i0, 1), LDA, c, N);
        transpose(N, rb, c, N, a.at(i0, 1), LDA);
    }
}

template <class T>
void cols_times_t(int M, int N, T* A, int LDA, const T* V, int LDV, T* BUF) {
    const MatView<T> a(A, LDA);
    const long nb = block_of(M * kParts<T>);
    T* c = detail::isa() >= detail::Isa::Avx2 ? reinterpret_cast<T*>(scratch(kParts<T> * nb * M)) : nullptr;
    if (!c) {
        for (int j = 1; j <= N; ++j) {
            copy(M, a.col(j), 1, BUF, 1);
            gemv('N', M, M, V, LDV, BUF, a.col(j), 1);
        }
        return;
    }
    for (long j0 = 1; j0 <= N; j0 += nb) {
        const int cb = static_cast<int>(std::min<long>(nb, N - j0 + 1));
        gemm('N', 'N', M, cb, M, V, LDV, a.col(j0), LDA, c, M);
        for (int j = 0; j < cb; ++j) copy(M, c + static_cast<long>(j) * M, 1, a.col(j0 + j), 1);
    }
}

}  // namespace

void rows_times(int M, int N, double* A, int LDA, const double* U, int LDU, double* BUF) {
    rows_times_t(M, N, A, LDA, U, LDU, BUF);
}
void rows_times(int M, int N, Complex* A, int LDA, const Complex* U, int LDU, Complex* BUF) {
    rows_times_t(M, N, A, LDA, U, LDU, BUF);
}
void cols_times(int M, int N, double* A, int LDA, const double* V, int LDV, double* BUF) {
    cols_times_t(M, N, A, LDA, V, LDV, BUF);
}
void cols_times(int M, int N, Complex* A, int LDA, const Complex* V, int LDV, Complex* BUF) {
    cols_times_t(M, N, A, LDA, V, LDV, BUF);
}

}  // namespace orven::orth
