// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "orven/kernels.hpp"
#include "orven/leastsq.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"
#include "orven/detail/scaling.hpp"
#include "orven/detail/leastsq.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven {

// F04JGW: the Euclidean norm of the N-vector X, overflow-safe.
double F04JGW(int N, const double* X) {
    const double small = X02AMF();
    return F04JGV(N, X, std::sqrt(small), 1.0 / small);
}

// F04JAY: X := PT(1..IRANK, 1..N)' * (C(i)/SV(i))_{i = 1..IRANK}, the
// minimal-norm solution from the SVD; X = 0 for IRANK = 0.  NSV is the
// declared length of SV and takes no part.  WORK(IRANK) scratch.
void F04JAY(int N, int IRANK, const double* SV, int /*NSV*/, const double* C, const double* PT, int NRPT,
            double* X, double* WORK) {
    if (IRANK == 0) {
        for (int i = 0; i < N; ++i) X[i] = 0.0;
        return;
    }
    for (int i = 0; i < IRANK; ++i) WORK[i] = C[i] / SV[i];
    F06PAF('T', IRANK, N, 1.0, PT, NRPT, WORK, 1, 0.0, X, 1);
}

// F04JGZ: from the factors left by F02WDF, the solution X (N elements, may
// be B) and SIGMA = ||B(IRANK+1..M)||/sqrt(M - IRANK) (0 when M = IRANK).
// B holds the transformed right-hand side; A holds R (no SVD) or P'.
// IFAIL: 0; 1 for inconsistent sizes (M >= N >= 1, 0 <= IRANK <= N and
// NRA, NSV >= max(1, IRANK) are required) or when the back substitution
// met a zero or too small diagonal element of R.
void F04JGZ(int M, int N, bool SVD, int IRANK, double* B, const double* A, int NRA, const double* SV, int NSV,
            double* X, double& SIGMA, double* WORK, int& IFAIL) {
    IFAIL = 1;
    const int k = std::max(1, IRANK);
    if (!(M >= N && N >= 1 && IRANK >= 0 && IRANK <= N && NRA >= k && NSV >= k)) return;
    SIGMA = 0.0;
    if (M != IRANK) SIGMA = F04JGW(M - IRANK, B + IRANK) / std::sqrt(double(M - IRANK));
    if (SVD) {
        F04JAY(N, IRANK, SV, NSV, B, A, NRA, X, WORK);
        IFAIL = 0;
        return;
    }
    int fail;
    F04JGY(N, A, NRA, B, X, fail);
    IFAIL = fail != 0 ? 1 : 0;
}

// F04JGF: the minimal-norm solution x of min ||b - A x||_2 for the M by N
// matrix A, M >= N >= 1.  QR first; when TOL times the condition estimate
// of R exceeds 1 the SVD of R is used and singular values at most TOL times
// the largest are dropped.
//   A(NRA, N)  in: A.  out: the QR factors, or P' in rows 1..N (SVD).
//   B(M)       in: b.  out: x in B(1..N); B(N+1..M) the part of the
//              transformed b outside the range.
//   TOL        relative tolerance; outside [eps, 1) eps is used.
//   SVD        out: whether the SVD was used.
//   SIGMA      out: sqrt(residual sum of squares/(M - IRANK)), 0 when
//              M = IRANK.
//   IRANK      out: the rank used (N without the SVD).
//   WORK(LWORK) LWORK >= 4N; out: SVD: WORK(1..N) the singular values,
//              WORK(N+1) the sweep count; else WORK(1..N) the reflector
//              scalars, WORK(N+1) the condition estimate of R.
//   IFAIL      failure mode in (0 stands for 1); out 0; the mode itself
//              when M < N, NRA < M, N < 1 or LWORK < 4N; 2 when the SVD did
//              not converge; 1 (returned directly) when the back
//              substitution met a zero or too small diagonal of R.
// A matrix (or right-hand side) whose largest element lies outside the safe
// range of scaling.hpp (2^-500 to 2^500) is worked on multiplied by a power
// of two that brings it into the range; the results are multiplied back:
// x by the ratio of the two powers, R, the singular values, SIGMA and the
// rest of B by the inverse of their own.  The rank decisions are relative
// and do not change.
void F04JGF(int M, int N, double* A, int NRA, double* B, double TOL, bool& SVD, double& SIGMA, int& IRANK,
            double* WORK, int LWORK, int& IFAIL) {
    if (IFAIL == 0) IFAIL = 1;
    if (M < N || NRA < M || !(N > 0) || LWORK < 4 * N) {
        IFAIL = P01ABF(IFAIL, IFAIL, "F04JGF", 0, nullptr);
        return;
    }
    using namespace scaling;
    const int mode = IFAIL;
    const int ea = exponent(norm(Part::All, M, N, A, NRA));
    const int eb = exponent(norm(M, B));
    scale(ea, Part::All, M, N, A, NRA);
    scale(eb, M, B);
    SVD = false;
    int ifl = IFAIL;
    F02WDF(M, N, A, NRA, true, B, TOL, SVD, IRANK, WORK, WORK, false, nullptr, 1, true, A, NRA, WORK + N,
           LWORK - N, ifl);
    if (ifl != 0) {
        scale(-eb, M, B);
        scale(-ea, N, WORK);
        IFAIL = P01ABF(mode, 2, "F04JGF", 0, nullptr);
        return;
    }
    F04JGZ(M, N, SVD, IRANK, B, A, NRA, WORK, N, B, SIGMA, WORK + N + 1, IFAIL);
    if (ea != 0 || eb != 0) {
        scale(ea - eb, N, B);
        scale(-eb, M - N, B + N);
        SIGMA = times_pow2(SIGMA, -eb);
        if (SVD)
            scale(-ea, N, WORK);
        else
            scale(-ea, Part::Upper, N, N, A, NRA);
    }
}

}  // namespace orven
