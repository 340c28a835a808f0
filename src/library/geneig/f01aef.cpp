#include <string>

#include "orven/geneig.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"

namespace orven {

namespace {

std::string record(const std::string& text) { return fixed(text, 80); }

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
// The lower triangle of A first receives W = A L^-T column by column (each
// element has the products with the earlier columns subtracted, then is
// divided by the diagonal of L), then C = L^-1 W column by column: the
// products with the known part of the column (the mirrored row of C) are
// subtracted and the rest of the column is found by forward substitution.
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

    // W = A L^-T, lower triangle.
    for (long i = 1; i <= N; ++i) {
        F06PAF('N', int(N - i + 1), int(i - 1), -1.0, a.at(i, 1), IA, b.at(i, 1), IB, 1.0, a.at(i, i), 1);
        const double lii = b(i, i);
        for (long r = i; r <= N; ++r) a(r, i) = a(r, i) / lii;
    }
    // C = L^-1 W, lower triangle.
    for (long i = 1; i <= N; ++i) {
        F06PAF('N', int(N - i + 1), int(i - 1), -1.0, b.at(i, 1), IB, a.at(i, 1), IA, 1.0, a.at(i, i), 1);
        F06PJF('L', 'N', 'N', int(N - i + 1), b.at(i, i), i == N ? 1 : IB, a.at(i, i), 1);
    }

    F06EGF(N, DL, 1, B, IB + 1);
    IFAIL = P01ABF(IFAIL, 0, "F01AEF", 0, nullptr);
}

}  // namespace orven
