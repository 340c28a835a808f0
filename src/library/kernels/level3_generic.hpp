// Matrix-matrix kernels written once for real and complex data.
//
// The loops are the column-oriented reference formulation; every sum runs in
// the order written here.  T is double or Complex (whose products and
// Smith's division are written out in complex.hpp); an operand marked 'C'
// is conjugated, which changes nothing for real T.
#pragma once

#include "orven/matrix.hpp"
#include "scalar.hpp"

namespace orven::kern {

// C := BETA*C over an m by n matrix (exact zeros for BETA = 0, C not read).
template <class T>
void scale_matrix(int M, int N, T beta, MatView<T> c) {
    for (int j = 1; j <= N; ++j)
        for (int i = 1; i <= M; ++i) c(i, j) = is_zero(beta) ? T{} : beta * c(i, j);
}

// C := ALPHA*op(A)*op(B) + BETA*C after the checks and the quick returns,
// with ALPHA /= 0.  ta, tb: 'N', 'T' or 'C'.
template <class T>
void gemm_generic(char ta, char tb, int M, int N, int K, T alpha, const T* A, int LDA, const T* B,
                  int LDB, T beta, T* C, int LDC) {
    const MatView<const T> a(A, LDA), b(B, LDB);
    const MatView<T> c(C, LDC);
    auto opb = [&](int l, int j) {  // element (l, j) of op(B)
        if (tb == 'N') return b(l, j);
        return tb == 'C' ? conj(b(j, l)) : b(j, l);
    };
    if (ta == 'N') {
        for (int j = 1; j <= N; ++j) {
            if (is_zero(beta)) {
                for (int i = 1; i <= M; ++i) c(i, j) = T{};
            } else if (!is_one(beta)) {
                for (int i = 1; i <= M; ++i) c(i, j) = beta * c(i, j);
            }
            for (int l = 1; l <= K; ++l) {
                const T blj = opb(l, j);
                if (is_zero(blj)) continue;
                const T temp = alpha * blj;
                for (int i = 1; i <= M; ++i) c(i, j) = c(i, j) + temp * a(i, l);
            }
        }
        return;
    }
    for (int j = 1; j <= N; ++j) {
        for (int i = 1; i <= M; ++i) {
            T temp{};
            for (int l = 1; l <= K; ++l) {
                const T ali = ta == 'C' ? conj(a(l, i)) : a(l, i);
                temp = temp + ali * opb(l, j);
            }
            T v = alpha * temp;
            if (!is_zero(beta)) v = v + beta * c(i, j);
            c(i, j) = v;
        }
    }
}

// B := ALPHA*op(A)^-1*B or ALPHA*B*op(A)^-1 after the checks and the quick
// returns, with ALPHA /= 0.  left: SIDE = "L"; t: 'N', 'T' or 'C'.
template <class T>
void trsm_generic(bool left, bool upper, char t, bool nounit, int M, int N, T alpha, const T* A,
                  int LDA, T* B, int LDB) {
    const MatView<const T> a(A, LDA);
    const MatView<T> b(B, LDB);
    auto opa = [&](int i, int j) {  // A(i, j), conjugated for "C"
        return t == 'C' ? conj(a(i, j)) : a(i, j);
    };
    auto scale_col = [&](int j, T s) {
        for (int i = 1; i <= M; ++i) b(i, j) = s * b(i, j);
    };
    auto axpy_col = [&](int j, T s, int k) {  // B(:,j) -= s*B(:,k)
        for (int i = 1; i <= M; ++i) b(i, j) = b(i, j) - s * b(i, k);
    };
    if (left) {
        if (t == 'N') {
            for (int j = 1; j <= N; ++j) {
                if (!is_one(alpha)) scale_col(j, alpha);
                // Backward through the columns of A for "U", forward for "L".
                for (int s = 1; s <= M; ++s) {
                    const int k = upper ? M + 1 - s : s;
                    T bkj = b(k, j);
                    if (is_zero(bkj)) continue;
                    if (nounit) b(k, j) = bkj = bkj / a(k, k);
                    const int lo = upper ? 1 : k + 1, hi = upper ? k - 1 : M;
                    for (int i = lo; i <= hi; ++i) b(i, j) = b(i, j) - bkj * a(i, k);
                }
            }
        } else {
            for (int j = 1; j <= N; ++j) {
                for (int s = 1; s <= M; ++s) {
                    const int i = upper ? s : M + 1 - s;
                    T temp = alpha * b(i, j);
                    const int lo = upper ? 1 : i + 1, hi = upper ? i - 1 : M;
                    for (int k = lo; k <= hi; ++k) temp = temp - opa(k, i) * b(k, j);
                    if (nounit) temp = temp / opa(i, i);
                    b(i, j) = temp;
                }
            }
        }
        return;
    }
    if (t == 'N') {
        for (int s = 1; s <= N; ++s) {
            const int j = upper ? s : N + 1 - s;
            if (!is_one(alpha)) scale_col(j, alpha);
            const int lo = upper ? 1 : j + 1, hi = upper ? j - 1 : N;
            for (int k = lo; k <= hi; ++k) {
                const T akj = a(k, j);
                if (!is_zero(akj)) axpy_col(j, akj, k);
            }
            if (nounit) scale_col(j, from_real<T>(1.0) / a(j, j));
        }
    } else {
        for (int s = 1; s <= N; ++s) {
            const int k = upper ? N + 1 - s : s;
            if (nounit) scale_col(k, from_real<T>(1.0) / opa(k, k));
            const int lo = upper ? 1 : k + 1, hi = upper ? k - 1 : N;
            for (int j = lo; j <= hi; ++j) {
                const T ajk = opa(j, k);
                if (!is_zero(ajk)) axpy_col(j, ajk, k);
            }
            if (!is_one(alpha)) scale_col(k, alpha);
        }
    }
}

}  // namespace orven::kern
