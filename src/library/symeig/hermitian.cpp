// The kernels of the complex Hermitian reduction (F01BCF), on matrices and
// vectors held as separate real and imaginary parts.  Every complex product
// is formed as complex.hpp writes it, and every sum in the order given with
// each kernel in householder.hpp.
#include "householder.hpp"

namespace orven::hh {

void F01BCZ(int L, const SplitMat& A, const SplitVec& X, const SplitVec& P) {
    for (long j = 1; j <= L; ++j) put(P, j, Complex{0.0, 0.0});
    for (long j = 1; j <= L; ++j) {
        const Complex t1 = X(j);
        Complex t2{0.0, 0.0};
        put(P, j, P(j) + A.re(j, j) * t1);
        for (long k = j + 1; k <= L; ++k) {
            const Complex a = A(k, j);
            put(P, k, P(k) + a * t1);
            t2 = t2 + conj_mul(a, X(k));
        }
        put(P, j, P(j) + t2);
    }
}

void F01BCY(int L, const SplitMat& A, const SplitVec& U, const SplitVec& Y) {
    for (long j = 1; j <= L; ++j) {
        Complex s{0.0, 0.0};
        for (long k = 1; k <= L; ++k) s = s + conj_mul(A(k, j), U(k));
        put(Y, j, s);
    }
}

void her2_lower(int L, const SplitVec& X, const SplitVec& Q, const SplitMat& A) {
    for (long j = 1; j <= L; ++j) {
        const Complex xj = X(j), qj = Q(j);
        if (is_zero(xj) && is_zero(qj)) continue;
        const Complex t1{-qj.re, qj.im}, t2{-xj.re, xj.im};
        for (long k = j; k <= L; ++k) put(A, k, j, A(k, j) + X(k) * t1 + Q(k) * t2);
    }
}

void accumulate(long L, long I, double H, const SplitMat& A, const SplitVec& X) {
    const SplitVec u{Vec(A.re.col(I)), Vec(A.im.col(I))};
    F01BCY(static_cast<int>(L), A, u, X);
    for (long j = 1; j <= L; ++j) {
        const Complex y = X(j);
        put(X, j, Complex{y.re / H, -y.im / H});
    }
    for (long j = 1; j <= L; ++j) {
        const Complex xj = X(j);
        if (is_zero(xj)) continue;
        for (long k = 1; k <= L; ++k) put(A, k, j, A(k, j) - u(k) * xj);
    }
}

}  // namespace orven::hh
