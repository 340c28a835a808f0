// SPDX-License-Identifier: BSD-3-Clause
// Eigenvalues and eigenvectors of a complex upper Hessenberg matrix by the
// LR iteration with accumulated transformations.
#include <cmath>

#include "orven/detail/complex_lr.hpp"
#include "orven/complex.hpp"
#include "orven/nseig.hpp"
#include "orven/detail/nseig.hpp"

namespace orven {

// F02AKZ: eigenvalues and eigenvectors of the N by N complex upper
// Hessenberg matrix A = AR + i*AI (leading dimensions IAR, IAI >= N;
// destroyed).  V = VR + i*VI (leading dimensions IVR, IVI >= N) holds on
// entry the transformation that produced A and on exit the eigenvectors,
// column j for eigenvalue j (not normalized).  Rows and columns outside
// LOW..UPP hold eigenvalues already isolated.  EPS is the relative machine
// precision.
//  - The shifts and deflation of the LR iteration drive unitary steps
//    (lr_iteration, unitary_step) that reduce A to upper triangular form,
//    accumulating their transformations in V.  (Accumulated LR steps would
//    not be bounded: on matrices of order a few tens their eigenvectors
//    already lose all accuracy.)
//  - Back-substitution gives the eigenvectors of the triangular matrix in
//    its strictly upper triangle (unit diagonal components not stored); a
//    zero divisor (equal eigenvalues) is replaced by EPS times the norm.
//  - Multiplying by V transforms them back.
// IFAIL returns 1 when the budget of 30*N iterations is used up (the
// eigenvalues found so far are at positions en+1..N and V holds the
// partial transformation), else 0; there is no error exit.
void F02AKZ(int N, int LOW, int UPP, double EPS, double* AR, int IAR, double* AI, int IAI, double* EVALR,
            double* EVALI, double* VR, int IVR, double* VI, int IVI, int& IFAIL) {
    Mat ar(AR, IAR), ai(AI, IAI), vr(VR, IVR), vi(VI, IVI);
    Vec evalr(EVALR), evali(EVALI);
    const int lo = LOW;
    const int hi = UPP;
    for (long i = 1; i <= N; ++i) {
        if (i >= lo && i <= hi) continue;
        evalr(i) = ar(i, i);
        evali(i) = ai(i, i);
    }
    static_assert(sizeof(nseig::PendingRotations) < 300000, "postponed rotations live on the stack");
    nseig::PendingRotations pending(vr, vi, lo, hi);
    IFAIL = nseig::lr_iteration(N, lo, hi, EPS, ar, ai, EVALR, EVALI, &pending);
    if (IFAIL != 0) return;

    // Size of the triangular matrix, its diagonal being the eigenvalues.
    double nrm = 0.0;
    for (long j = 1; j <= N; ++j) {
        nrm += std::fabs(evalr(j)) + std::fabs(evali(j));
        for (long i = 1; i < j; ++i) nrm += std::fabs(ar(i, j)) + std::fabs(ai(i, j));
    }
    if (nrm == 0.0) return;

    // Back-substitution: column en above the diagonal holds the running
    // sums of the rows still to be solved (at the start the Schur column
    // times the unit component en) and takes each component as it is found.
    for (long en = N; en >= 2; --en) {
        const Complex x{evalr(en), evali(en)};
        for (long i = en - 1; i >= 1; --i) {
            Complex y = x - Complex{evalr(i), evali(i)};
            if (y.re == 0.0 && y.im == 0.0) y.re = EPS * nrm;
            const Complex z = Complex{ar(i, en), ai(i, en)} / y;
            ar(i, en) = z.re;
            ai(i, en) = z.im;
            F01AMZ(i - 1, 1, ar.col(i), IAR, ai.col(i), IAI, &ar(i, en), &ai(i, en), ar.col(en), ai.col(en));
        }
    }

    // Vectors of the eigenvalues isolated outside LOW..UPP.
    for (long i = 1; i <= N; ++i) {
        if (i >= lo && i <= hi) continue;
        for (long j = i; j <= N; ++j) {
            vr(i, j) = ar(i, j);
            vi(i, j) = ai(i, j);
        }
    }

    // Back to the original coordinates: column j of V receives
    // V(lo..hi, lo..mm) * A(lo..mm, j), mm = min(j-1, hi), from the last
    // column down so that every column read still holds the transformation.
    nseig::transform_back(N, lo, hi, ar, ai, vr, vi);
    IFAIL = 0;
}

// F02AKY: VR + i*VI := the N by N matrix of the similarity transformation
// that F01AMF applied, from the multipliers it left below the subdiagonal
// of AR + i*AI and the pivot rows in IROW (K = KLOW, L = KHIGH): starting
// from the identity, for m = L-1 down to K+1, column m receives the
// multipliers of column m-1 (rows m+1..L), and when the pivot row i =
// IROW(m) differs from m, row m takes over row i in columns m..L, row i is
// cleared there and VR(i, m) = 1.  Leading dimensions >= N are guaranteed
// by the caller.  No failures.
void F02AKY(int N, int KLOW, int KHIGH, const int* IROW, const double* AR, int IAR, const double* AI, int IAI,
            double* VR, int IVR, double* VI, int IVI) {
    CMat ar(AR, IAR), ai(AI, IAI);
    Mat vr(VR, IVR), vi(VI, IVI);
    const int K = KLOW;
    const int L = KHIGH;
    for (long j = 1; j <= N; ++j) {
        for (long i = 1; i <= N; ++i) {
            vr(i, j) = 0.0;
            vi(i, j) = 0.0;
        }
        vr(j, j) = 1.0;
    }
    for (int m = L - 1; m >= K + 1; --m) {
        for (long r = m + 1; r <= L; ++r) {
            vr(r, m) = ar(r, m - 1);
            vi(r, m) = ai(r, m - 1);
        }
        const int i = IROW[m - 1];
        // Pivot rows lie in m..L; anything else is not a record of F01AMF
        // and is ignored rather than followed outside the matrix.
        if (i != m && i >= 1 && i <= N) {
            for (long j = m; j <= L; ++j) {
                vr(m, j) = vr(i, j);
                vi(m, j) = vi(i, j);
                vr(i, j) = 0.0;
                vi(i, j) = 0.0;
            }
            vr(i, m) = 1.0;
        }
    }
}

}  // namespace orven
