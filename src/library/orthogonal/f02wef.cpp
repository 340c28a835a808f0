// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <type_traits>

#include "by_element.hpp"
#include "common.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "orven/detail/scaling.hpp"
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

// The stages of the driver by element type: QR, Q'B or Q^H B, the first
// N columns of Q; RQ, the first M rows of P' or P^H; the SVD of the
// triangle, whose real work is W (at the work area's offset in WORK) for
// the real routine, RW (from RWORK(1)) and complex scratch W for the
// complex one.
void qr(int M, int N, double* A, int LDA, double* Z) {
    int ifl = 1;
    F01QCF(M, N, A, LDA, Z, ifl);
}
void qr(int M, int N, Complex* A, int LDA, Complex* Z) {
    int ifl = 1;
    F01RCF(M, N, A, LDA, Z, ifl);
}
void apply_qh(int M, int N, double* A, int LDA, const double* Z, int NCOLB, double* B, int LDB, double* W) {
    int ifl = 1;
    F01QDF('T', 'S', M, N, A, LDA, Z, NCOLB, B, LDB, W, ifl);
}
void apply_qh(int M, int N, Complex* A, int LDA, const Complex* Z, int NCOLB, Complex* B, int LDB,
              Complex* W) {
    int ifl = 1;
    F01RDF('C', 'S', M, N, A, LDA, Z, NCOLB, B, LDB, W, ifl);
}
void form_q(int M, int N, double* A, int LDA, const double* Z, double* W) {
    int ifl = 1;
    F01QEF('S', M, N, N, A, LDA, Z, W, ifl);
}
void form_q(int M, int N, Complex* A, int LDA, const Complex* Z, Complex* W) {
    int ifl = 1;
    F01REF('S', M, N, N, A, LDA, Z, W, ifl);
}
void rq(int M, int N, double* A, int LDA, double* Z) {
    int ifl = 1;
    F01QJF(M, N, A, LDA, Z, ifl);
}
void rq(int M, int N, Complex* A, int LDA, Complex* Z) {
    int ifl = 1;
    F01RJF(M, N, A, LDA, Z, ifl);
}
void form_p(int M, int N, double* A, int LDA, const double* Z, double* W) {
    int ifl = 1;
    F01QKF('S', M, N, M, A, LDA, Z, W, ifl);
}
void form_p(int M, int N, Complex* A, int LDA, const Complex* Z, Complex* W) {
    int ifl = 1;
    F01RKF('S', M, N, M, A, LDA, Z, W, ifl);
}
void triangle_svd(int N, double* A, int LDA, int NCOLB, double* B, int LDB, bool WANTQ, double* Q, int LDQ,
                  double* SV, bool WANTP, double* W, double* /*RW*/, int& code) {
    F02WUF(N, A, LDA, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, WANTP, W, code);
}
void triangle_svd(int N, Complex* A, int LDA, int NCOLB, Complex* B, int LDB, bool WANTQ, Complex* Q, int LDQ,
                  double* SV, bool WANTP, Complex* W, double* RW, int& code) {
    F02XUF(N, A, LDA, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, WANTP, RW, W, code);
}

// F02WEF (T = double; RWORK is WORK) and F02XEF (T = Complex): the
// factorization, the SVD of its triangle and the products that join them.
// WORK is laid out as Layout says (the reflector scalars, the scratch of
// the QR stages, the triangle's work area and the row or column buffer);
// the real iteration's work of the complex routine is RWORK from RWORK(1).
template <class T>
void svd_driver(int M, int N, T* A, int LDA, int NCOLB, T* B, int LDB, bool WANTQ, T* Q, int LDQ, double* SV,
                bool WANTP, T* PT, int LDPT, double* RWORK, T* WORK, int& IFAIL, const char* SRNAME,
                ArgumentCheck (*CHECK)(const SvdArguments&)) {
    if (M == 0 || N == 0) {
        IFAIL = 0;
        return;
    }
    const SvdArguments args{.M = M,
                            .N = N,
                            .LDA = LDA,
                            .NCOLB = NCOLB,
                            .LDB = LDB,
                            .WANTQ = WANTQ,
                            .LDQ = LDQ,
                            .WANTP = WANTP,
                            .LDPT = LDPT};
    const int nerr = orth::report(CHECK(args), IFAIL, SRNAME);
    if (nerr > 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, SRNAME, 47);
        return;
    }
    // A matrix whose largest element (real or imaginary part) lies outside
    // the safe range of scaling.hpp (2^-969 to 2^969) is decomposed
    // multiplied by a power of two that brings it into the range, and B
    // likewise by its own; the singular values, the superdiagonal left in
    // WORK and Q'B are multiplied back (the singular vectors do not scale).
    using namespace scaling;
    const int ea = exponent(norm(Part::All, M, N, A, LDA), kNormal);
    const int eb = NCOLB > 0 ? exponent(norm(Part::All, M, NCOLB, B, LDB), kNormal) : 0;
    scale(ea, Part::All, M, N, A, LDA);
    if (NCOLB > 0) scale(eb, Part::All, M, NCOLB, B, LDB);
    const Layout w = layout(M, N, NCOLB, WANTQ, WANTP);
    T* refl = WORK + (w.refl - 1);
    T* wuf = WORK + (w.wuf - 1);
    int code = 1;
    const int k = std::min(M, N);
    if (M >= N) {
        qr(M, N, A, LDA, refl);
        if (NCOLB > 0) apply_qh(M, N, A, LDA, refl, NCOLB, B, LDB, WORK + (w.qb - 1));
        if (WANTQ && WANTP) {
            orth::copy_part('U', N, N, A, LDA, PT, LDPT);
            form_q(M, N, A, LDA, refl, WORK + (w.qb - 1));
            triangle_svd(N, PT, LDPT, NCOLB, B, LDB, true, WORK, N, SV, true, wuf, RWORK, code);
            orth::rows_times(M, N, A, LDA, WORK, N, WORK + (w.buf - 1));
        } else if (WANTQ) {
            triangle_svd(N, A, LDA, NCOLB, B, LDB, true, WORK, N, SV, false, wuf, RWORK, code);
            form_q(M, N, A, LDA, refl, WORK + (w.buf - 1));
            orth::rows_times(M, N, A, LDA, WORK, N, WORK + (w.buf - 1));
        } else {
            triangle_svd(N, A, LDA, NCOLB, B, LDB, false, Q, LDQ, SV, WANTP, wuf, RWORK, code);
        }
    } else {
        rq(M, N, A, LDA, refl);
        if (WANTP) {
            orth::copy_part('U', M, M, A, LDA, WORK, M);
            form_p(M, N, A, LDA, refl, WORK + (w.buf - 1));
            triangle_svd(M, WORK, M, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, true, wuf, RWORK, code);
            orth::cols_times(M, N, A, LDA, WORK, M, WORK + (w.buf - 1));
        } else {
            triangle_svd(M, A, LDA, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, false, wuf, RWORK, code);
        }
    }
    if constexpr (std::is_same_v<T, double>)
        if (wuf != WORK) F06EFF(k, wuf, 1, WORK, 1);
    scale(-ea, k, SV);
    scale(-ea, k - 1, RWORK);
    if (NCOLB > 0) scale(-eb, Part::All, M, NCOLB, B, LDB);
    IFAIL = orth::convergence_exit(IFAIL, code, SRNAME);
}

}  // namespace

long f02wef_work_length(int M, int N, int NCOLB, bool WANTQ, bool WANTP) {
    if (M <= 0 || N <= 0) return 0;
    const long k = std::min(M, N);
    const Layout w = layout(M, N, NCOLB, WANTQ, WANTP);
    long need = std::max({k, w.refl - 1 + k, w.wuf - 1 + wuf_length(k, NCOLB, WANTQ, WANTP)});
    if (M >= N) need = std::max(need, w.qb - 1 + std::max(NCOLB, 0));       // F01QDF
    if (M >= N && WANTQ && WANTP) need = std::max(need, w.qb - 1 + k - 1);  // F01QEF
    if (w.buf > 0) need = std::max(need, w.buf - 1 + k);
    return need;
}

void f02xef_work_lengths(int M, int N, int NCOLB, bool WANTQ, bool WANTP, long& LRWORK, long& LCWORK) {
    LRWORK = LCWORK = 0;
    if (M <= 0 || N <= 0) return;
    const long k = std::min(M, N);
    const Layout w = layout(M, N, NCOLB, WANTQ, WANTP);
    LRWORK = std::max(k, wuf_length(k, NCOLB, WANTQ, WANTP));
    long need = std::max({k, w.refl - 1 + k, w.wuf - 1 + k});               // scalars, F02XUF's scratch
    if (M >= N) need = std::max(need, w.qb - 1 + std::max(NCOLB, 0));       // F01RDF
    if (M >= N && WANTQ && WANTP) need = std::max(need, w.qb - 1 + k - 1);  // F01REF
    if (w.buf > 0) need = std::max(need, w.buf - 1 + k);
    LCWORK = need;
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
void F02WEF(int M, int N, double* A, int LDA, int NCOLB, double* B, int LDB, bool WANTQ, double* Q, int LDQ,
            double* SV, bool WANTP, double* PT, int LDPT, double* WORK, int& IFAIL) {
    svd_driver(M, N, A, LDA, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, WANTP, PT, LDPT, WORK, WORK, IFAIL, "F02WEF",
               f02wef_check);
}

// F02XEF: singular value decomposition A = Q S P^H of the complex M by N
// matrix A, through F01RCF (M >= N) or F01RJF (M < N) and F02XUF; F02WEF's
// arguments with complex A, B, Q and PH (P^H in place of P'), and two work
// arrays (f02xef_work_lengths): RWORK, real, out RWORK(1..k-1) the
// superdiagonal as the iteration left it and RWORK(k) one more than the
// number of sweeps; CWORK, complex scratch.  Failures as F02WEF under its
// own name, "LDPH" in place of "LDPT".
void F02XEF(int M, int N, Complex* A, int LDA, int NCOLB, Complex* B, int LDB, bool WANTQ, Complex* Q,
            int LDQ, double* SV, bool WANTP, Complex* PH, int LDPH, double* RWORK, Complex* CWORK,
            int& IFAIL) {
    svd_driver(M, N, A, LDA, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, WANTP, PH, LDPH, RWORK, CWORK, IFAIL, "F02XEF",
               f02xef_check);
}

}  // namespace orven
