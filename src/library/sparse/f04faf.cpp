// SPDX-License-Identifier: BSD-3-Clause
// Symmetric positive-definite tridiagonal solve by a twisted factorization.
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/sparse.hpp"

namespace orven {

namespace {

// A pivot must exceed zero; a NaN fails as well.
bool bad(double p) { return !(p > 0.0); }

// The eliminations of JOB = 0, top step then bottom step at each k; false
// at the first pivot that is not positive.
bool eliminate(int N, Vec d, Vec e, Vec b) {
    const int h = (N + 1) / 2;
    for (int k = 1; k <= h - 1; ++k) {
        if (bad(d(k))) return false;
        double t = e(k + 1) / d(k);
        d(k + 1) -= e(k + 1) * t;
        b(k + 1) -= b(k) * t;
        e(k + 1) = t;

        const int j = N - k + 1;
        if (bad(d(j))) return false;
        t = e(j) / d(j);
        d(j - 1) -= e(j) * t;
        b(j - 1) -= t * b(j);
        e(j) = t;
    }
    if (N % 2 == 0) {
        if (bad(d(h))) return false;
        const double t = e(h + 1) / d(h);
        d(h + 1) -= e(h + 1) * t;
        b(h + 1) -= b(h) * t;
        e(h + 1) = t;
    }
    return !bad(d(N - h + 1));
}

// The same eliminations on b alone with the stored multipliers.
void eliminate_rhs(int N, Vec e, Vec b) {
    const int h = (N + 1) / 2;
    for (int k = 1; k <= h - 1; ++k) {
        b(k + 1) -= b(k) * e(k + 1);
        b(N - k) -= b(N - k + 1) * e(N - k + 1);
    }
    if (N % 2 == 0) b(h + 1) -= e(h + 1) * b(h);
}

// Back substitution outwards from the middle row, one row above and one
// below at each step; for even N the upward sweep ends with row 1.
void substitute(int N, Vec d, Vec e, Vec b) {
    const int mid = N - (N + 1) / 2 + 1;
    b(mid) = b(mid) / d(mid);
    for (int j = 1; j <= N - mid; ++j) {
        const int u = mid - j;
        b(u) = b(u) / d(u) - b(u + 1) * e(u + 1);
        const int l = mid + j;
        b(l) = b(l) / d(l) - b(l - 1) * e(l);
    }
    if (N % 2 == 0) b(1) = b(1) / d(1) - b(2) * e(2);
}

}  // namespace

// F04FAF: solves A x = b for the symmetric positive-definite tridiagonal A
// of order N.  The elimination runs from both ends at once, the top half
// downwards and the bottom half upwards, meeting at row mid = N - h + 1,
// h = (N + 1) / 2; the two sweeps are independent chains of operations.
//   JOB    0: factorize A and solve; 1: solve with the D and E of an earlier
//          JOB = 0 call for the same matrix (no pivot is tested).
//   N      order (>= 1).
//   D      in (JOB = 0): the diagonal.  out: the pivots.
//   E      in (JOB = 0): E(i) = A(i-1, i) for i = 2..N (E(1) unused).
//          out: the multipliers.
//   B      in: the right-hand side.  out: the solution.
//   IFAIL  failure mode in; out 0 on success or
//     1  N < 1, or JOB is neither 0 nor 1;
//     2  (JOB = 0) a pivot is not positive (a NaN counts as one); D, E and
//        B are left partly transformed.
void F04FAF(int JOB, int N, double* D, double* E, double* B, int& IFAIL) {
    if (N < 1 || (JOB != 0 && JOB != 1)) {
        IFAIL = P01ABF(IFAIL, 1, "F04FAF", 0, nullptr);
        return;
    }
    if (JOB == 0) {
        if (!eliminate(N, Vec(D), Vec(E), Vec(B))) {
            IFAIL = P01ABF(IFAIL, 2, "F04FAF", 0, nullptr);
            return;
        }
    } else {
        eliminate_rhs(N, Vec(E), Vec(B));
    }
    substitute(N, Vec(D), Vec(E), Vec(B));
    IFAIL = 0;
}

}  // namespace orven
