// SPDX-License-Identifier: BSD-3-Clause
// Plain column-oriented loops of the kernels, the yardstick the kernels
// must match bit for bit: the real ones on every instruction-set path, the
// complex twins through the same tables.  T is double or Complex; an
// operation letter 'C' conjugates (and is 'T' for real data).  Vector views
// take element 1 where the vector starts, with any nonzero increment; the
// scalar special cases (BETA = 0, ALPHA = 0, ...) are the callers' business:
// these loops cover the general path after the quick returns.  They are
// written apart from the library's own plain loops (the baseline path,
// src/library/kernels/ref/plain_loops.hpp), so that a slip in either shows
// against the other.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "orven/complex.hpp"
#include "orven/detail/scalar.hpp"
#include "test_support.hpp"

namespace ref {

using orven::Complex;
using orven::conj;
using orven::is_zero;
using orven_test::same;
using orven_test::same_bits;

// Position of element i (1-based) of an n-vector with increment inc in an
// array: the vector starts at the far end for a negative increment.
inline long pos(int n, int inc, int i) { return inc > 0 ? long(i - 1) * inc : long(n - i) * -inc; }

template <class T>
struct V {  // strided 1-based vector view
    T* p;
    int n, inc;
    T& operator()(int i) const { return p[pos(n, inc, i)]; }
};
template <class T>
struct M {  // column-major 1-based matrix view
    T* p;
    int ld;
    T& operator()(int i, int j) const { return p[(i - 1) + long(j - 1) * ld]; }
};

template <class T>
T op(char t, T v) {
    return t == 'C' ? conj(v) : v;
}

template <class T>
void scale(int n, T beta, V<T> y) {
    for (int i = 1; i <= n; ++i)
        y(i) = is_zero(beta) ? T{} : (beta == orven::from_real<T>(1.0) ? y(i) : beta * y(i));
}

template <class T>
void gemv(char t, int m, int n, T alpha, M<T> a, V<T> x, T beta, V<T> y) {
    scale(t == 'N' ? m : n, beta, y);
    if (t == 'N') {
        for (int j = 1; j <= n; ++j) {
            if (is_zero(x(j))) continue;
            const T s = alpha * x(j);
            for (int i = 1; i <= m; ++i) y(i) = y(i) + s * a(i, j);
        }
    } else {
        for (int j = 1; j <= n; ++j) {
            T s{};
            for (int i = 1; i <= m; ++i) s = s + op(t, a(i, j)) * x(i);
            y(j) = y(j) + alpha * s;
        }
    }
}

inline void symv(bool upper, int n, double alpha, M<double> a, V<double> x, double beta, V<double> y) {
    scale(n, beta, y);
    for (int j = 1; j <= n; ++j) {
        double t1 = alpha * x(j), t2 = 0.0;
        if (upper) {
            for (int i = 1; i < j; ++i) {
                y(i) += t1 * a(i, j);
                t2 += a(i, j) * x(i);
            }
            y(j) = y(j) + t1 * a(j, j) + alpha * t2;
        } else {
            y(j) += t1 * a(j, j);
            for (int i = j + 1; i <= n; ++i) {
                y(i) += t1 * a(i, j);
                t2 += a(i, j) * x(i);
            }
            y(j) += alpha * t2;
        }
    }
}

template <class T>
void trsv(bool upper, char t, bool nounit, int n, M<T> a, V<T> x) {
    if (t == 'N' && upper) {
        for (int j = n; j >= 1; --j) {
            if (is_zero(x(j))) continue;
            if (nounit) x(j) = x(j) / a(j, j);
            for (int i = j - 1; i >= 1; --i) x(i) = x(i) - x(j) * a(i, j);
        }
    } else if (t == 'N') {
        for (int j = 1; j <= n; ++j) {
            if (is_zero(x(j))) continue;
            if (nounit) x(j) = x(j) / a(j, j);
            for (int i = j + 1; i <= n; ++i) x(i) = x(i) - x(j) * a(i, j);
        }
    } else if (upper) {
        for (int j = 1; j <= n; ++j) {
            T s = x(j);
            for (int i = 1; i < j; ++i) s = s - op(t, a(i, j)) * x(i);
            if (nounit) s = s / op(t, a(j, j));
            x(j) = s;
        }
    } else {
        for (int j = n; j >= 1; --j) {
            T s = x(j);
            for (int i = n; i > j; --i) s = s - op(t, a(i, j)) * x(i);
            if (nounit) s = s / op(t, a(j, j));
            x(j) = s;
        }
    }
}

// A := A + alpha*x*op(y)', op conjugating for t = 'C'.
template <class T>
void ger(char t, int m, int n, T alpha, V<T> x, V<T> y, M<T> a) {
    for (int j = 1; j <= n; ++j) {
        if (is_zero(y(j))) continue;
        const T s = alpha * op(t, y(j));
        for (int i = 1; i <= m; ++i) a(i, j) = a(i, j) + x(i) * s;
    }
}

inline void syr2(bool upper, int n, double alpha, V<double> x, V<double> y, M<double> a) {
    for (int j = 1; j <= n; ++j) {
        if (x(j) == 0.0 && y(j) == 0.0) continue;
        double t1 = alpha * y(j), t2 = alpha * x(j);
        for (int i = upper ? 1 : j; i <= (upper ? j : n); ++i) a(i, j) = a(i, j) + x(i) * t1 + y(i) * t2;
    }
}

// op(A)*op(B) with the orders of the column-oriented reference loops.
template <class T>
void gemm(char ta, char tb, int m, int n, int k, T alpha, M<T> a, M<T> b, T beta, M<T> c) {
    auto opb = [&](int l, int j) { return tb == 'N' ? b(l, j) : op(tb, b(j, l)); };
    for (int j = 1; j <= n; ++j) {
        if (ta == 'N') {
            scale(m, beta, V<T>{&c(1, j), m, 1});
            for (int l = 1; l <= k; ++l) {
                if (is_zero(opb(l, j))) continue;
                const T s = alpha * opb(l, j);
                for (int i = 1; i <= m; ++i) c(i, j) = c(i, j) + s * a(i, l);
            }
        } else {
            for (int i = 1; i <= m; ++i) {
                T s{};
                for (int l = 1; l <= k; ++l) s = s + op(ta, a(l, i)) * opb(l, j);
                c(i, j) = is_zero(beta) ? alpha * s : alpha * s + beta * c(i, j);
            }
        }
    }
}

template <class T>
void trsm(bool left, bool upper, char t, bool nounit, int m, int n, T alpha, M<T> a, M<T> b) {
    const T one = orven::from_real<T>(1.0);
    auto opa = [&](int i, int j) { return op(t, a(i, j)); };
    auto scale_col = [&](int j, T s) {
        for (int i = 1; i <= m; ++i) b(i, j) = s * b(i, j);
    };
    if (left && t == 'N') {
        for (int j = 1; j <= n; ++j) {
            if (alpha != one) scale_col(j, alpha);
            for (int s = 1; s <= m; ++s) {
                int k = upper ? m + 1 - s : s;
                if (is_zero(b(k, j))) continue;
                if (nounit) b(k, j) = b(k, j) / a(k, k);
                for (int i = upper ? 1 : k + 1; i <= (upper ? k - 1 : m); ++i)
                    b(i, j) = b(i, j) - b(k, j) * a(i, k);
            }
        }
    } else if (left) {
        for (int j = 1; j <= n; ++j)
            for (int s = 1; s <= m; ++s) {
                int i = upper ? s : m + 1 - s;
                T r = alpha * b(i, j);
                for (int k = upper ? 1 : i + 1; k <= (upper ? i - 1 : m); ++k) r = r - opa(k, i) * b(k, j);
                if (nounit) r = r / opa(i, i);
                b(i, j) = r;
            }
    } else if (t == 'N') {
        for (int s = 1; s <= n; ++s) {
            int j = upper ? s : n + 1 - s;
            if (alpha != one) scale_col(j, alpha);
            for (int k = upper ? 1 : j + 1; k <= (upper ? j - 1 : n); ++k)
                if (!is_zero(a(k, j)))
                    for (int i = 1; i <= m; ++i) b(i, j) = b(i, j) - a(k, j) * b(i, k);
            if (nounit) scale_col(j, one / a(j, j));
        }
    } else {
        for (int s = 1; s <= n; ++s) {
            int k = upper ? n + 1 - s : s;
            if (nounit) scale_col(k, one / opa(k, k));
            for (int j = upper ? 1 : k + 1; j <= (upper ? k - 1 : n); ++j)
                if (!is_zero(opa(j, k)))
                    for (int i = 1; i <= m; ++i) b(i, j) = b(i, j) - opa(j, k) * b(i, k);
            if (alpha != one) scale_col(k, alpha);
        }
    }
}

inline void syrk(bool upper, bool trans, int n, int k, double alpha, M<double> a, double beta, M<double> c) {
    for (int j = 1; j <= n; ++j) {
        int lo = upper ? 1 : j, hi = upper ? j : n;
        if (!trans) {
            for (int i = lo; i <= hi; ++i)
                c(i, j) = beta == 0.0 ? 0.0 : (beta == 1.0 ? c(i, j) : beta * c(i, j));
            for (int l = 1; l <= k; ++l) {
                if (a(j, l) == 0.0) continue;
                double t = alpha * a(j, l);
                for (int i = lo; i <= hi; ++i) c(i, j) += t * a(i, l);
            }
        } else {
            for (int i = lo; i <= hi; ++i) {
                double t = 0.0;
                for (int l = 1; l <= k; ++l) t += a(l, i) * a(l, j);
                c(i, j) = beta == 0.0 ? alpha * t : alpha * t + beta * c(i, j);
            }
        }
    }
}

// ---------------------------------------------------------------- data

// Random values in [-1, 1) with a sprinkling of exact zeros and, when
// asked, infinities and NaNs (both parts of a complex value drawn alike).
template <class T = double>
std::vector<T> data(std::size_t n, unsigned seed, bool specials = true) {
    return orven_test::random_vector<T>(n, seed, specials);
}

// NaN in every part.
template <class T>
T nan_value() {
    const double nan = std::nan("");
    if constexpr (std::is_same_v<T, double>)
        return nan;
    else
        return T{nan, nan};
}

// A complex scalar for a table of real ones: 0, 1 and -1 stay exactly real
// (0 and 1 select the special cases, -1 is a common argument), the others
// gain an imaginary part.
template <class T>
T scalar(double v) {
    if constexpr (std::is_same_v<T, double>) {
        return v;
    } else {
        return v == 0.0 || v == 1.0 || v == -1.0 ? T{v, 0.0} : T{v, 0.5 - v};
    }
}

}  // namespace ref
