// SPDX-License-Identifier: BSD-3-Clause
// The plain column-oriented loops of the Level-2 and Level-3 kernels: the
// baseline path, the fallback of every faster path (strided vectors, small
// problems), and the yardstick that the blocked and vector forms must match
// bit for bit.  They fix the order of every sum; the other forms only spread
// independent sums (different elements, different columns) over registers
// and lanes.
//
// Written once over the element type T (double or Complex, whose products
// and Smith's division are written out in complex.hpp) where the real and
// the complex kernels share them.  CONJ, or an operation letter 'C', asks
// for the conjugated operand; it changes nothing for real T.  Vector views
// start at element 1 in vector order (see vec()); the loops run after the
// checks and quick returns of the entry points.
#pragma once

#include "orven/matrix.hpp"
#include "orven/detail/scalar.hpp"

namespace orven::kern {

// ================================================================ Level 2

// y := BETA*y over n elements: BETA = 1 leaves y alone, BETA = 0 stores
// exact zeros without reading y.
template <class T>
void scale_y(int n, T BETA, VecView<T> y) {
    if (is_one(BETA)) return;
    if (is_zero(BETA)) {
        for (int i = 1; i <= n; ++i) y(i) = T{};
    } else {
        for (int i = 1; i <= n; ++i) y(i) = BETA * y(i);
    }
}

// y := y + A*x: for j = 1..n with x(j) /= 0, y(i) += (ALPHA*x(j))*A(i, j).
template <class T>
void plain_gemv_n(int M, int N, T ALPHA, MatView<const T> a, VecView<const T> x, VecView<T> y) {
    for (int j = 1; j <= N; ++j) {
        if (is_zero(x(j))) continue;
        const T temp = ALPHA * x(j);
        for (int i = 1; i <= M; ++i) y(i) = y(i) + temp * a(i, j);
    }
}

// y(j) := y(j) + ALPHA*(sum over i = 1..m of op(A(i, j))*x(i)), the sum
// from 0 upwards; op conjugates for CONJ.
template <bool CONJ, class T>
void plain_gemv_t(int M, int N, T ALPHA, MatView<const T> a, VecView<const T> x, VecView<T> y) {
    for (int j = 1; j <= N; ++j) {
        T temp{};
        for (int i = 1; i <= M; ++i) temp = temp + (CONJ ? conj(a(i, j)) : a(i, j)) * x(i);
        y(j) = y(j) + ALPHA * temp;
    }
}

// x := op(A)^-1 * x, A triangular (upper or lower, unit diagonal unless
// nounit).  op = A: column substitution, backward for upper and forward for
// lower, a column skipped when the current x(j) is exactly zero, x(j)
// divided by A(j, j) first.  op = A' (A^H for CONJ): x(j) := (x(j) - sum
// op(A(i, j))*x(i)) / op(A(j, j)), forward for upper (i = 1..j-1 upwards),
// backward for lower (i = n..j+1 downwards).
template <bool CONJ, class T>
void plain_trsv(bool upper, bool notrans, bool nounit, int N, MatView<const T> a, VecView<T> x) {
    auto op = [&](int i, int j) { return CONJ ? conj(a(i, j)) : a(i, j); };
    if (notrans) {
        for (int s = 1; s <= N; ++s) {
            const int j = upper ? N + 1 - s : s;
            if (is_zero(x(j))) continue;
            if (nounit) x(j) = x(j) / a(j, j);
            const T temp = x(j);
            if (upper) {
                for (int i = j - 1; i >= 1; --i) x(i) = x(i) - temp * a(i, j);
            } else {
                for (int i = j + 1; i <= N; ++i) x(i) = x(i) - temp * a(i, j);
            }
        }
        return;
    }
    for (int s = 1; s <= N; ++s) {
        const int j = upper ? s : N + 1 - s;
        T temp = x(j);
        if (upper) {
            for (int i = 1; i < j; ++i) temp = temp - op(i, j) * x(i);
        } else {
            for (int i = N; i > j; --i) temp = temp - op(i, j) * x(i);
        }
        if (nounit) temp = temp / op(j, j);
        x(j) = temp;
    }
}

// A := A + ALPHA*x*op(y)': for j = 1..n with y(j) /= 0, A(i, j) +=
// x(i)*(ALPHA*op(y(j))), op conjugating for CONJ.
template <bool CONJ, class T>
void plain_ger(int M, int N, T ALPHA, VecView<const T> x, VecView<const T> y, MatView<T> a) {
    for (int j = 1; j <= N; ++j) {
        if (is_zero(y(j))) continue;
        const T temp = ALPHA * (CONJ ? conj(y(j)) : y(j));
        for (int i = 1; i <= M; ++i) a(i, j) = a(i, j) + x(i) * temp;
    }
}

// y := y + ALPHA*A*x, A symmetric in its upper or lower triangle: column j
// adds t1*A(i,j) to y(i) over the stored part of the column while it sums
// t2 = A(i,j)*x(i) for the mirrored element, then ALPHA*t2 joins y(j).
inline void plain_symv(bool upper, int N, double ALPHA, const double* A, int LDA, const double* x, int incx,
                       double* y, int incy) {
    CMat a(A, LDA);
    CVec xv(x, incx);
    Vec yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        const double t1 = ALPHA * xv(j);
        double t2 = 0.0;
        if (upper) {
            for (int i = 1; i < j; ++i) {
                yv(i) += t1 * a(i, j);
                t2 += a(i, j) * xv(i);
            }
            yv(j) = yv(j) + t1 * a(j, j) + ALPHA * t2;
        } else {
            yv(j) += t1 * a(j, j);
            for (int i = j + 1; i <= N; ++i) {
                yv(i) += t1 * a(i, j);
                t2 += a(i, j) * xv(i);
            }
            yv(j) += ALPHA * t2;
        }
    }
}

// A := A + ALPHA*(x*y' + y*x') on the stored triangle: column j with x(j)
// or y(j) nonzero receives x(i)*(ALPHA*y(j)) + y(i)*(ALPHA*x(j)).
inline void plain_syr2(bool upper, int N, double ALPHA, const double* x, int incx, const double* y, int incy,
                       double* A, int LDA) {
    Mat a(A, LDA);
    CVec xv(x, incx), yv(y, incy);
    for (int j = 1; j <= N; ++j) {
        if (xv(j) == 0.0 && yv(j) == 0.0) continue;
        const double t1 = ALPHA * yv(j), t2 = ALPHA * xv(j);
        const int lo = upper ? 1 : j, hi = upper ? j : N;
        for (int i = lo; i <= hi; ++i) a(i, j) = a(i, j) + xv(i) * t1 + yv(i) * t2;
    }
}

// The pending rank-2 update and the product, column after column: column j
// receives its update (all its rows) before the product reads it.  Each
// element of A is updated once, independently of the others, and y and the
// mirrored dot products receive their terms in the order of plain_symv.
inline void plain_syr2_symv(int N, double ALPHA2, const double* u, const double* q, double* A, int LDA,
                            double ALPHA, const double* x, double* y) {
    Mat a(A, LDA);
    CVec uv(u), qv(q), xv(x);
    Vec yv(y);
    for (int j = 1; j <= N; ++j) {
        if (!(uv(j) == 0.0 && qv(j) == 0.0)) {
            const double w1 = ALPHA2 * qv(j), w2 = ALPHA2 * uv(j);
            for (int i = j; i <= N; ++i) a(i, j) = a(i, j) + uv(i) * w1 + qv(i) * w2;
        }
        const double t1 = ALPHA * xv(j);
        double t2 = 0.0;
        yv(j) += t1 * a(j, j);
        for (int i = j + 1; i <= N; ++i) {
            yv(i) += t1 * a(i, j);
            t2 += a(i, j) * xv(i);
        }
        yv(j) += ALPHA * t2;
    }
}

// ================================================================ Level 3

// C := BETA*C over an m by n matrix (exact zeros for BETA = 0, C not read).
template <class T>
void scale_matrix(int M, int N, T beta, MatView<T> c) {
    for (int j = 1; j <= N; ++j)
        for (int i = 1; i <= M; ++i) c(i, j) = is_zero(beta) ? T{} : beta * c(i, j);
}

// C := ALPHA*op(A)*op(B) + BETA*C after the checks and the quick returns,
// with ALPHA /= 0.  ta, tb: 'N', 'T' or 'C'.
template <class T>
void plain_gemm(char ta, char tb, int M, int N, int K, T alpha, const T* A, int LDA, const T* B, int LDB,
                T beta, T* C, int LDC) {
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
void plain_trsm(bool left, bool upper, char t, bool nounit, int M, int N, T alpha, const T* A, int LDA, T* B,
                int LDB) {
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

// C := ALPHA*A*A' + BETA*C (notrans, A n by k) or ALPHA*A'*A + BETA*C on
// the stored triangle of the diagonal block of columns [j0, j1) (0-based;
// the whole triangle for j0 = 0, j1 = N): notrans scales each column, then
// adds (ALPHA*A(j,l))*A(:,l) for l ascending, skipping A(j,l) = 0; the
// transposed form sums A(l,i)*A(l,j) from 0 over l ascending.
inline void plain_syrk(bool upper, bool notrans, int N, int K, double ALPHA, const double* A, long lda,
                       double BETA, double* C, long ldc, int j0, int j1) {
    auto cp = [&](long i, long j) -> double& { return C[i + j * ldc]; };
    auto ap = [&](long i, long j) { return A[i + j * lda]; };
    for (int j = j0; j < j1; ++j) {
        const int lo = upper ? j0 : j, hi = upper ? j + 1 : j1;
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
    (void)N;
}

}  // namespace orven::kern
