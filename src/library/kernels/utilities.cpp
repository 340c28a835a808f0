// SPDX-License-Identifier: BSD-3-Clause
// Matrix utilities: copy or set a trapezoidal part, permute rows or columns
// by a pivot vector.  Real and complex twins share one template over the
// element type (double or Complex).
#include <algorithm>
#include <utility>

#include "orven/detail/option.hpp"
#include "orven/matrix.hpp"
#include "orven/rotations.hpp"

namespace orven {

namespace {

template <class T>
void copy_part(char PART, int M, int N, const T* A, int LDA, T* B, int LDB) {
    const char part = detail::option_letter(PART);
    const MatView<const T> a(A, LDA);
    const MatView<T> b(B, LDB);
    if (part == 'G') {
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= M; ++i) b(i, j) = a(i, j);
    } else if (part == 'U') {
        for (long j = 1; j <= N; ++j)
            for (long i = 1, e = std::min<long>(j, M); i <= e; ++i) b(i, j) = a(i, j);
    } else if (part == 'L') {
        for (long j = 1, e = std::min(M, N); j <= e; ++j)
            for (long i = j; i <= M; ++i) b(i, j) = a(i, j);
    }
}

template <class T>
void set_part(char PART, int M, int N, T VAL, T DVAL, T* A, int LDA) {
    const char part = detail::option_letter(PART);
    const MatView<T> a(A, LDA);
    if (part == 'G') {
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= M; ++i) a(i, j) = VAL;
    } else if (part == 'U') {
        for (long j = 1; j <= N; ++j)
            for (long i = 1, e = std::min<long>(j, M); i <= e; ++i) a(i, j) = VAL;
    } else if (part == 'L') {
        for (long j = 1, e = std::min(M, N); j <= e; ++j)
            for (long i = j; i <= M; ++i) a(i, j) = VAL;
    } else {
        return;
    }
    // A complex DVAL differs when either of its parts does.
    if (DVAL != VAL)
        for (long i = 1, e = std::min(M, N); i <= e; ++i) a(i, i) = DVAL;
}

template <class T>
void permute(char SIDE, char TRANS, int N, const double* RPERM, int K, T* B, int LDB) {
    const char side = detail::option_letter(SIDE), trans = detail::option_letter(TRANS);
    if (std::min(N, K) <= 0) return;
    if ((side != 'L' && side != 'R') || (trans != 'N' && trans != 'T')) return;
    // Rows for "L", columns for "R"; forward for "LT" and "RN".
    const bool rows = side == 'L';
    const bool forward = (side == 'L') == (trans == 'T');
    const MatView<T> b(B, LDB);
    const CVec rperm(RPERM);
    auto step = [&](long i) {
        const double r = rperm(i);
        // Only a row/column number of the n permuted ones is acted on;
        // anything else (out of range, NaN) would address outside B.
        if (!(r >= 1.0 && r < static_cast<double>(N) + 1.0)) return;
        const long p = static_cast<long>(r);  // truncation
        if (p == i) return;
        for (long l = 1; l <= K; ++l) {
            if (rows)
                std::swap(b(i, l), b(p, l));
            else
                std::swap(b(l, i), b(l, p));
        }
    };
    if (forward)
        for (long i = 1; i <= N; ++i) step(i);
    else
        for (long i = N; i >= 1; --i) step(i);
}

}  // namespace

// F06QFF: B := the part PART of the m by n matrix A: "G" all of it, "U"
// rows 1..min(j, m) of each column j, "L" rows j..m of columns
// 1..min(m, n).  The rest of B is not touched; an unknown PART does nothing.
void F06QFF(char PART, int M, int N, const double* A, int LDA, double* B, int LDB) {
    copy_part(PART, M, N, A, LDA, B, LDB);
}

// F06TFF: complex F06QFF.
void F06TFF(char PART, int M, int N, const Complex* A, int LDA, Complex* B, int LDB) {
    copy_part(PART, M, N, A, LDA, B, LDB);
}

// F06QHF: sets the part PART ("G", "U", "L" as for F06QFF) of the m by n
// matrix A to VAL and then, only when DVAL differs from VAL, the diagonal
// A(i, i), i = 1..min(m, n), to DVAL.  An unknown PART does nothing.
void F06QHF(char PART, int M, int N, double VAL, double DVAL, double* A, int LDA) {
    set_part(PART, M, N, VAL, DVAL, A, LDA);
}

// F06THF: complex F06QHF; the diagonal is set when either part differs.
void F06THF(char PART, int M, int N, Complex VAL, Complex DVAL, Complex* A, int LDA) {
    set_part(PART, M, N, VAL, DVAL, A, LDA);
}

// F06QKF: for each step i, exchanges rows (SIDE "L") or columns ("R") i and
// p = RPERM(i) (a real holding a row/column number, truncated) of B, over
// its K columns (rows), when p differs from i.  The steps run i = 1..N for
// "L"/"T" and "R"/"N", i = N..1 for "L"/"N" and "R"/"T", so "N" undoes "T".
// Entries of RPERM outside 1..N are ignored.  Nothing is done when
// min(N, K) < 1 or for an unknown option letter.
void F06QKF(char SIDE, char TRANS, int N, const double* RPERM, int K, double* B, int LDB) {
    permute(SIDE, TRANS, N, RPERM, K, B, LDB);
}

// F06VKF: complex F06QKF.
void F06VKF(char SIDE, char TRANS, int N, const double* RPERM, int K, Complex* B, int LDB) {
    permute(SIDE, TRANS, N, RPERM, K, B, LDB);
}

}  // namespace orven
