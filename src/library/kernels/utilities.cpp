// Matrix utilities: copy or set a trapezoidal part, permute rows or columns
// by a pivot vector.  Real and complex twins share one template over the
// element width (1 double or 2).
#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

#include "orven/matrix.hpp"
#include "orven/rotations.hpp"

namespace orven {

namespace {

char opt(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Element (i, j) of a matrix of W-double elements: address of its first part.
template <int W, class T>
T* elem(T* a, int lda, long i, long j) {
    return a + W * ((i - 1) + (j - 1) * static_cast<long>(lda));
}

template <int W>
void copy_part(char PART, int M, int N, const double* A, int LDA, double* B, int LDB) {
    const char part = opt(PART);
    auto cp = [&](long i, long j) {
        const double* s = elem<W>(A, LDA, i, j);
        double* d = elem<W>(B, LDB, i, j);
        for (int w = 0; w < W; ++w) d[w] = s[w];
    };
    if (part == 'G') {
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= M; ++i) cp(i, j);
    } else if (part == 'U') {
        for (long j = 1; j <= N; ++j)
            for (long i = 1, e = std::min<long>(j, M); i <= e; ++i) cp(i, j);
    } else if (part == 'L') {
        for (long j = 1, e = std::min(M, N); j <= e; ++j)
            for (long i = j; i <= M; ++i) cp(i, j);
    }
}

template <int W>
void set_part(char PART, int M, int N, const double* VAL, const double* DVAL, double* A, int LDA) {
    const char part = opt(PART);
    auto put = [&](long i, long j, const double* v) {
        double* d = elem<W>(A, LDA, i, j);
        for (int w = 0; w < W; ++w) d[w] = v[w];
    };
    if (part == 'G') {
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= M; ++i) put(i, j, VAL);
    } else if (part == 'U') {
        for (long j = 1; j <= N; ++j)
            for (long i = 1, e = std::min<long>(j, M); i <= e; ++i) put(i, j, VAL);
    } else if (part == 'L') {
        for (long j = 1, e = std::min(M, N); j <= e; ++j)
            for (long i = j; i <= M; ++i) put(i, j, VAL);
    } else {
        return;
    }
    bool differs = false;
    for (int w = 0; w < W; ++w) differs = differs || DVAL[w] != VAL[w];
    if (differs)
        for (long i = 1, e = std::min(M, N); i <= e; ++i) put(i, i, DVAL);
}

template <int W>
void permute(char SIDE, char TRANS, int N, const double* RPERM, int K, double* B, int LDB) {
    const char side = opt(SIDE), trans = opt(TRANS);
    if (std::min(N, K) <= 0) return;
    if ((side != 'L' && side != 'R') || (trans != 'N' && trans != 'T')) return;
    // Rows for "L", columns for "R"; forward for "LT" and "RN".
    const bool rows = side == 'L';
    const bool forward = (side == 'L') == (trans == 'T');
    auto step = [&](long i) {
        const double r = RPERM[i - 1];
        // Only a row/column number of the n permuted ones is acted on;
        // anything else (out of range, NaN) would address outside B.
        if (!(r >= 1.0 && r < static_cast<double>(N) + 1.0)) return;
        const long p = static_cast<long>(r);  // truncation
        if (p == i) return;
        for (long l = 1; l <= K; ++l) {
            double* x = rows ? elem<W>(B, LDB, i, l) : elem<W>(B, LDB, l, i);
            double* y = rows ? elem<W>(B, LDB, p, l) : elem<W>(B, LDB, l, p);
            for (int w = 0; w < W; ++w) std::swap(x[w], y[w]);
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
    copy_part<1>(PART, M, N, A, LDA, B, LDB);
}

// F06TFF: complex F06QFF.
void F06TFF(char PART, int M, int N, const double* A, int LDA, double* B, int LDB) {
    copy_part<2>(PART, M, N, A, LDA, B, LDB);
}

// F06QHF: sets the part PART ("G", "U", "L" as for F06QFF) of the m by n
// matrix A to VAL and then, only when DVAL differs from VAL, the diagonal
// A(i, i), i = 1..min(m, n), to DVAL.  An unknown PART does nothing.
void F06QHF(char PART, int M, int N, double VAL, double DVAL, double* A, int LDA) {
    set_part<1>(PART, M, N, &VAL, &DVAL, A, LDA);
}

// F06THF: complex F06QHF; the diagonal is set when either part differs.
void F06THF(char PART, int M, int N, std::complex<double> VAL, std::complex<double> DVAL,
            double* A, int LDA) {
    const double v[2] = {VAL.real(), VAL.imag()};
    const double d[2] = {DVAL.real(), DVAL.imag()};
    set_part<2>(PART, M, N, v, d, A, LDA);
}

// F06QKF: for each step i, exchanges rows (SIDE "L") or columns ("R") i and
// p = RPERM(i) (a real holding a row/column number, truncated) of B, over
// its K columns (rows), when p differs from i.  The steps run i = 1..N for
// "L"/"T" and "R"/"N", i = N..1 for "L"/"N" and "R"/"T", so "N" undoes "T".
// Entries of RPERM outside 1..N are ignored.  Nothing is done when
// min(N, K) < 1 or for an unknown option letter.
void F06QKF(char SIDE, char TRANS, int N, const double* RPERM, int K, double* B, int LDB) {
    permute<1>(SIDE, TRANS, N, RPERM, K, B, LDB);
}

// F06VKF: complex F06QKF.
void F06VKF(char SIDE, char TRANS, int N, const double* RPERM, int K, double* B, int LDB) {
    permute<2>(SIDE, TRANS, N, RPERM, K, B, LDB);
}

}  // namespace orven
