// SPDX-License-Identifier: BSD-3-Clause
// Symmetric positive-definite solver with iterative refinement: F04ASF, the
// refinement F04AFF and the solve with the Cholesky factor F04AGF.
#include <string>

#include "orven/detail/residuals.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/solvers.hpp"
#include "refine.hpp"

namespace orven {

namespace {

// A(i, j) := A(j, i) for i > j: the upper triangle mirrored into the lower
// one, in square tiles so that both the rows read and the columns written
// stay in cache.
void mirror_upper(int N, Mat a) {
    constexpr int T = 32;
    for (int j0 = 1; j0 <= N; j0 += T) {
        const int j1 = j0 + T - 1 < N ? j0 + T - 1 : N;
        for (int i0 = j0; i0 <= N; i0 += T) {
            const int i1 = i0 + T - 1 < N ? i0 + T - 1 : N;
            for (int j = j0; j <= j1; ++j)
                for (int i = (i0 > j + 1 ? i0 : j + 1); i <= i1; ++i) a(i, j) = a(j, i);
        }
    }
}

}  // namespace

// F04ASF: see orven/solvers.hpp.
void F04ASF(double* A, int IA, const double* B, int N, double* C, double* WK1, double* WK2, int& IFAIL) {
    int code = 0, nrec = 0;
    std::string rec[2];
    if (N < 0) {
        code = 3;
        rec[nrec++] = solvers::n_negative(N);
    } else if (IA < (N > 1 ? N : 1)) {
        code = 3;
        rec[nrec++] = solvers::ld_too_small("IA", IA, N);
    } else if (N > 0) {
        Mat a(A, IA);
        mirror_upper(N, a);
        for (int j = 1; j <= N; ++j) WK1[j - 1] = a(j, j);
        int info = 0;
        F07FDF('L', N, A, IA, info);
        if (info != 0) {
            code = 1;
            rec[nrec++] = solvers::record(" ** Matrix A is not positive-definite.");
            for (int i = 1; i <= N; ++i) a(i, i) = WK1[i - 1];
        } else {
            for (int i = 1; i <= N; ++i) {
                const double l = a(i, i);
                a(i, i) = WK1[i - 1];
                WK1[i - 1] = 1.0 / l;
            }
            int iter = 0, f = 1;
            F04AFF(N, 1, A, IA, WK1, B, N, X02AJF(), C, N, WK2, N, iter, f);
            if (f == 1) {
                code = 2;
                rec[nrec++] = solvers::record(" ** Matrix A is too ill-conditioned;");
                rec[nrec++] = solvers::record("    iterative refinement fails to improve the solution.");
            }
        }
    }
    IFAIL = P01ABF(IFAIL, code, "F04ASF", nrec, rec);
}

// F04AFF: see orven/solvers.hpp.  The residuals of a column are formed
// several rows at a time (dd::residual_sym_upper), each row exactly as the
// two X03AAF calls over its column and its row form it.
void F04AFF(int N, int NRHS, double* A, int IA, double* WK1, const double* B, int IB, double EPS, double* X,
            int IX, double* R, int IR, int& ITER, int& IFAIL) {
    CMat b(B, IB);
    Mat x(X, IX), r(R, IR);
    solvers::refine(
        N, NRHS, B, IB, EPS, X, IX, R, IR, ITER, IFAIL, "F04AFF",
        [&] { F04AGF(N, NRHS, A, IA, WK1, R, IR, R, IR); },
        [&](int i) { dd::residual_sym_upper(N, A, IA, x.col(i), b.col(i), r.col(i)); });
}

// F04AGF: see orven/solvers.hpp.
void F04AGF(int N, int NRHS, double* A, int IA, double* WK1, const double* B, int IB, double* X, int IX) {
    Mat a(A, IA), x(X, IX);
    CMat b(B, IB);
    for (int i = 1; i <= N; ++i) {
        const double t = WK1[i - 1];
        WK1[i - 1] = a(i, i);
        a(i, i) = 1.0 / t;
    }
    for (int c = 1; c <= NRHS; ++c) {
        if (x.col(c) != b.col(c))
            for (int j = 1; j <= N; ++j) x(j, c) = b(j, c);
        F06PJF('L', 'N', 'N', N, A, IA, x.col(c), 1);
        F06PJF('L', 'T', 'N', N, A, IA, x.col(c), 1);
    }
    for (int i = 1; i <= N; ++i) {
        const double t = a(i, i);
        a(i, i) = WK1[i - 1];
        WK1[i - 1] = 1.0 / t;
    }
}

}  // namespace orven
