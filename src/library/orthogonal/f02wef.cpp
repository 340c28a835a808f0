#include <algorithm>

#include "common.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "svd_support.hpp"

namespace orven {

namespace {

// Where F02WEF keeps its pieces in WORK (1-based offsets): the reflector
// scalars, the scratch of F01QDF (also that of F01QEF when both factors are
// wanted), the work area of F02WUF, and the row or column buffer (also the
// scratch of F01QEF or F01QKF otherwise); U (M >= N) or the copy of R
// (M < N) is at WORK(1).
struct Layout {
    long refl, qb, wuf, buf;
};

Layout layout(int M, int N, int NCOLB, bool WANTQ, bool WANTP) {
    const long m = M, n = N;
    if (M >= N) {
        if (WANTQ && WANTP) return {1, n + 1, n * n + 1, n * n + n + 1};
        if (WANTQ) {
            const long m0 = std::max(n * n, static_cast<long>(NCOLB));
            return {m0 + 1, 1, n + m0 + 1, 2 * n + m0 + 1};
        }
        return {1, n + 1, 1, 0};
    }
    if (WANTP) return {m * m + 1, 0, m * m + 1, m * m + m + 1};
    return {1, 0, 1, 0};
}

// Length of WORK that F02SYF uses for an N by N problem.
long syf_length(long n, bool left, bool right) {
    const long rot = left && right ? 4 * n - 4 : (left || right ? 2 * n - 2 : 1);
    return std::max({n, rot, 1L});
}

// Length of WORK that F02WUF uses.
long wuf_length(long n, int NCOLB, bool WANTQ, bool WANTP) {
    return n - 1 + syf_length(n, NCOLB > 0 || WANTQ, WANTP);
}

}  // namespace

long f02wef_work_length(int M, int N, int NCOLB, bool WANTQ, bool WANTP) {
    if (M <= 0 || N <= 0) return 0;
    const long k = std::min(M, N);
    const Layout w = layout(M, N, NCOLB, WANTQ, WANTP);
    long need = std::max({k, w.refl - 1 + k, w.wuf - 1 + wuf_length(k, NCOLB, WANTQ, WANTP)});
    if (M >= N) need = std::max(need, w.qb - 1 + std::max(NCOLB, 0));  // F01QDF
    if (M >= N && WANTQ && WANTP) need = std::max(need, w.qb - 1 + k - 1);  // F01QEF
    if (w.buf > 0) need = std::max(need, w.buf - 1 + k);
    return need;
}

// F02WEF: singular value decomposition A = Q S P' of the real M by N
// matrix A, through a QR (M >= N) or RQ (M < N) factorization whose
// triangle is handed to F02WUF.  k = min(M, N).
//   A(LDA, N)   in: A.  out: M >= N: the first N columns of Q when WANTQ,
//               else P' in the first N rows when WANTP, else destroyed;
//               M < N: the first M rows of P' when WANTP, else destroyed.
//   NCOLB, B(LDB, NCOLB)  B := Q' B (M >= N: rows N+1..M hold the part of
//               B orthogonal to the range of A).
//   WANTQ, Q(LDQ, M)      M < N only: out Q (M by M).
//   SV(k)       out: the singular values, non-negative, descending.
//   WANTP, PT(LDPT, N)    M >= N with WANTQ only: out P' (N by N).
//   WORK        scratch, f02wef_work_length elements; out: WORK(1..k-1) the
//               superdiagonal of the bidiagonal matrix as the iteration left
//               it, WORK(k) one more than the number of sweeps.
//   IFAIL       failure mode in; out 0 (also at once when M or N is 0); -1
//               for invalid arguments ("M" if M < 0, "N" if N < 0, "LDA" if
//               LDA < M, "NCOLB" if NCOLB < 0, "LDB" if LDB < M and
//               NCOLB > 0, "LDQ" if LDQ < M, M < N and WANTQ, "LDPT" if
//               LDPT < N, M >= N, WANTQ and WANTP); K >= 2 when the
//               iteration stopped with K values not found.
void F02WEF(int M, int N, double* A, int LDA, int NCOLB, double* B, int LDB, bool WANTQ,
            double* Q, int LDQ, double* SV, bool WANTP, double* PT, int LDPT, double* WORK,
            int& IFAIL) {
    if (M == 0 || N == 0) {
        IFAIL = 0;
        return;
    }
    int nerr = 0;
    if (M < 0) P01ABY(M, "M", IFAIL, nerr, "F02WEF");
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, "F02WEF");
    if (LDA < M) P01ABY(LDA, "LDA", IFAIL, nerr, "F02WEF");
    if (NCOLB < 0) P01ABY(NCOLB, "NCOLB", IFAIL, nerr, "F02WEF");
    if (LDB < M && NCOLB > 0) P01ABY(LDB, "LDB", IFAIL, nerr, "F02WEF");
    if (LDQ < M && M < N && WANTQ) P01ABY(LDQ, "LDQ", IFAIL, nerr, "F02WEF");
    if (LDPT < N && M >= N && WANTQ && WANTP) P01ABY(LDPT, "LDPT", IFAIL, nerr, "F02WEF");
    if (nerr > 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F02WEF", 47);
        return;
    }
    const Layout w = layout(M, N, NCOLB, WANTQ, WANTP);
    double* refl = WORK + (w.refl - 1);
    double* wuf = WORK + (w.wuf - 1);
    Mat a(A, LDA);
    int code = 1, ifl = 1;
    const int k = std::min(M, N);
    if (M >= N) {
        F01QCF(M, N, A, LDA, refl, ifl);
        if (NCOLB > 0) F01QDF('T', 'S', M, N, A, LDA, refl, NCOLB, B, LDB, WORK + (w.qb - 1), ifl);
        if (WANTQ && WANTP) {
            F06QFF('U', N, N, A, LDA, PT, LDPT);
            F01QEF('S', M, N, N, A, LDA, refl, WORK + (w.qb - 1), ifl);
            F02WUF(N, PT, LDPT, NCOLB, B, LDB, true, WORK, N, SV, true, wuf, code);
            orth::rows_times(M, N, A, LDA, WORK, N, WORK + (w.buf - 1));
        } else if (WANTQ) {
            F02WUF(N, A, LDA, NCOLB, B, LDB, true, WORK, N, SV, false, wuf, code);
            F01QEF('S', M, N, N, A, LDA, refl, WORK + (w.buf - 1), ifl);
            orth::rows_times(M, N, A, LDA, WORK, N, WORK + (w.buf - 1));
        } else {
            F02WUF(N, A, LDA, NCOLB, B, LDB, false, Q, LDQ, SV, WANTP, wuf, code);
        }
    } else {
        F01QJF(M, N, A, LDA, refl, ifl);
        if (WANTP) {
            F06QFF('U', M, M, A, LDA, WORK, M);
            F01QKF('S', M, N, M, A, LDA, refl, WORK + (w.buf - 1), ifl);
            F02WUF(M, WORK, M, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, true, wuf, code);
            orth::cols_times(M, N, A, LDA, WORK, M, WORK + (w.buf - 1));
        } else {
            F02WUF(M, A, LDA, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, false, wuf, code);
        }
    }
    if (wuf != WORK) F06EFF(k, wuf, 1, WORK, 1);
    IFAIL = orth::convergence_exit(IFAIL, code, "F02WEF");
}

}  // namespace orven
