// SPDX-License-Identifier: BSD-3-Clause
// General real solver with iterative refinement: F04ATF, the refinement
// F04AHF and the solve with the Crout factors F04AJF.
#include <cstring>
#include <string>

#include "orven/detail/residuals.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/solvers.hpp"
#include "orven/detail/lu.hpp"
#include "refine.hpp"
#include "scaled.hpp"

namespace orven {

namespace {

// The refinement of F04AHF for one right-hand side, on the system
// (2^ea*A)*y = 2^eb*b: AA and RPIV hold the Crout factors of 2^ea*A, and
// every residual is formed from A and B scaled element by element as they
// are read, exactly as for their scaled copies (dd::residual_rows_scaled).
// Y receives y = 2^(eb-ea)*x; R is workspace.
void refine_scaled(int N, const double* A, int IA, const double* AA, int IAA, const double* RPIV,
                   const double* B, int ea, int eb, double* Y, double* R, int& ITER, int& IFAIL) {
    bool first = true;
    solvers::refine(
        N, 1, B, N, X02AJF(), Y, N, R, N, ITER, IFAIL, "F04AHF",
        [&] {
            if (first) scaling::scale(eb, N, R);  // R held b as it was given
            first = false;
            F04AJF(N, 1, AA, IAA, RPIV, R, N);
        },
        [&](int) { dd::residual_rows_scaled(N, N, A, IA, ea, Y, B, eb, R); });
}

}  // namespace

// F04ATF: see orven/solvers.hpp.  A matrix whose largest element lies
// outside the safe range of scaling.hpp (2^-500 to 2^500) is factorized
// multiplied by a power of two that brings it into the range, and the
// right-hand side is taken likewise by its own power; the refinement then
// works on the scaled system (refine_scaled), the solution is multiplied by
// the ratio of the two powers and the factors in AA are multiplied back
// (solvers::unscale_crout).
void F04ATF(const double* A, int IA, const double* B, int N, double* C, double* AA, int IAA, double* WK1,
            double* WK2, int& IFAIL) {
    int code = 0;
    std::string rec;
    const int n1 = N > 1 ? N : 1;
    if (N < 0) {
        code = 3;
        rec = solvers::n_negative(N);
    } else if (IA < n1) {
        code = 3;
        rec = solvers::ld_too_small("IA", IA, N);
    } else if (IAA < n1) {
        code = 3;
        rec = solvers::ld_too_small("IAA", IAA, N);
    } else {
        using namespace scaling;
        CMat a(A, IA);
        Mat aa(AA, IAA);
        for (int j = 1; j <= N; ++j) std::memcpy(aa.col(j), a.col(j), sizeof(double) * N);
        const int ea = exponent(norm(Part::All, N, N, A, IA));
        const int eb = exponent(norm(N, B));
        scale(ea, Part::All, N, N, AA, IAA);
        int info = 0;
        F07ADG(N, N, AA, IAA, WK1, info);
        if (info != 0) {
            code = 1;
            rec = solvers::record(" ** Matrix A is approximately singular.");
        } else if (N >= 1) {
            int iter = 0, f = 1;
            if (ea == 0 && eb == 0) {
                F04AHF(N, 1, A, IA, AA, IAA, WK1, B, N, X02AJF(), C, N, WK2, N, iter, f);
            } else {
                refine_scaled(N, A, IA, AA, IAA, WK1, B, ea, eb, C, WK2, iter, f);
                scale(ea - eb, N, C);
            }
            if (f != 0) {
                code = 2;
                rec = solvers::record(" ** Matrix A is too ill-conditioned.");
            }
        }
        if (N >= 1) solvers::unscale_crout(ea, N, AA, IAA, info, WK1);
    }
    IFAIL = P01ABF(IFAIL, code, "F04ATF", code != 0 ? 1 : 0, &rec);
}

// F04AHF: see orven/solvers.hpp.  The residuals of a column are formed
// several rows at a time (dd::residual_rows), each row exactly as X03AAF
// forms it.
void F04AHF(int N, int NRHS, const double* A, int IA, const double* AA, int IAA, const double* RPIV,
            const double* B, int IB, double EPS, double* X, int IX, double* R, int IR, int& ITER,
            int& IFAIL) {
    CMat b(B, IB);
    Mat x(X, IX), r(R, IR);
    solvers::refine(
        N, NRHS, B, IB, EPS, X, IX, R, IR, ITER, IFAIL, "F04AHF",
        [&] { F04AJF(N, NRHS, AA, IAA, RPIV, R, IR); },
        [&](int i) { dd::residual_rows(N, N, A, IA, x.col(i), b.col(i), r.col(i)); });
}

// F04AJF: see orven/solvers.hpp.  Pivot i is RPIV(i) + 0.5 truncated.
void F04AJF(int N, int NRHS, const double* AA, int IAA, const double* RPIV, double* B, int IB) {
    Mat b(B, IB);
    for (int i = 1; i <= N; ++i) {
        const int p = int(RPIV[i - 1] + 0.5);
        if (p != i) F06EGF(NRHS, b.at(i, 1), IB, b.at(p, 1), IB);
    }
    for (int c = 1; c <= NRHS; ++c) {
        F06PJF('L', 'N', 'N', N, AA, IAA, b.col(c), 1);
        F06PJF('U', 'N', 'U', N, AA, IAA, b.col(c), 1);
    }
}

}  // namespace orven
