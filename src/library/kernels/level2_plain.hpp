// The plain column-oriented loops of the Level-2 kernels that have a real
// and a complex form, written once over the element type T (double or
// Complex).  They fix the order of every sum: the real kernels' fast paths
// (level2_fast.cpp) keep it, the complex kernels run these loops.  CONJ
// asks for the conjugated operand of a "C" (conjugate-transpose) or
// conjugated (ZGERC) form; it changes nothing for real T.  Vector views
// start at element 1 in vector order (see vec()).
#pragma once

#include "orven/matrix.hpp"
#include "scalar.hpp"

namespace orven::kern {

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

}  // namespace orven::kern
