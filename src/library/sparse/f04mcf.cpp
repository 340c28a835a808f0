// SPDX-License-Identifier: BSD-3-Clause
// Solves with the envelope factors L D L' of F01MCF.
#include <cstring>

#include "envelope.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/sparse.hpp"
#include "orven/detail/sparse.hpp"

namespace orven {

// F04MCF: solves, for the IR columns of B at once, one of the systems built
// from A = L D L' (factors of F01MCF):
//   ISELCT 1: L D L' X = B   2: L D X = B   3: D L' X = B
//          4: L L' X = B     5: L X = B     6: L' X = B
//   N      order (>= 1).
//   AL     L in the envelope layout of F01MCF (unit diagonal stored).
//   LAL    declared length of AL (>= sum of NROW).
//   D      the diagonal of D (read for ISELCT <= 3 only).
//   NROW   the row lengths of the envelope.
//   IR     number of right-hand sides (>= 1).
//   B      the right-hand sides, leading dimension NRB (>= N).
//   X      out: the solutions, leading dimension NRX (>= N).
//   IFAIL  failure mode in; out 0 on success or the first failing group:
//     1  N < 1, an NROW(i) outside 1..i, or LAL below the sum of NROW;
//     2  IR < 1, NRB < N or NRX < N;
//     3  ISELCT outside 1..6;
//     4  ISELCT <= 3 and some D(i) = 0.0;
//     5  the stored diagonal of some row of AL is not exactly 1.0.
//   Nothing but NROW is read before the first group has passed.
void F04MCF(int N, const double* AL, int LAL, const double* D, const int* NROW, int IR, const double* B,
            int NRB, int ISELCT, double* X, int NRX, int& IFAIL) {
    int code = 0;
    if (!env::valid_envelope(N, NROW, LAL)) {
        code = 1;
    } else if (IR < 1 || NRB < N || NRX < N) {
        code = 2;
    } else if (ISELCT < 1 || ISELCT > 6) {
        code = 3;
    } else {
        if (ISELCT <= 3)
            for (int i = 0; i < N && code == 0; ++i)
                if (D[i] == 0.0) code = 4;
        long end = 0;
        for (int i = 0; i < N && code == 0; ++i) {
            end += NROW[i];
            if (AL[end - 1] != 1.0) code = 5;
        }
    }
    if (code == 0) F04MCZ(N, AL, D, NROW, IR, B, NRB, ISELCT, X, NRX);
    IFAIL = P01ABF(IFAIL, code, "F04MCF", 0, nullptr);
}

// F04MCZ: the steps of ISELCT in order, each over all IR columns.
void F04MCZ(int N, const double* AL, const double* D, const int* NROW, int IR, const double* B, int NRB,
            int ISELCT, double* X, int NRX) {
    switch (ISELCT) {
        case 1:
            F04MCX(N, AL, NROW, IR, B, NRB, X, NRX);
            F04MCY(N, D, IR, X, NRX, X, NRX);
            F04MCW(N, AL, NROW, IR, X, NRX, X, NRX);
            break;
        case 2:
            F04MCX(N, AL, NROW, IR, B, NRB, X, NRX);
            F04MCY(N, D, IR, X, NRX, X, NRX);
            break;
        case 3:
            F04MCY(N, D, IR, B, NRB, X, NRX);
            F04MCW(N, AL, NROW, IR, X, NRX, X, NRX);
            break;
        case 4:
            F04MCX(N, AL, NROW, IR, B, NRB, X, NRX);
            F04MCW(N, AL, NROW, IR, X, NRX, X, NRX);
            break;
        case 5:
            F04MCX(N, AL, NROW, IR, B, NRB, X, NRX);
            break;
        case 6:
            F04MCW(N, AL, NROW, IR, B, NRB, X, NRX);
            break;
        default:
            break;
    }
}

// F04MCX: L Y = B with unit diagonal, by rows: y(i) = b(i) minus the sum,
// accumulated from 0.0 in increasing column order, of AL(i, k) y(k) over
// the envelope columns k < i.
void F04MCX(int N, const double* AL, const int* NROW, int IR, const double* B, int NRB, double* Y, int NRY) {
    for (int c = 1; c <= IR; ++c) {
        const double* b = B + long(c - 1) * NRB;
        double* y = Y + long(c - 1) * NRY;
        long p = 0;  // start of row i in AL
        for (int i = 1; i <= N; ++i) {
            const long w = NROW[i - 1];
            const double* r = AL + p;      // r[q] = AL(i, i - w + 1 + q)
            const double* yk = y + i - w;  // yk[q] = y(i - w + 1 + q)
            double s = 0.0;
            for (long q = 0; q < w - 1; ++q) s += r[q] * yk[q];
            y[i - 1] = b[i - 1] - s;
            p += w;
        }
    }
}

// F04MCY: D Y = B.
void F04MCY(int N, const double* D, int IR, const double* B, int NRB, double* Y, int NRY) {
    for (int c = 1; c <= IR; ++c) {
        const double* b = B + long(c - 1) * NRB;
        double* y = Y + long(c - 1) * NRY;
        for (int i = 0; i < N; ++i) y[i] = b[i] / D[i];
    }
}

// F04MCW: L' X = Y with unit diagonal: the copy of Y, then for i = N down to
// 1 the column of row i's entries scaled by x(i) is taken off x.
void F04MCW(int N, const double* AL, const int* NROW, int IR, const double* Y, int NRY, double* X, int NRX) {
    F04MCV(N, IR, Y, NRY, X, NRX);
    long total = 0;
    for (int i = 0; i < N; ++i) total += NROW[i];
    for (int c = 1; c <= IR; ++c) {
        double* x = X + long(c - 1) * NRX;
        long p = total;  // one past the end of row i
        for (int i = N; i >= 1; --i) {
            const long w = NROW[i - 1];
            p -= w;
            const double* r = AL + p;
            double* xk = x + i - w;
            const double xi = x[i - 1];
            for (long q = 0; q < w - 1; ++q) xk[q] -= r[q] * xi;
        }
    }
}

// F04MCV: X = Y for the N by IR matrices (nothing to do when they coincide).
void F04MCV(int N, int IR, const double* Y, int NRY, double* X, int NRX) {
    if (X == Y && NRX == NRY) return;
    for (int c = 1; c <= IR; ++c)
        std::memmove(X + long(c - 1) * NRX, Y + long(c - 1) * NRY, sizeof(double) * N);
}

}  // namespace orven
