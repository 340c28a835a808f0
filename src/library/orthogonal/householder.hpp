// SPDX-License-Identifier: BSD-3-Clause
// The Householder QR and RQ routines written once over their element type:
// double (F01QCF, F01QDF, F01QEF, F01QJF, F01QKF) and Complex (F01RCF,
// F01RDF, F01REF, F01RJF, F01RKF).  Each template is the routine's work
// after its argument checks.
//
// A reflector is its scalar s (ZETA or THETA) and its vector z:
//  - full(s): the reflector I - g*u*u^H with u = (head(s); z); the weight g
//    is 1 for a real one, 1 + i*Im THETA or its conjugate for a complex one
//    (weight(s, conjugated)), according to which of the mutually adjoint
//    pair the step applies;
//  - phase(s): (complex only) THETA on the diagonal, a unit factor of one
//    row or column;
//  - otherwise the identity.
// The kernels are the matrix-vector pair y = op(A)*u and A := A + a*x*y^H,
// with op the conjugate transpose (the transpose for real elements).
//
// The QR routines try their fast paths first (reflectors applied to groups
// of columns, panels.hpp), which give bit for bit the plain loops' results.
#pragma once

#include <algorithm>
#include <string_view>

#include "common.hpp"
#include "orven/complex.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "panels.hpp"
#include "orven/detail/scalar.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven::orth {

// ---------------------------------------------------------------- reflectors

inline bool full(double z) { return z > 0.0; }
inline bool full(Complex t) { return t.re > 0.0; }
inline bool phase(double) { return false; }
inline bool phase(Complex t) { return !(t.re > 0.0) && t.im != 0.0; }
// The first element of u, as an element of the matrix.
inline double head(double z) { return z; }
inline Complex head(Complex t) { return {t.re, 0.0}; }
// The weight g of the reflector, or of its adjoint (CONJUGATED).
inline double weight(double, bool) { return 1.0; }
inline Complex weight(Complex t, bool conjugated) { return {1.0, conjugated ? -t.im : t.im}; }
// The factor of u in the column (or conjugated row) k of the reflector
// I - g*u*u^H, g the conjugated weight: -g*head.
inline double form_factor(double z) { return -z; }
inline Complex form_factor(Complex t) { return -(weight(t, true) * t.re); }

inline void generate(int n, double& alpha, double* x, int incx, double& z) {
    F06FRF(n, alpha, x, incx, 0.0, z);
}
inline void generate(int n, Complex& alpha, Complex* x, int incx, Complex& t) {
    F06HRF(n, alpha, x, incx, 0.0, t);
}
inline void generate2(int n1, int n2, double& alpha, double* x1, double* x2, int inc, double& z) {
    F02WEX(n1, n2, alpha, x1, inc, x2, inc, 0.0, z);
}
inline void generate2(int n1, int n2, Complex& alpha, Complex* x1, Complex* x2, int inc, Complex& t) {
    F02XEX(n1, n2, alpha, x1, inc, x2, inc, 0.0, t);
}

// ---------------------------------------------------------------- kernels

// y := A^H*x (m by n A), y := 0 first.
inline void gemv_c(int m, int n, const double* A, int lda, const double* x, double* y) {
    F06PAF('T', m, n, 1.0, A, lda, x, 1, 0.0, y, 1);
}
inline void gemv_c(int m, int n, const Complex* A, int lda, const Complex* x, Complex* y) {
    F06SAF('C', m, n, Complex{1.0, 0.0}, A, lda, x, 1, Complex{0.0, 0.0}, y, 1);
}
// y := A*x + beta*y, beta 0 or 1, x with increment incx.
inline void gemv_n(int m, int n, const double* A, int lda, const double* x, int incx, double beta,
                   double* y) {
    F06PAF('N', m, n, 1.0, A, lda, x, incx, beta, y, 1);
}
inline void gemv_n(int m, int n, const Complex* A, int lda, const Complex* x, int incx, double beta,
                   Complex* y) {
    F06SAF('N', m, n, Complex{1.0, 0.0}, A, lda, x, incx, Complex{beta, 0.0}, y, 1);
}
// A := A + alpha*x*y^H.
inline void ger_c(int m, int n, double alpha, const double* x, int incx, const double* y, int incy, double* A,
                  int lda) {
    F06PMF(m, n, alpha, x, incx, y, incy, A, lda);
}
inline void ger_c(int m, int n, Complex alpha, const Complex* x, int incx, const Complex* y, int incy,
                  Complex* A, int lda) {
    F06SNF(m, n, alpha, x, incx, y, incy, A, lda);
}
inline void scal(int n, double alpha, double* x, int incx) { F06EDF(n, alpha, x, incx); }
inline void scal(int n, Complex alpha, Complex* x, int incx) { F06GDF(n, alpha, x, incx); }
inline void fill(int n, double v, double* x, int incx) { F06FBF(n, v, x, incx); }
inline void fill(int n, Complex v, Complex* x, int incx) { F06HBF(n, v, x, incx); }
inline void set(char part, int m, int n, double v, double d, double* A, int lda) {
    F06QHF(part, m, n, v, d, A, lda);
}
inline void set(char part, int m, int n, Complex v, Complex d, Complex* A, int lda) {
    F06THF(part, m, n, v, d, A, lda);
}
// x := conj(x) in place (nothing for real x).
inline void conjugate(int, double*, int) {}
inline void conjugate(int n, Complex* x, int incx) {
    for (int i = 0; i < n; ++i) x[static_cast<long>(i) * incx].im = -x[static_cast<long>(i) * incx].im;
}

// ---------------------------------------------------------------- the routines

// QR, M >= N >= 1: for k = 1..min(M-1, N) the reflector of column k below
// the diagonal, applied to columns k+1..N (a phase multiplies row k); when
// M = N a last one-element step (nothing for real A, a real R(N, N) for
// complex A).  S(k+1..N) is scratch during step k.
template <class T>
void qr_factor(int M, int N, T* A, int LDA, T* S) {
    MatView<T> a(A, LDA);
    if (!qr_panels(M, N, A, LDA, S)) {
        for (int k = 1, kend = std::min(M - 1, N); k <= kend; ++k) {
            generate(M - k, a(k, k), a.at(k + 1, k), 1, S[k - 1]);
            const T s = S[k - 1];
            if (k == N) break;
            if (full(s)) {
                // u = A(k..M, k) with head(s) in place of the diagonal for
                // the two kernel calls.
                const T kept = a(k, k);
                a(k, k) = head(s);
                gemv_c(M - k + 1, N - k, a.at(k, k + 1), LDA, a.at(k, k), S + k);
                ger_c(M - k + 1, N - k, -weight(s, false), a.at(k, k), 1, S + k, 1, a.at(k, k + 1), LDA);
                a(k, k) = kept;
            } else if (phase(s)) {
                scal(N - k, s, a.at(k, k + 1), LDA);
            }
        }
    }
    if (M == N) generate(0, a(N, N), a.at(N, N), 1, S[N - 1]);
}

// B := Q^H*B (FORWARD: reflectors 1..N) or Q*B (N..1), M by NCOLB B,
// min(N, NCOLB) >= 1; s_k from S (SEP) or from A(k, k), which is lent to
// head(s_k) during step k and restored.
template <class T>
void apply_q(bool forward, bool sep, int M, int N, T* A, int LDA, const T* S, int NCOLB, T* B, int LDB,
             T* WORK) {
    if (apply_q_panels(forward, sep, M, N, A, LDA, S, NCOLB, B, LDB)) return;
    MatView<T> a(A, LDA);
    for (int step = 1; step <= N; ++step) {
        const int k = forward ? step : N + 1 - step;
        const T s = sep ? S[k - 1] : a(k, k);
        if (full(s)) {
            const T kept = a(k, k);
            a(k, k) = head(s);
            gemv_c(M - k + 1, NCOLB, B + (k - 1), LDB, a.at(k, k), WORK);
            ger_c(M - k + 1, NCOLB, -weight(s, !forward), a.at(k, k), 1, WORK, 1, B + (k - 1), LDB);
            a(k, k) = kept;
        } else if (phase(s)) {
            scal(NCOLB, forward ? s : conj(s), B + (k - 1), LDB);
        }
    }
}

// The first NCOLQ columns of Q over the factorization, NCOLQ >= 1.
template <class T>
void form_q(bool sep, int M, int N, int NCOLQ, T* A, int LDA, const T* S, T* WORK) {
    if (form_q_panels(sep, M, N, NCOLQ, A, LDA, S)) return;
    const int K = std::min(N, NCOLQ);
    MatView<T> a(A, LDA);
    const T zero{}, one = from_real<T>(1.0);
    if (K > 1) set('U', K - 1, K - 1, zero, zero, a.at(1, 2), LDA);
    if (NCOLQ > N) {
        set('G', N, NCOLQ - N, zero, zero, a.at(1, N + 1), LDA);
        set('G', M - N, NCOLQ - N, zero, one, a.at(N + 1, N + 1), LDA);
    }
    for (int k = K; k >= 1; --k) {
        const T s = sep ? S[k - 1] : a(k, k);
        if (full(s)) {
            a(k, k) = head(s);
            if (k < M && NCOLQ - k > 0) {
                gemv_c(M - k + 1, NCOLQ - k, a.at(k, k + 1), LDA, a.at(k, k), WORK);
                ger_c(M - k + 1, NCOLQ - k, -weight(s, true), a.at(k, k), 1, WORK, 1, a.at(k, k + 1), LDA);
            }
            scal(M - k + 1, form_factor(s), a.at(k, k), 1);
            a(k, k) = a(k, k) + one;
        } else {
            a(k, k) = phase(s) ? conj(s) : one;
            if (k < M) fill(M - k, zero, a.at(k + 1, k), 1);
        }
    }
}

// RQ, N >= M >= 0, N >= 1: for k = M..1 the reflector of row k (pieces
// A(k, 1..k-1) and A(k, M+1..N), conjugated first, with alpha =
// conj(A(k, k))), its scalar conjugated into S(k), applied from the right
// to rows 1..k-1 (a phase multiplies column k); R(k, k) := the new alpha.
// S(1..k-1) is scratch during step k.
template <class T>
void rq_factor(int M, int N, T* A, int LDA, T* S) {
    MatView<T> a(A, LDA);
    const int t = M < N ? M + 1 : M;  // first trailing column
    const int nt = N - M;
    for (int k = M; k >= 1; --k) {
        conjugate(k - 1, a.at(k, 1), LDA);
        conjugate(nt, a.at(k, t), LDA);
        T alpha = conj(a(k, k));
        generate2(k - 1, nt, alpha, a.at(k, 1), a.at(k, t), LDA, S[k - 1]);
        S[k - 1] = conj(S[k - 1]);
        const T s = S[k - 1];
        if (k > 1 && full(s)) {
            a(k, k) = head(s);
            gemv_n(k - 1, k, A, LDA, a.at(k, 1), LDA, 0.0, S);
            gemv_n(k - 1, nt, a.at(1, t), LDA, a.at(k, t), LDA, 1.0, S);
            ger_c(k - 1, k, -weight(s, false), S, 1, a.at(k, 1), LDA, A, LDA);
            ger_c(k - 1, nt, -weight(s, false), S, 1, a.at(k, t), LDA, a.at(1, t), LDA);
        } else if (k > 1 && phase(s)) {
            scal(k - 1, s, a.at(1, k), 1);
        }
        a(k, k) = alpha;
    }
}

// The first NROWP rows of P^H over the RQ factorization, NROWP >= 1: for
// k = 1..M the rows formed so far (1..k-1 and the rows M+1..NROWP of
// (0 I)) times reflector k, then row k of reflector k.
template <class T>
void form_p(bool sep, int M, int N, int NROWP, T* A, int LDA, const T* S, T* WORK) {
    MatView<T> a(A, LDA);
    const T zero{}, one = from_real<T>(1.0);
    const int t = M < N ? M + 1 : M;
    const int nt = N - M;
    const int nx = NROWP - M;  // extra rows of (0 I), when positive
    if (M > 1) set('U', M - 1, M - 1, zero, zero, a.at(1, 2), LDA);
    if (nx > 0) {
        set('G', nx, M, zero, zero, a.at(M + 1, 1), LDA);
        set('G', nx, nt, zero, one, a.at(M + 1, t), LDA);
    }
    for (int k = 1; k <= M; ++k) {
        const T s = sep ? S[k - 1] : a(k, k);
        if (full(s)) {
            a(k, k) = head(s);
            const T g = -weight(s, true);
            if (k > 1) {
                gemv_n(k - 1, k - 1, A, LDA, a.at(k, 1), LDA, 0.0, WORK);
                gemv_n(k - 1, nt, a.at(1, t), LDA, a.at(k, t), LDA, 1.0, WORK);
                ger_c(k - 1, k, g, WORK, 1, a.at(k, 1), LDA, A, LDA);
                ger_c(k - 1, nt, g, WORK, 1, a.at(k, t), LDA, a.at(1, t), LDA);
            }
            if (nx > 0) {
                T* w = WORK + (k - 1);
                gemv_n(nx, nt, a.at(M + 1, t), LDA, a.at(k, t), LDA, 0.0, w);
                gemv_n(nx, k - 1, a.at(M + 1, 1), LDA, a.at(k, 1), LDA, 1.0, w);
                ger_c(nx, k, g, w, 1, a.at(k, 1), LDA, a.at(M + 1, 1), LDA);
                ger_c(nx, nt, g, w, 1, a.at(k, t), LDA, a.at(M + 1, t), LDA);
            }
            conjugate(k, a.at(k, 1), LDA);
            conjugate(nt, a.at(k, t), LDA);
            scal(k, form_factor(s), a.at(k, 1), LDA);
            scal(nt, form_factor(s), a.at(k, t), LDA);
            a(k, k) = a(k, k) + one;
        } else {
            a(k, k) = phase(s) ? conj(s) : one;
            fill(k - 1, zero, a.at(k, 1), LDA);
            fill(nt, zero, a.at(k, t), LDA);
        }
    }
}

// The RQ routines with their argument checks (CHECK, their check of
// orthogonal.hpp), NAME the routine reporting: F01QJF and F01RJF, F01QKF
// and F01RKF.  Both check first, then return at once when there is nothing
// to do.
template <class T>
void rq_factor_checked(const char* NAME, ArgumentCheck (*CHECK)(const FactorArguments&), int M, int N, T* A,
                       int LDA, T* S, int& IFAIL) {
    const int nerr = report(CHECK({.M = M, .N = N, .LDA = LDA}), IFAIL, NAME);
    if (nerr > 0 || N == 0) {
        IFAIL = count_exit(IFAIL, nerr, NAME, 46);
        return;
    }
    rq_factor(M, N, A, LDA, S);
    IFAIL = 0;
}

template <class T>
void form_p_checked(const char* NAME, ArgumentCheck (*CHECK)(const FormPArguments&), char WHERET, int M,
                    int N, int NROWP, T* A, int LDA, const T* S, T* WORK, int& IFAIL) {
    const int nerr = report(CHECK({.WHERET = WHERET, .M = M, .N = N, .NROWP = NROWP, .LDA = LDA}), IFAIL,
                            NAME);
    if (nerr > 0 || NROWP == 0) {
        IFAIL = count_exit(IFAIL, nerr, NAME, 46);
        return;
    }
    form_p(detail::option_letter(WHERET) == 'S', M, N, NROWP, A, LDA, S, WORK);
    IFAIL = 0;
}

}  // namespace orven::orth
