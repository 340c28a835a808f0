#include <algorithm>

#include "bidiagonal.hpp"
#include "common.hpp"
#include "isa.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "scratch.hpp"

namespace orven {

// F02SWF: reduces the N by N upper triangular matrix R (in A) to upper
// bidiagonal form, R = Q B P', by plane rotations.
//   A(LDA, N)  in: R in the upper triangle.  out: the bidiagonal on the
//              diagonal and first superdiagonal; the tangents of the right
//              rotations in A(k, k+2..N) (for F02SXF).  The strictly lower
//              triangle is not referenced.
//   D(N), E(N) out: the diagonal and the superdiagonal E(i) = B(i, i+1).
//   NCOLY, Y(LDY, NCOLY)  Y := Q' Y (NCOLY = 0: no Y).
//   WANTQ, Q(LDQ, N)      out: Q.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("N" if
//           N < 0, "LDA" if LDA < N, "NCOLY" if NCOLY < 0, "LDY" if
//           NCOLY > 0 and LDY < N, "LDQ" if WANTQ and LDQ < N).
void F02SWF(int N, double* A, int LDA, double* D, double* E, int NCOLY, double* Y, int LDY,
            bool WANTQ, double* Q, int LDQ, int& IFAIL) {
    int nerr = 0;
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, "F02SWF");
    if (LDA < N) P01ABY(LDA, "LDA", IFAIL, nerr, "F02SWF");
    if (NCOLY < 0) P01ABY(NCOLY, "NCOLY", IFAIL, nerr, "F02SWF");
    if (NCOLY > 0 && LDY < N) P01ABY(LDY, "LDY", IFAIL, nerr, "F02SWF");
    if (WANTQ && LDQ < N) P01ABY(LDQ, "LDQ", IFAIL, nerr, "F02SWF");
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F02SWF", 80);
        return;
    }
    Mat a(A, LDA), q(Q, LDQ);
    Vec d(D), e(E);
    if (!orth::swf_fused(N, A, LDA, D, E, NCOLY, Y, LDY, WANTQ, Q, LDQ)) {
        for (int k = 1; k <= N - 2; ++k) {
            // Row k: rotations of the column pairs (j-1, j), j = N down to k+2,
            // reduce A(k, k+1..N) to A(k, k+1); cosines in E(k+1..), sines in
            // D(k+1..).  Applied to the trailing triangle, whose form is
            // restored by left rotations returned in the same places.
            const int nr = N - k - 1;
            F06FQF('V', 'B', nr, a(k, k + 1), a.at(k, k + 2), LDA, e.at(k + 1), d.at(k + 1));
            F06QTF('R', N - k, 1, N - k, e.at(k + 1), d.at(k + 1), a.at(k + 1, k + 1), LDA);
            if (NCOLY > 0) F06QXF('L', 'V', 'B', N - k, NCOLY, 1, N - k, e.at(k + 1), d.at(k + 1), Y + k, LDY);
            if (WANTQ) {
                F06EFF(nr, e.at(k + 1), 1, q.at(k, k + 2), LDQ);
                F06EFF(nr, d.at(k + 1), 1, q.at(k + 2, k), 1);
            }
        }
    }
    if (WANTQ) {
        // Q = L_1' L_2' ... L_{N-2}', grown from the bottom right corner.
        // The left rotations of the plain loop are built as right ones on
        // Q' when the scratch area holds it (each rotation gives the same
        // values either way, as in F02SYF); Q' is zero but where set.
        double* qt = isa() >= Isa::Avx2 ? orth::scratch(static_cast<long>(N) * N) : nullptr;
        if (qt) {
            Mat t(qt, N);
            std::fill(qt, qt + static_cast<long>(N) * N, 0.0);
            t(N, N) = 1.0;
            for (int k = N - 2; k >= 1; --k) {
                t(k + 1, k + 1) = 1.0;
                for (int i = 1; i <= N - k - 1; ++i) {
                    d(k + i) = q(k, k + 1 + i);
                    e(k + i) = -q(k + 1 + i, k);
                }
                F06QXF('R', 'V', 'F', N - k, N - k, 1, N - k, d.at(k + 1), e.at(k + 1), t.at(k + 1, k + 1), N);
            }
            t(1, 1) = 1.0;
            orth::transpose(N, N, qt, N, Q, LDQ);
        } else {
            q(N, N) = 1.0;
            if (N > 1) {
                q(N - 1, N) = 0.0;
                q(N, N - 1) = 0.0;
            }
            for (int k = N - 2; k >= 1; --k) {
                q(k + 1, k + 1) = 1.0;
                q(k, k + 1) = 0.0;
                q(k + 1, k) = 0.0;
                for (int i = 1; i <= N - k - 1; ++i) {
                    d(k + i) = q(k, k + 1 + i);
                    e(k + i) = -q(k + 1 + i, k);
                    q(k, k + 1 + i) = 0.0;
                    q(k + 1 + i, k) = 0.0;
                }
                F06QXF('L', 'V', 'F', N - k, N - k, 1, N - k, d.at(k + 1), e.at(k + 1), q.at(k + 1, k + 1),
                       LDQ);
            }
            q(1, 1) = 1.0;
        }
    }
    for (int i = 1; i <= N - 1; ++i) {
        d(i) = a(i, i);
        e(i) = a(i, i + 1);
    }
    d(N) = a(N, N);
    IFAIL = 0;
}

// F02SXF: from the tangents that F02SWF left in A(l, l+2..N), forms P'
// (NCOLY < 1: P' overwrites A) or applies it (Y := P' Y, Y N by NCOLY).
//   WORK(2N-2)  scratch: cosines from WORK(1), sines from WORK(N).
//   IFAIL  failure mode in; out 0, or -1 for invalid arguments ("N" if
//          N < 0, "LDA" if LDA < N, "NCOLY" if NCOLY < 0, "LDY" if
//          NCOLY >= 1 and LDY < N).
void F02SXF(int N, double* A, int LDA, int NCOLY, double* Y, int LDY, double* WORK, int& IFAIL) {
    int nerr = 0;
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, "F02SXF");
    if (LDA < N) P01ABY(LDA, "LDA", IFAIL, nerr, "F02SXF");
    if (NCOLY < 0) P01ABY(NCOLY, "NCOLY", IFAIL, nerr, "F02SXF");
    if (NCOLY >= 1 && LDY < N) P01ABY(LDY, "LDY", IFAIL, nerr, "F02SXF");
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F02SXF", 80);
        return;
    }
    Mat a(A, LDA);
    double* cs = WORK;
    double* sn = WORK + (N - 1);
    if (NCOLY < 1) {
        if (N >= 2) {
            a(N, N) = 1.0;
            a(N - 1, N) = 0.0;
            a(N, N - 1) = 0.0;
        }
        for (int l = N - 2; l >= 1; --l) {
            a(l + 1, l + 1) = 1.0;
            a(l, l + 1) = 0.0;
            for (int j = l + 2; j <= N; ++j) {
                F06BCF(-a(l, j), cs[j - l - 2], sn[j - l - 2]);
                a(l, j) = 0.0;
            }
            F06FBF(N - l, 0.0, a.at(l + 1, l), 1);
            F06QXF('R', 'V', 'F', N - l, N - l, 1, N - l, cs, sn, a.at(l + 1, l + 1), LDA);
        }
        a(1, 1) = 1.0;
    } else {
        for (int l = 1; l <= N - 2; ++l) {
            for (int j = l + 2; j <= N; ++j) F06BCF(a(l, j), cs[j - 2], sn[j - 2]);
            F06QXF('L', 'V', 'B', N, NCOLY, l + 1, N, cs, sn, Y, LDY);
        }
    }
    IFAIL = 0;
}

}  // namespace orven
