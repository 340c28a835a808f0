// SPDX-License-Identifier: BSD-3-Clause
// Shared pieces of the LU and Cholesky tests: test matrices, norms,
// straightforward column-by-column factorizations to compare the library
// with bit for bit, the block-size guard and the capture of an
// illegal-argument report.  (Random and padded matrices and the bit
// comparison are those of test_support.hpp.)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "capture.hpp"
#include "test_support.hpp"
#include "orven/blocksize.hpp"
#include "orven/services.hpp"
#include "orven/detail/blocksize.hpp"

namespace lu_test {

using orven_test::Matrix;
using orven_test::norm1;
using orven_test::random_matrix;
using orven_test::same_bits;

// Symmetric positive definite: B*B'/n + I, both triangles filled.
inline Matrix spd_matrix(int n, int ld, std::uint64_t seed) {
    Matrix b = random_matrix(n, n, n, seed);
    Matrix a(n, n, ld);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            double s = 0.0;
            for (int k = 1; k <= n; ++k) s += b(i, k) * b(j, k);
            a(i, j) = s / n + (i == j ? 1.0 : 0.0);
        }
    return a;
}

// Exact zeros in every seventh element of column 3 onwards, and one
// infinity and one NaN late in the matrix: the optimized paths must skip and
// propagate exactly as the plain steps do.
inline void sprinkle_specials(Matrix& a) {
    for (int j = 3; j <= a.n; ++j)
        for (int i = 1 + j % 7; i <= a.m; i += 7) a(i, j) = 0.0;
    a(a.m - 2, a.n - 1) = HUGE_VAL;
    a(a.m - 1, a.n - 3) = std::nan("");
}

inline double eps() { return orven::X02AJF(); }

// ---------------------------------------------------------------- reference
// Column-by-column eliminations written out with plain loops, in the order
// of the library's descriptions: the library must agree with them bit for
// bit (a zero multiplier skips its update, as in the kernels).

inline void ref_scale(double* x, long n, long inc, double alpha) {
    for (long i = 0; i < n; ++i) {
        double& e = x[i * inc];
        if (alpha == 0.0)
            e = 0.0;
        else if (alpha == -1.0)
            e = -e;
        else if (alpha != 1.0)
            e = alpha * e;
    }
}

// A(j+1..m, j+1..n) -= A(j+1..m, j) * A(j, j+1..n), column by column.
inline void ref_rank1(Matrix& A, int j) {
    for (int c = j + 1; c <= A.n; ++c) {
        if (A(j, c) == 0.0) continue;
        const double t = -1.0 * A(j, c);
        for (int i = j + 1; i <= A.m; ++i) A(i, c) = A(i, c) + A(i, j) * t;
    }
}

inline void ref_swap_rows(Matrix& A, int r1, int r2) {
    for (int c = 1; c <= A.n; ++c) std::swap(A(r1, c), A(r2, c));
}

inline int ref_getf2(Matrix& A, std::vector<int>& ipiv) {
    int info = 0;
    const int mn = std::min(A.m, A.n);
    ipiv.assign(mn, 0);
    for (int j = 1; j <= mn; ++j) {
        int p = j;
        double best = std::fabs(A(j, j));
        for (int i = j + 1; i <= A.m; ++i)
            if (std::fabs(A(i, j)) > best) best = std::fabs(A(i, j)), p = i;
        ipiv[j - 1] = p;
        if (A(p, j) != 0.0) {
            if (p != j) ref_swap_rows(A, j, p);
            if (j < A.m) ref_scale(&A(j + 1, j), A.m - j, 1, 1.0 / A(j, j));
        } else if (info == 0) {
            info = j;
        }
        if (j < mn) ref_rank1(A, j);
    }
    return info;
}

// Reciprocal row norms as the Crout driver forms them.
inline std::vector<double> ref_row_scales(const Matrix& A) {
    std::vector<double> r(A.m, 0.0);
    for (int j = 1; j <= A.n; ++j)
        for (int i = 1; i <= A.m; ++i) r[i - 1] += A(i, j) * A(i, j);
    for (double& x : r) x = 1.0 / std::sqrt(x);
    return r;
}

inline int ref_crout(Matrix& A, std::vector<double>& rpiv) {
    const double tol = 8.0 * eps();
    const int mn = std::min(A.m, A.n);
    for (int j = 1; j <= mn; ++j) {
        double best = 0.0;
        int p = j;
        for (int i = j; i <= A.m; ++i) {
            const double v = std::fabs(A(i, j)) * rpiv[i - 1];
            if (v > best) best = v, p = i;
        }
        rpiv[p - 1] = rpiv[j - 1];
        rpiv[j - 1] = p;
        if (best < tol) return j;
        if (p != j) ref_swap_rows(A, j, p);
        if (j < A.n) ref_scale(&A(j, j + 1), A.n - j, A.ld, 1.0 / A(j, j));
        if (j < mn) ref_rank1(A, j);
    }
    return 0;
}

inline int ref_potf2(Matrix& A, bool upper) {
    const int n = A.n;
    for (int j = 1; j <= n; ++j) {
        double s = 0.0;
        for (int k = 1; k < j; ++k) s += upper ? A(k, j) * A(k, j) : A(j, k) * A(j, k);
        double d = A(j, j) - s;
        if (!(d > 0.0)) {
            A(j, j) = d;
            return j;
        }
        d = std::sqrt(d);
        A(j, j) = d;
        if (upper) {
            for (int c = j + 1; c <= n; ++c) {
                double t = 0.0;
                for (int k = 1; k < j; ++k) t += A(k, c) * A(k, j);
                A(j, c) = A(j, c) + -1.0 * t;
            }
            if (j < n) ref_scale(&A(j, j + 1), n - j, A.ld, 1.0 / d);
        } else {
            for (int k = 1; k < j; ++k) {
                if (A(j, k) == 0.0) continue;
                const double t = -1.0 * A(j, k);
                for (int i = j + 1; i <= n; ++i) A(i, j) = A(i, j) + t * A(i, k);
            }
            if (j < n) ref_scale(&A(j + 1, j), n - j, 1, 1.0 / d);
        }
    }
    return 0;
}

// ---------------------------------------------------------------- helpers

// Stores a block size under NAME for the life of the guard, then 1 again.
struct BlockSize {
    const char* name;
    BlockSize(const char* routine, int nb) : name(routine) { orven::F07ZAZ(1, name, nb, 1); }
    ~BlockSize() {
        int one = 1;
        orven::F07ZAZ(1, name, one, 1);
    }
};

// Runs CALL, which must end in an illegal-argument report of argument ARG
// by the routine whose 13-character text is TEXT; checks the lines written,
// the failure's code and the INFO the call left.
template <class Call>
void expect_illegal(const std::string& text, int arg, const int& info, Call call) {
    const auto f = orven_test::hard_failure(call);
    if (!f.ended) {
        ADD_FAILURE() << text << " accepted argument " << arg;
        return;
    }
    const std::string name = text.substr(0, 6);
    std::string tail = std::to_string(-arg);
    tail = std::string(6 - tail.size(), ' ') + tail;
    EXPECT_EQ(f.lines, (std::vector<std::string>{
                           orven_test::illegal_argument_record(text, arg),
                           " ** ABNORMAL EXIT from ORVEN Library routine " + name + ": INFO =" + tail,
                           " ** ORVEN hard failure - execution terminated"}))
        << text << " argument " << arg;
    EXPECT_EQ(f.code, -arg);
    EXPECT_EQ(f.routine, name);
    EXPECT_EQ(info, -arg);
}

}  // namespace lu_test
