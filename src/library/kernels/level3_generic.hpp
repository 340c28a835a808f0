// Matrix-matrix kernels written once for real and complex data.
//
// The loops are the column-oriented reference formulation; every sum runs in
// the order written here.  Field supplies the scalar type and its
// arithmetic: double, or kern::cplx with products and Smith's division
// written out.  Matrices are addressed 0-based through at(); W is the
// number of doubles per element.
#pragma once

#include "complex_ops.hpp"

namespace orven::kern {

struct RealField {
    using S = double;
    static constexpr int W = 1;
    static S load(const double* p) { return *p; }
    static void store(double* p, S v) { *p = v; }
    static S mul(S a, S b) { return a * b; }
    static S add(S a, S b) { return a + b; }
    static S sub(S a, S b) { return a - b; }
    static S div(S a, S b) { return a / b; }
    static S cj(S a) { return a; }
    static bool zero(S a) { return a == 0.0; }
    static bool one(S a) { return a == 1.0; }
    static S zero_value() { return 0.0; }
    static S one_value() { return 1.0; }
};

struct ComplexField {
    using S = cplx;
    static constexpr int W = 2;
    static S load(const double* p) { return cload(p); }
    static void store(double* p, S v) { cstore(p, v); }
    static S mul(S a, S b) { return cmul(a, b); }
    static S add(S a, S b) { return cadd(a, b); }
    static S sub(S a, S b) { return csub(a, b); }
    static S div(S a, S b) { return cdiv(a, b); }
    static S cj(S a) { return conj(a); }
    static bool zero(S a) { return is_zero(a); }
    static bool one(S a) { return is_one(a); }
    static S zero_value() { return {0.0, 0.0}; }
    static S one_value() { return {1.0, 0.0}; }
};

template <class F, class P>
struct GMat {
    P* p;
    long ld;
    P* at(long i, long j) const { return p + F::W * (i + j * ld); }
    typename F::S get(long i, long j) const { return F::load(at(i, j)); }
};

// C := ALPHA*op(A)*op(B) + BETA*C after the checks and the quick returns,
// with ALPHA /= 0.  ta, tb: 'N', 'T' or 'C'.
template <class F>
void gemm_generic(char ta, char tb, int M, int N, int K, typename F::S alpha, const double* A,
                  int LDA, const double* B, int LDB, typename F::S beta, double* C, int LDC) {
    using S = typename F::S;
    const GMat<F, const double> a{A, LDA}, b{B, LDB};
    const GMat<F, double> c{C, LDC};
    auto opb = [&](int l, int j) {  // element (l, j) of op(B)
        if (tb == 'N') return b.get(l, j);
        return tb == 'C' ? F::cj(b.get(j, l)) : b.get(j, l);
    };
    if (ta == 'N') {
        for (int j = 0; j < N; ++j) {
            if (F::zero(beta)) {
                for (int i = 0; i < M; ++i) F::store(c.at(i, j), F::zero_value());
            } else if (!F::one(beta)) {
                for (int i = 0; i < M; ++i) F::store(c.at(i, j), F::mul(beta, c.get(i, j)));
            }
            for (int l = 0; l < K; ++l) {
                const S blj = opb(l, j);
                if (F::zero(blj)) continue;
                const S temp = F::mul(alpha, blj);
                for (int i = 0; i < M; ++i)
                    F::store(c.at(i, j), F::add(c.get(i, j), F::mul(temp, a.get(i, l))));
            }
        }
        return;
    }
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < M; ++i) {
            S temp = F::zero_value();
            for (int l = 0; l < K; ++l) {
                const S ali = ta == 'C' ? F::cj(a.get(l, i)) : a.get(l, i);
                temp = F::add(temp, F::mul(ali, opb(l, j)));
            }
            S v = F::mul(alpha, temp);
            if (!F::zero(beta)) v = F::add(v, F::mul(beta, c.get(i, j)));
            F::store(c.at(i, j), v);
        }
    }
}

// B := ALPHA*op(A)^-1*B or ALPHA*B*op(A)^-1 after the checks and the quick
// returns, with ALPHA /= 0.  left: SIDE = "L"; t: 'N', 'T' or 'C'.
template <class F>
void trsm_generic(bool left, bool upper, char t, bool nounit, int M, int N, typename F::S alpha,
                  const double* A, int LDA, double* B, int LDB) {
    using S = typename F::S;
    const GMat<F, const double> a{A, LDA};
    const GMat<F, double> b{B, LDB};
    auto opa = [&](int i, int j) {  // A(i, j), conjugated for "C"
        return t == 'C' ? F::cj(a.get(i, j)) : a.get(i, j);
    };
    auto scale_col = [&](int j, S s) {
        for (int i = 0; i < M; ++i) F::store(b.at(i, j), F::mul(s, b.get(i, j)));
    };
    auto axpy_col = [&](int j, S s, int k) {  // B(:,j) -= s*B(:,k)
        for (int i = 0; i < M; ++i)
            F::store(b.at(i, j), F::sub(b.get(i, j), F::mul(s, b.get(i, k))));
    };
    if (left) {
        if (t == 'N') {
            for (int j = 0; j < N; ++j) {
                if (!F::one(alpha)) scale_col(j, alpha);
                // Backward through the columns of A for "U", forward for "L".
                for (int s = 0; s < M; ++s) {
                    const int k = upper ? M - 1 - s : s;
                    S bkj = b.get(k, j);
                    if (F::zero(bkj)) continue;
                    if (nounit) F::store(b.at(k, j), bkj = F::div(bkj, a.get(k, k)));
                    const int lo = upper ? 0 : k + 1, hi = upper ? k : M;
                    for (int i = lo; i < hi; ++i)
                        F::store(b.at(i, j), F::sub(b.get(i, j), F::mul(bkj, a.get(i, k))));
                }
            }
        } else {
            for (int j = 0; j < N; ++j) {
                for (int s = 0; s < M; ++s) {
                    const int i = upper ? s : M - 1 - s;
                    S temp = F::mul(alpha, b.get(i, j));
                    const int lo = upper ? 0 : i + 1, hi = upper ? i : M;
                    for (int k = lo; k < hi; ++k)
                        temp = F::sub(temp, F::mul(opa(k, i), b.get(k, j)));
                    if (nounit) temp = F::div(temp, opa(i, i));
                    F::store(b.at(i, j), temp);
                }
            }
        }
        return;
    }
    if (t == 'N') {
        for (int s = 0; s < N; ++s) {
            const int j = upper ? s : N - 1 - s;
            if (!F::one(alpha)) scale_col(j, alpha);
            const int lo = upper ? 0 : j + 1, hi = upper ? j : N;
            for (int k = lo; k < hi; ++k) {
                const S akj = a.get(k, j);
                if (!F::zero(akj)) axpy_col(j, akj, k);
            }
            if (nounit) scale_col(j, F::div(F::one_value(), a.get(j, j)));
        }
    } else {
        for (int s = 0; s < N; ++s) {
            const int k = upper ? N - 1 - s : s;
            if (nounit) scale_col(k, F::div(F::one_value(), opa(k, k)));
            const int lo = upper ? 0 : k + 1, hi = upper ? k : N;
            for (int j = lo; j < hi; ++j) {
                const S ajk = opa(j, k);
                if (!F::zero(ajk)) axpy_col(j, ajk, k);
            }
            if (!F::one(alpha)) scale_col(k, alpha);
        }
    }
}

}  // namespace orven::kern
