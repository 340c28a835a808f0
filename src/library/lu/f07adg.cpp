// Crout LU factorization with scaled pivoting: F07ADG (driver with the row
// scaling, blocked when asked), F07ADH (unblocked step) and F07ADJ (row
// interchanges from pivots held as reals).
#include <cmath>

#include "lu_common.hpp"
#include "orven/blocksize.hpp"
#include "orven/kernels.hpp"
#include "orven/lu.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"

namespace orven {

namespace {

using lu::imin;

// Crout steps on the M by N matrix A (M, N >= 1), RPIV(1..M) holding the
// reciprocal norms of the original rows.  Step j picks the first row whose
// element in column j is largest relative to its row norm; the scale factor
// of row j moves to the pivot row's place and RPIV(j) := pivot row.  A best
// relative size below 8*eps ends the elimination with INFO := j.  Otherwise
// the rows are swapped across the N columns, row j right of the diagonal is
// scaled by the reciprocal of the pivot (U has a unit diagonal) and the
// rank-1 product is subtracted from the trailing matrix.
void crout_steps(int M, int N, double* a, int LDA, double* RPIV, int& INFO) {
    Mat A(a, LDA);
    const double tol = 8.0 * X02AJF();
    const int mn = imin(M, N);
    for (int j = 1; j <= mn; ++j) {
        const double* col = A.col(j);
        double best = 0.0;
        int p = j;
        for (int i = j; i <= M; ++i) {
            const double v = std::fabs(col[i - 1]) * RPIV[i - 1];
            if (v > best) {
                best = v;
                p = i;
            }
        }
        RPIV[p - 1] = RPIV[j - 1];
        RPIV[j - 1] = p;
        if (best < tol) {
            INFO = j;
            return;
        }
        if (p != j) F06EGF(N, A.at(j, 1), LDA, A.at(p, 1), LDA);
        if (j < N) F06EDF(N - j, 1.0 / A(j, j), A.at(j, j + 1), LDA);
        if (j < mn)
            F06PMF(M - j, N - j, -1.0, A.at(j + 1, j), 1, A.at(j, j + 1), LDA, A.at(j + 1, j + 1),
                   LDA);
    }
}

// crout_steps carried out panel by panel, with the same result to the last
// bit.  The panel's own steps run on its rows J..M; then the other columns
// receive what those steps did to them, in the same order per element: the
// interchanges, the scaling of each panel row of U followed by its rank-1
// contribution to the panel rows below it, and the contributions to the rows
// below the panel as one matrix product.  When a step fails, the steps before
// it are completed in the same way, so the matrix is left as crout_steps
// leaves it.
void crout_by_panels(int M, int N, double* a, int LDA, double* RPIV, int& INFO) {
    Mat A(a, LDA);
    const int mn = imin(M, N);
    for (int j = 1; j <= mn; j += lu::PANEL) {
        const int jb = imin(mn - j + 1, lu::PANEL);
        int iinfo = 0;
        crout_steps(M - j + 1, jb, A.at(j, j), LDA, RPIV + (j - 1), iinfo);
        const int done = iinfo > 0 ? iinfo - 1 : jb;  // steps completed
        const int pivots = iinfo > 0 ? iinfo : jb;    // RPIV entries that are pivots
        for (int i = j; i < j + pivots; ++i) RPIV[i - 1] += j - 1;
        if (done > 0) {
            F07ADJ(j - 1, a, LDA, j, j + done - 1, RPIV, 1);
            if (j + jb <= N) {
                const int nr = N - j - jb + 1;
                double* u12 = A.at(j, j + jb);
                F07ADJ(nr, A.at(1, j + jb), LDA, j, j + done - 1, RPIV, 1);
                for (int k = j; k < j + done; ++k) {
                    F06EDF(nr, 1.0 / A(k, k), A.at(k, j + jb), LDA);
                    if (k < j + jb - 1)
                        F06PMF(j + jb - 1 - k, nr, -1.0, A.at(k + 1, k), 1, A.at(k, j + jb), LDA,
                               A.at(k + 1, j + jb), LDA);
                }
                if (j + jb <= M)
                    F06YAF('N', 'N', M - j - jb + 1, nr, done, -1.0, A.at(j + jb, j), LDA, u12, LDA,
                           1.0, A.at(j + jb, j + jb), LDA);
            }
        }
        if (iinfo > 0) {
            INFO = iinfo + j - 1;
            return;
        }
    }
}

}  // namespace

// F07ADH: Crout LU factorization P*A = L*U of the M by N matrix A with
// scaled pivoting, one column at a time; L carries the diagonal, U has a
// unit diagonal.
//   M, N   order of A (>= 0).
//   A      in: the matrix.  out: L on and below the diagonal, U above it.
//   LDA    leading dimension of A (>= max(1, M)).
//   RPIV   in: RPIV(i) = 1 / (2-norm of row i of the original matrix),
//          i = 1..M.  out: RPIV(j) = pivot row of step j (as a real) for the
//          steps done; the later entries hold the unused scale factors.
//   INFO   out: 0; j > 0 when at step j every candidate is smaller than
//          8*eps times the norm of its row (the elimination stops there);
//          -1, -2, -4 for an illegal M, N, LDA (F06AAZ, hard failure).
// A large matrix is eliminated in panels of columns with the same result to
// the last bit (see crout_by_panels).
void F07ADH(int M, int N, double* A, int LDA, double* RPIV, int& INFO) {
    lu::check_m_n_lda(M, N, LDA, INFO, "F07ADH       ");
    if (M == 0 || N == 0) return;
    if (imin(M, N) > lu::PANEL)
        crout_by_panels(M, N, A, LDA, RPIV, INFO);
    else
        crout_steps(M, N, A, LDA, RPIV, INFO);
}

// F07ADG: Crout LU factorization P*A = L*U of the M by N matrix A with
// pivoting scaled by the 2-norms of the rows (used by the general solvers).
// Blocked in panels of NB columns when the block size NB stored under
// "F07ADG" (the row of "F07ADF") is 2 or more, otherwise F07ADH.
//   M, N, A, LDA as F07ADH.
//   RPIV   out: the pivot rows of the steps as reals (M entries).
//   INFO   out: 0; i > 0 when row i of A is zero (A unchanged) or, as in
//          F07ADH, when step i finds no acceptable pivot (A then partly
//          processed; the blocked path leaves the panel that failed as it
//          stands); -1, -2, -4 for an illegal M, N, LDA (F06AAZ).
void F07ADG(int M, int N, double* a, int LDA, double* RPIV, int& INFO) {
    lu::check_m_n_lda(M, N, LDA, INFO, "F07ADG       ");
    if (M == 0 || N == 0) return;
    Mat A(a, LDA);

    // Squared row norms, accumulated column by column, then their inverse
    // square roots; a row without a positive norm makes the matrix singular.
    for (int i = 0; i < M; ++i) RPIV[i] = 0.0;
    for (int j = 1; j <= N; ++j) {
        const double* col = A.col(j);
        for (int i = 0; i < M; ++i) RPIV[i] += col[i] * col[i];
    }
    for (int i = 1; i <= M; ++i) {
        if (!(RPIV[i - 1] > 0.0)) {
            INFO = i;
            return;
        }
        RPIV[i - 1] = 1.0 / std::sqrt(RPIV[i - 1]);
    }

    int NB = 0;
    F07ZAZ(1, "F07ADG", NB, 0);
    if (NB < 2) {
        F07ADH(M, N, a, LDA, RPIV, INFO);
        return;
    }
    const int mn = imin(M, N);
    for (long J = 1; J <= mn; J += NB) {
        const int j = int(J);
        const int jb = int(mn - J + 1 < NB ? mn - J + 1 : NB);
        int iinfo = 0;
        F07ADH(M - j + 1, jb, A.at(j, j), LDA, RPIV + (j - 1), iinfo);
        if (iinfo >= 1) {
            INFO = iinfo + j - 1;
            return;
        }
        for (int i = j; i <= imin(M, j + jb - 1); ++i) RPIV[i - 1] += j - 1;
        F07ADJ(j - 1, a, LDA, j, j + jb - 1, RPIV, 1);
        if (j + jb <= N) {
            const int nr = N - j - jb + 1;
            F07ADJ(nr, A.at(1, j + jb), LDA, j, j + jb - 1, RPIV, 1);
            F06YJF('L', 'L', 'N', 'N', jb, nr, 1.0, A.at(j, j), LDA, A.at(j, j + jb), LDA);
            if (j + jb <= M)
                F06YAF('N', 'N', M - j - jb + 1, nr, jb, -1.0, A.at(j + jb, j), LDA, A.at(j, j + jb),
                       LDA, 1.0, A.at(j + jb, j + jb), LDA);
        }
    }
}

// F07ADJ: as F07ADY, with the pivots held as reals in RPIV and read as their
// nearest integers.  Nothing is checked: the pivots must be rows of A.
void F07ADJ(int N, double* A, int LDA, int K1, int K2, const double* RPIV, int INCX) {
    if (INCX == 0 || N <= 0 || K1 > K2) return;
    Mat a(A, LDA);
    for (int c0 = 1; c0 <= N; c0 += lu::CHUNK) {
        const int nc = imin(lu::CHUNK, N - c0 + 1);
        if (INCX > 0) {
            for (int i = K1; i <= K2; ++i) {
                const int ip = lu::pivot_row(RPIV[(K1 - 1) + long(i - K1) * INCX]);
                if (ip != i) F06EGF(nc, a.at(i, c0), LDA, a.at(ip, c0), LDA);
            }
        } else {
            long ix = 1 + long(1 - K2) * INCX;
            for (int i = K2; i >= K1; --i, ix += INCX) {
                const int ip = lu::pivot_row(RPIV[ix - 1]);
                if (ip != i) F06EGF(nc, a.at(i, c0), LDA, a.at(ip, c0), LDA);
            }
        }
    }
}

}  // namespace orven
