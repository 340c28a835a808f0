// Plain column-oriented loops of the real kernels, the yardstick the fast
// kernels must match bit for bit, and the helpers of those comparisons.
// Vector pointers point at element 1 with any nonzero increment; the
// scalar special cases (BETA = 0, ALPHA = 0, ...) are the callers' business:
// these loops cover the general path after the quick returns.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace ref {

// Position of element i (1-based) of an n-vector with increment inc in an
// array: the vector starts at the far end for a negative increment.
inline long pos(int n, int inc, int i) { return inc > 0 ? long(i - 1) * inc : long(n - i) * -inc; }

struct V {  // strided 1-based vector view
    double* p;
    int n, inc;
    double& operator()(int i) const { return p[pos(n, inc, i)]; }
};
struct M {  // column-major 1-based matrix view
    double* p;
    int ld;
    double& operator()(int i, int j) const { return p[(i - 1) + long(j - 1) * ld]; }
};

inline void gemv(bool trans, int m, int n, double alpha, M a, V x, double beta, V y) {
    const int leny = trans ? n : m;
    for (int i = 1; i <= leny; ++i) y(i) = beta == 0.0 ? 0.0 : (beta == 1.0 ? y(i) : beta * y(i));
    if (!trans) {
        for (int j = 1; j <= n; ++j) {
            if (x(j) == 0.0) continue;
            double t = alpha * x(j);
            for (int i = 1; i <= m; ++i) y(i) += t * a(i, j);
        }
    } else {
        for (int j = 1; j <= n; ++j) {
            double t = 0.0;
            for (int i = 1; i <= m; ++i) t += a(i, j) * x(i);
            y(j) += alpha * t;
        }
    }
}

inline void symv(bool upper, int n, double alpha, M a, V x, double beta, V y) {
    for (int i = 1; i <= n; ++i) y(i) = beta == 0.0 ? 0.0 : (beta == 1.0 ? y(i) : beta * y(i));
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

inline void trsv(bool upper, bool trans, bool nounit, int n, M a, V x) {
    if (!trans && upper) {
        for (int j = n; j >= 1; --j) {
            if (x(j) == 0.0) continue;
            if (nounit) x(j) /= a(j, j);
            for (int i = j - 1; i >= 1; --i) x(i) -= x(j) * a(i, j);
        }
    } else if (!trans) {
        for (int j = 1; j <= n; ++j) {
            if (x(j) == 0.0) continue;
            if (nounit) x(j) /= a(j, j);
            for (int i = j + 1; i <= n; ++i) x(i) -= x(j) * a(i, j);
        }
    } else if (upper) {
        for (int j = 1; j <= n; ++j) {
            double t = x(j);
            for (int i = 1; i < j; ++i) t -= a(i, j) * x(i);
            if (nounit) t /= a(j, j);
            x(j) = t;
        }
    } else {
        for (int j = n; j >= 1; --j) {
            double t = x(j);
            for (int i = n; i > j; --i) t -= a(i, j) * x(i);
            if (nounit) t /= a(j, j);
            x(j) = t;
        }
    }
}

inline void ger(int m, int n, double alpha, V x, V y, M a) {
    for (int j = 1; j <= n; ++j) {
        if (y(j) == 0.0) continue;
        double t = alpha * y(j);
        for (int i = 1; i <= m; ++i) a(i, j) += x(i) * t;
    }
}

inline void syr2(bool upper, int n, double alpha, V x, V y, M a) {
    for (int j = 1; j <= n; ++j) {
        if (x(j) == 0.0 && y(j) == 0.0) continue;
        double t1 = alpha * y(j), t2 = alpha * x(j);
        for (int i = upper ? 1 : j; i <= (upper ? j : n); ++i) a(i, j) = a(i, j) + x(i) * t1 + y(i) * t2;
    }
}

// op(A)*op(B) with the orders of the column-oriented reference loops.
inline void gemm(bool ta, bool tb, int m, int n, int k, double alpha, M a, M b, double beta, M c) {
    auto opb = [&](int l, int j) { return tb ? b(j, l) : b(l, j); };
    for (int j = 1; j <= n; ++j) {
        if (!ta) {
            for (int i = 1; i <= m; ++i) c(i, j) = beta == 0.0 ? 0.0 : (beta == 1.0 ? c(i, j) : beta * c(i, j));
            for (int l = 1; l <= k; ++l) {
                if (opb(l, j) == 0.0) continue;
                double t = alpha * opb(l, j);
                for (int i = 1; i <= m; ++i) c(i, j) += t * a(i, l);
            }
        } else {
            for (int i = 1; i <= m; ++i) {
                double t = 0.0;
                for (int l = 1; l <= k; ++l) t += a(l, i) * opb(l, j);
                c(i, j) = beta == 0.0 ? alpha * t : alpha * t + beta * c(i, j);
            }
        }
    }
}

inline void trsm(bool left, bool upper, bool trans, bool nounit, int m, int n, double alpha, M a, M b) {
    if (left && !trans) {
        for (int j = 1; j <= n; ++j) {
            if (alpha != 1.0)
                for (int i = 1; i <= m; ++i) b(i, j) = alpha * b(i, j);
            for (int s = 1; s <= m; ++s) {
                int k = upper ? m + 1 - s : s;
                if (b(k, j) == 0.0) continue;
                if (nounit) b(k, j) /= a(k, k);
                for (int i = upper ? 1 : k + 1; i <= (upper ? k - 1 : m); ++i) b(i, j) -= b(k, j) * a(i, k);
            }
        }
    } else if (left) {
        for (int j = 1; j <= n; ++j)
            for (int s = 1; s <= m; ++s) {
                int i = upper ? s : m + 1 - s;
                double t = alpha * b(i, j);
                for (int k = upper ? 1 : i + 1; k <= (upper ? i - 1 : m); ++k) t -= a(k, i) * b(k, j);
                if (nounit) t /= a(i, i);
                b(i, j) = t;
            }
    } else if (!trans) {
        for (int s = 1; s <= n; ++s) {
            int j = upper ? s : n + 1 - s;
            if (alpha != 1.0)
                for (int i = 1; i <= m; ++i) b(i, j) = alpha * b(i, j);
            for (int k = upper ? 1 : j + 1; k <= (upper ? j - 1 : n); ++k)
                if (a(k, j) != 0.0)
                    for (int i = 1; i <= m; ++i) b(i, j) -= a(k, j) * b(i, k);
            if (nounit) {
                double t = 1.0 / a(j, j);
                for (int i = 1; i <= m; ++i) b(i, j) = t * b(i, j);
            }
        }
    } else {
        for (int s = 1; s <= n; ++s) {
            int k = upper ? n + 1 - s : s;
            if (nounit) {
                double t = 1.0 / a(k, k);
                for (int i = 1; i <= m; ++i) b(i, k) = t * b(i, k);
            }
            for (int j = upper ? 1 : k + 1; j <= (upper ? k - 1 : n); ++j)
                if (a(j, k) != 0.0)
                    for (int i = 1; i <= m; ++i) b(i, j) -= a(j, k) * b(i, k);
            if (alpha != 1.0)
                for (int i = 1; i <= m; ++i) b(i, k) = alpha * b(i, k);
        }
    }
}

inline void syrk(bool upper, bool trans, int n, int k, double alpha, M a, double beta, M c) {
    for (int j = 1; j <= n; ++j) {
        int lo = upper ? 1 : j, hi = upper ? j : n;
        if (!trans) {
            for (int i = lo; i <= hi; ++i) c(i, j) = beta == 0.0 ? 0.0 : (beta == 1.0 ? c(i, j) : beta * c(i, j));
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
// asked, infinities and NaNs.
inline std::vector<double> data(std::size_t n, unsigned seed, bool specials = true) {
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (auto& e : v) {
        const unsigned r = unsigned(g() % 1000);
        if (r < 60) e = 0.0;
        else if (specials && r < 63) e = INFINITY;
        else if (specials && r < 66) e = -INFINITY;
        else if (specials && r < 69) e = NAN;
        else e = u(g);
    }
    return v;
}

// Bitwise equality, any NaN equal to any NaN.
inline bool same(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline ::testing::AssertionResult same_bits(const std::vector<double>& got, const std::vector<double>& want) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!same(got[i], want[i]))
            return ::testing::AssertionFailure() << "element " << i << ": " << got[i] << " vs " << want[i];
    return ::testing::AssertionSuccess();
}

}  // namespace ref
