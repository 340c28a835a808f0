// SPDX-License-Identifier: BSD-3-Clause
// Envelope storage: argument checks, row offsets and the L D L' step.
#include "envelope.hpp"

namespace orven::env {

bool valid_envelope(int N, const int* NROW, int LAL) {
    if (N < 1) return false;
    long long total = 0;
    for (int i = 1; i <= N; ++i) {
        if (NROW[i - 1] < 1 || NROW[i - 1] > i) return false;
        total += NROW[i - 1];
    }
    return total <= LAL;
}

void to_ends(int N, int* NROW) {
    for (int i = 1; i < N; ++i) NROW[i] += NROW[i - 1];
}

void to_lengths(int N, int* NROW) {
    for (int i = N - 1; i >= 1; --i) NROW[i] -= NROW[i - 1];
}

namespace {

// Outcome of the pivot test of one row: 0 passes, 2 stops, 3 goes on.
int pivot_code(double d, bool hard) {
    if (d > 0.0) return 0;
    if (d < 0.0) return hard ? 2 : 3;
    return 2;  // zero, or NaN: no usable pivot
}

// The diagonal step of row i, whose n - 1 off-diagonal entries r hold
// l(i,k) d(k) on entry: divides them by D(k), forms the pivot from a(i,i)
// and stores the unit diagonal.  Returns the pivot.
double diagonal_step(long n, const double* a, double* r, const double* Dk) {
    double d = a[n - 1];
    for (long q = 0; q < n - 1; ++q) {
        const double g = r[q];
        const double t = g / Dk[q];
        r[q] = t;
        d = d - g * t;
    }
    r[n - 1] = 1.0;
    return d;
}

}  // namespace

int factorize(int N, const double* A, const int* END, double* AL, double* D, bool hard) {
    int code = 0;
    for (int i = 1; i <= N; ++i) {
        const long pi = i == 1 ? 0 : END[i - 2];
        const long fi = i - (END[i - 1] - pi) + 1;
        const double* a = A + pi;  // a[k - fi] = A(i, k)
        double* r = AL + pi;       // r[k - fi] = AL(i, k)
        for (long j = fi; j < i; ++j) {
            const long pj = j == 1 ? 0 : END[j - 2];
            const long fj = j - (END[j - 1] - pj) + 1;
            const double* lj = AL + pj;  // lj[k - fj] = AL(j, k)
            double s = 0.0;
            for (long k = fi > fj ? fi : fj; k < j; ++k) s += r[k - fi] * lj[k - fj];
            r[j - fi] = a[j - fi] - s;
        }
        const double d = diagonal_step(i - fi + 1, a, r, D + (fi - 1));
        const int c = pivot_code(d, hard);
        if (c == 2) return 2;
        if (c == 3) code = 3;
        D[i - 1] = d;
    }
    return code;
}

}  // namespace orven::env
