// SPDX-License-Identifier: BSD-3-Clause
// Test matrices and accuracy measures for the symmetric eigenvalue tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "orven/services.hpp"
#include "test_support.hpp"

namespace symeig_test {

using orven_test::kNaN;

using orven_test::Rng;

// A dense symmetric n by n matrix (leading dimension n) with element access.
struct Sym {
    int n;
    std::vector<double> a;
    explicit Sym(int order) : n(order), a(static_cast<size_t>(order) * order, 0.0) {}
    double& operator()(int i, int j) { return a[(i - 1) + static_cast<size_t>(j - 1) * n]; }
    double operator()(int i, int j) const { return a[(i - 1) + static_cast<size_t>(j - 1) * n]; }
    void set(int i, int j, double v) {
        (*this)(i, j) = v;
        (*this)(j, i) = v;
    }
    // The array a routine receives: the lower triangle with leading
    // dimension ld; the rows below n and the strictly upper triangle hold
    // NaN, which the routines must never read.
    std::vector<double> lower(int ld) const {
        std::vector<double> out(static_cast<size_t>(ld) * n, kNaN);
        for (int j = 1; j <= n; ++j)
            for (int i = j; i <= n; ++i) out[(i - 1) + static_cast<size_t>(j - 1) * ld] = (*this)(i, j);
        return out;
    }
    double norm1() const {
        double best = 0.0;
        for (int j = 1; j <= n; ++j) {
            double s = 0.0;
            for (int i = 1; i <= n; ++i) s += std::fabs((*this)(i, j));
            best = std::max(best, s);
        }
        return best;
    }
};

inline Sym random_sym(int n, std::uint64_t seed) {
    Rng r(seed);
    Sym s(n);
    for (int j = 1; j <= n; ++j)
        for (int i = j; i <= n; ++i) s.set(i, j, r.next());
    return s;
}

// Symmetric tridiagonal matrix with diagonal d and couplings e (e[k]
// couples rows k+1 and k+2, 0-based vectors).
inline Sym tridiagonal(const std::vector<double>& d, const std::vector<double>& e) {
    Sym s(static_cast<int>(d.size()));
    for (int i = 1; i <= s.n; ++i) s(i, i) = d[i - 1];
    for (int i = 1; i < s.n; ++i) s.set(i + 1, i, e[i - 1]);
    return s;
}

// Wilkinson's W(2m+1)+: diagonal |m - i| for i = 0..2m, couplings 1.
inline Sym wilkinson(int m) {
    std::vector<double> d, e;
    for (int i = 0; i <= 2 * m; ++i) d.push_back(std::abs(m - i));
    e.assign(2 * m, 1.0);
    return tridiagonal(d, e);
}

inline double eps() { return orven::X02AJF(); }

// ||A V - V diag(w)||_1 / (n eps ||A||_1), V with leading dimension ldv.
inline double residual(const Sym& A, const double* w, const double* V, int ldv) {
    const int n = A.n;
    double worst = 0.0;
    for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int i = 1; i <= n; ++i) {
            double t = 0.0;
            for (int k = 1; k <= n; ++k) t += A(i, k) * V[(k - 1) + static_cast<size_t>(j) * ldv];
            s += std::fabs(t - w[j] * V[(i - 1) + static_cast<size_t>(j) * ldv]);
        }
        worst = std::max(worst, s);
    }
    return worst / (n * eps() * A.norm1());
}

// ||V'V - I||_1 / (n eps).
inline double orthogonality(int n, const double* V, int ldv) {
    double worst = 0.0;
    for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int i = 0; i < n; ++i) {
            double t = 0.0;
            for (int k = 0; k < n; ++k)
                t += V[k + static_cast<size_t>(i) * ldv] * V[k + static_cast<size_t>(j) * ldv];
            s += std::fabs(t - (i == j ? 1.0 : 0.0));
        }
        worst = std::max(worst, s);
    }
    return worst / (n * eps());
}

}  // namespace symeig_test
