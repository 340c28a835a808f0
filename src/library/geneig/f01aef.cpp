// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <string>

#include "orven/geneig.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"

namespace orven {

namespace {

std::string record(const std::string& text) { return fixed(text, 80); }

constexpr long kPanel = 32;  // columns per panel of the two passes

// The products with the columns before the panel p0..p1: rows i..N of
// each column i of the panel, in the lower triangle of A, receive
// X(r, j)*(-Y(i, j)) for j = 1..p0-1 in turn, a zero Y(i, j) skipped:
// matrix-vector products on the panel's own rows, one matrix product on
// the rows below it (the same operations, element by element).
void earlier_columns(long N, long p0, long p1, Mat a, long IA, Mat x, long IX, Mat y, long IY) {
    if (p0 == 1) return;
    for (long i = p0; i <= p1; ++i)
        F06PAF('N', int(p1 - i + 1), int(p0 - 1), -1.0, x.at(i, 1), int(IX), y.at(i, 1), int(IY), 1.0,
               a.at(i, i), 1);
    if (p1 < N)
        F06YAF('N', 'T', int(N - p1), int(p1 - p0 + 1), int(p0 - 1), -1.0, x.at(p1 + 1, 1), int(IX),
               y.at(p0, 1), int(IY), 1.0, a.at(p1 + 1, p0), int(IA));
}

// W = A L^-T on the lower triangle of A, a panel of columns at a time.
// Element (r, i) receives W(r, j)*(-L(i, j)) for j = 1..i-1 in turn (a
// zero L(i, j) skipped), then the division by L(i, i): the products with
// the columns before the panel come from one matrix product (the rows
// below the panel) or a matrix-vector product (the panel's own rows), then
// those with the panel's earlier columns, column by column.
void multiply_by_inverse_transpose(long N, Mat a, long IA, Mat b, long IB) {
    for (long p0 = 1; p0 <= N; p0 += kPanel) {
        const long p1 = std::min(p0 + kPanel - 1, N);
        earlier_columns(N, p0, p1, a, IA, a, IA, b, IB);
        for (long i = p0; i <= p1; ++i) {
            F06PAF('N', int(N - i + 1), int(i - p0), -1.0, a.at(i, p0), int(IA), b.at(i, p0), int(IB), 1.0,
                   a.at(i, i), 1);
            const double lii = b(i, i);
            for (long r = i; r <= N; ++r) a(r, i) = a(r, i) / lii;
        }
    }
}

// Rows j0..j1 of the forward substitution of column i of A with L: a step j
// is skipped when A(j, i) is exactly zero (recorded in skip[j - j0]), else
// A(j, i) is divided by L(j, j) and its products are subtracted from rows
// j+1..j1.  Returns whether a division gave an exact zero from a nonzero
// value.
bool substitute(Mat a, Mat b, long i, long j0, long j1, bool* skip) {
    bool exact_zero = false;
    for (long j = j0; j <= j1; ++j) {
        double& xj = a(j, i);
        skip[j - j0] = xj == 0.0;
        if (skip[j - j0]) continue;
        xj = xj / b(j, j);
        if (xj == 0.0) exact_zero = true;
        const double t = xj;
        for (long r = j + 1; r <= j1; ++r) a(r, i) = a(r, i) - t * b(r, j);
    }
    return exact_zero;
}

// The forward substitution of the panel's columns p0..p1 through rows
// p1+1..N: row blocks in turn, each solved in place (its skipped steps
// recorded), then its products subtracted from the rows below by one matrix
// product, as the column substitution would subtract them, one step at a
// time: the product skips zero multipliers, which is the substitution's
// rule unless a division gave an exact zero from a nonzero value; a block
// where that happened takes its steps one by one.
void solve_below(long N, long p0, long p1, Mat a, long IA, Mat b, long IB, bool* skipped) {
    const long jb = p1 - p0 + 1;
    for (long q0 = p1 + 1; q0 <= N; q0 += kPanel) {
        const long q1 = std::min(q0 + kPanel - 1, N), qb = q1 - q0 + 1;
        auto skip = [&](long j, long i) -> bool& { return skipped[(j - q0) + (i - p0) * qb]; };
        bool exact_zero = false;
        for (long i = p0; i <= p1; ++i) exact_zero |= substitute(a, b, i, q0, q1, &skip(q0, i));
        if (q1 == N) break;
        if (!exact_zero) {
            F06YAF('N', 'N', int(N - q1), int(jb), int(qb), -1.0, b.at(q1 + 1, q0), int(IB), a.at(q0, p0),
                   int(IA), 1.0, a.at(q1 + 1, p0), int(IA));
        } else {
            for (long i = p0; i <= p1; ++i)
                for (long j = q0; j <= q1; ++j) {
                    if (skip(j, i)) continue;
                    const double t = a(j, i);
                    for (long r = q1 + 1; r <= N; ++r) a(r, i) = a(r, i) - t * b(r, j);
                }
        }
    }
}

// C = L^-1 W on the lower triangle of A, a panel of columns at a time.
// Element (r, i) receives C(i, j)*(-L(r, j)) for j < i (the known part of
// the column, mirrored from row i; a zero C(i, j) skipped) and then the
// forward substitution: -C(j, i)*L(r, j) for j = i..r-1, a step skipped
// when C(j, i) was exactly zero before its division, then the division
// by L(r, r).  By panels: the products with the columns before the panel
// (one matrix product below the panel), then the panel's own triangle
// (column by column, the substitution recording its skipped steps), then
// the products with the panel's symmetric block (one matrix product below
// the panel), then the substitution below the panel (solve_below).  The
// matrix product skips zero
// multipliers, which is the substitution's rule unless a division gave an
// exact zero from a nonzero value; a panel where that happened takes the
// steps one by one instead.
void multiply_by_inverse(long N, Mat a, long IA, Mat b, long IB) {
    double sym[kPanel * kPanel];
    bool skipped[kPanel * kPanel];
    for (long p0 = 1; p0 <= N; p0 += kPanel) {
        const long p1 = std::min(p0 + kPanel - 1, N), jb = p1 - p0 + 1;
        Mat s(sym, jb);
        auto skip = [&](long j, long i) -> bool& { return skipped[(j - p0) + (i - p0) * jb]; };
        earlier_columns(N, p0, p1, a, IA, b, IB, a, IA);
        bool exact_zero = false;  // a division gave 0 from a nonzero value
        for (long i = p0; i <= p1; ++i) {
            F06PAF('N', int(p1 - i + 1), int(i - p0), -1.0, b.at(i, p0), int(IB), a.at(i, p0), int(IA), 1.0,
                   a.at(i, i), 1);
            exact_zero |= substitute(a, b, i, i, p1, &skip(i, i));
        }
        if (p1 == N) continue;
        const long m = N - p1;
        if (!exact_zero) {
            for (long i = p0; i <= p1; ++i)
                for (long j = p0; j <= p1; ++j) s(j - p0 + 1, i - p0 + 1) = j < i ? a(i, j) : a(j, i);
            F06YAF('N', 'N', int(m), int(jb), int(jb), -1.0, b.at(p1 + 1, p0), int(IB), sym, int(jb), 1.0,
                   a.at(p1 + 1, p0), int(IA));
        } else {
            for (long i = p0; i <= p1; ++i) {
                F06PAF('N', int(m), int(i - p0), -1.0, b.at(p1 + 1, p0), int(IB), a.at(i, p0), int(IA), 1.0,
                       a.at(p1 + 1, i), 1);
                for (long j = i; j <= p1; ++j) {
                    if (skip(j, i)) continue;
                    const double t = a(j, i);
                    for (long r = p1 + 1; r <= N; ++r) a(r, i) = a(r, i) - t * b(r, j);
                }
            }
        }
        solve_below(N, p0, p1, a, IA, b, IB, skipped);
    }
}

}  // namespace

// F01AEF: reduces A x = lambda B x, A symmetric and B symmetric
// positive-definite, both given by their upper triangles, to the standard
// symmetric problem C y = lambda y with C = L^-1 A L^-T, B = L L'.
//   N      order (>= 0).
//   A(IA, N) in: upper triangle (diagonal included) of A.  out: the lower
//          triangle, diagonal included, holds that of C; the strictly upper
//          triangle is unchanged.
//   B(IB, N) in: upper triangle of B.  out: the strictly lower triangle
//          holds that of L; the upper triangle, diagonal included, is as on
//          entry.
//   DL     out: the diagonal of L.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  B is not positive-definite (its diagonal is restored; A and the
//        lower triangle of B hold partial results);
//     2  N < 0, IA < max(1, N) or IB < max(1, N); nothing is changed.
// Each failure writes one message line.
//
// The lower triangle of A first receives W = A L^-T, then C = L^-1 W (the
// known part of each column of C, mirrored from its row, and forward
// substitution for the rest), each element by the operations of the
// column-by-column passes, in their order, organised in panels around
// matrix products (see the two functions above).
void F01AEF(int N, double* A, int IA, double* B, int IB, double* DL, int& IFAIL) {
    std::string rec;
    int code = 0;
    if (N < 0) {
        code = 2;
        rec = record(" ** On entry, N.lt.0: N =" + fmt_int(N, 16));
    } else if (IA < (N > 1 ? N : 1)) {
        code = 2;
        rec = record(" ** On entry, IA.lt.max(1,N): IA =" + fmt_int(IA, 16) + ", N =" + fmt_int(N, 16));
    } else if (IB < (N > 1 ? N : 1)) {
        code = 2;
        rec = record(" ** On entry, IB.lt.max(1,N): IB =" + fmt_int(IB, 16) + ", N =" + fmt_int(N, 16));
    }
    if (code != 0) {
        IFAIL = P01ABF(IFAIL, code, "F01AEF", 1, &rec);
        return;
    }
    Mat a(A, IA), b(B, IB);
    Vec dl(DL);
    for (long j = 1; j <= N; ++j) {
        for (long i = 1; i <= j; ++i) {
            a(j, i) = a(i, j);
            b(j, i) = b(i, j);
        }
        dl(j) = b(j, j);
    }

    int info = 0;
    F07FDF('L', N, B, IB, info);
    if (info != 0) {
        rec = record(" ** Matrix B is not positive-definite.");
        F06EFF(N, DL, 1, B, IB + 1);
        IFAIL = P01ABF(IFAIL, 1, "F01AEF", 1, &rec);
        return;
    }

    multiply_by_inverse_transpose(N, a, IA, b, IB);
    multiply_by_inverse(N, a, IA, b, IB);

    F06EGF(N, DL, 1, B, IB + 1);
    IFAIL = P01ABF(IFAIL, 0, "F01AEF", 0, nullptr);
}

}  // namespace orven
