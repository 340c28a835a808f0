// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven {

namespace {

struct TangentConstants {
    double sqeps, rsqeps, big;
};
TangentConstants tangent_constants() {
    const double sqeps = std::sqrt(X02AJF());
    return {sqeps, 1.0 / sqeps, 1.0 / X02AMF()};
}

}  // namespace

// F02WAZ: C := Q'*B for the M-vector B and the reflectors of F01QAF held in
// QR(NRQR, N) and ALPHA(N).
void F02WAZ(int M, int N, const double* QR, int NRQR, const double* ALPHA, const double* B, double* C) {
    for (int i = 0; i < M; ++i) C[i] = B[i];
    if (M == 1) return;
    CMat qr(QR, NRQR);
    for (int i = 1, iend = std::min(M - 1, N); i <= iend; ++i)
        F01QAZ(M - i + 1, qr.at(i, i), ALPHA[i - 1], C + (i - 1));
}

// F02WAY: P' (N by N) from the tangents of the column rotations that F01LZF
// left in the upper triangle of T (T(k, j), j = k+2..N), so that
// R = Q B P' for that reduction.  PT may be T itself.
void F02WAY(int N, const double* T, int NRT, double* PT, int NRPT) {
    const TangentConstants k0 = tangent_constants();
    CMat t(T, NRT);
    Mat pt(PT, NRPT);
    if (PT != T)
        for (long k = 1; k <= N - 2; ++k)
            for (long j = k + 2; j <= N; ++j) pt(k, j) = t(k, j);
    pt(N, N) = 1.0;
    if (N == 1) return;
    pt(N - 1, N) = 0.0;
    pt(N, N - 1) = 0.0;
    pt(N - 1, N - 1) = 1.0;
    for (long k = N - 2; k >= 1; --k) {
        pt(k, k + 1) = 0.0;
        for (long j = k + 2; j <= N; ++j) {
            const double tan = pt(k, j);
            pt(k, j) = 0.0;
            if (tan == 0.0) continue;
            double c, s;
            F01LZW(-tan, c, s, k0.sqeps, k0.rsqeps, k0.big);
            F01LZY(static_cast<int>(N - k), c, s, pt.at(k + 1, j - 1), pt.at(k + 1, j));
        }
        pt(k, k) = 1.0;
        for (long i = k + 1; i <= N; ++i) pt(i, k) = 0.0;
    }
}

// F02WCY: the N by N orthogonal matrix of the row rotations whose tangents
// F01LZF (with WANTQ) left below the diagonal of T (T(j, k), j = k+2..N),
// into Q; Q may be T itself.  COSINES(N), SINES(N) are scratch.
void F02WCY(int N, const double* T, int NRT, double* Q, int NRQ, double* COSINES, double* SINES) {
    const TangentConstants k0 = tangent_constants();
    CMat t(T, NRT);
    Mat q(Q, NRQ);
    Vec cs(COSINES), sn(SINES);
    if (Q != T)
        for (long k = 1; k <= N - 2; ++k)
            for (long j = k + 2; j <= N; ++j) q(j, k) = t(j, k);
    q(N, N) = 1.0;
    if (N == 1) return;
    for (long i = 1; i <= N - 1; ++i) q(i, N) = 0.0;
    q(N - 1, N - 1) = 1.0;
    q(N, N - 1) = 0.0;
    if (N == 2) return;
    for (long i = 1; i <= N - 2; ++i) q(i, N - 1) = 0.0;
    for (long k = N - 2; k >= 1; --k) {
        for (long i = 1; i <= k - 1; ++i) q(i, k) = 0.0;
        q(k, k) = 1.0;
        q(k + 1, k) = 0.0;
        for (long j = k + 2; j <= N; ++j) {
            F01LZW(-q(j, k), cs(j), sn(j), k0.sqeps, k0.rsqeps, k0.big);
            q(j, k) = 0.0;
        }
        for (long j = k + 1; j <= N; ++j)
            F02SZZ(static_cast<int>(N - k), cs.at(k + 1), sn.at(k + 1), q.at(k + 1, j));
    }
}

}  // namespace orven
