// SPDX-License-Identifier: BSD-3-Clause
// Sparse solve with a supplied LU factorization in row-wise packed storage.
#include <cmath>

#include "orven/matrix.hpp"
#include "orven/sparse.hpp"
#include "orven/detail/sparse.hpp"

namespace orven {

// F04AXF: solves A x = b (MTYPE = 1) or A' x = b (any other MTYPE) with the
// LU factorization of the permuted, block lower triangular form of A:
//   A, ICN  (LICN) values and permuted column indices: positions
//           1..IDISP(1)-1 the off-diagonal blocks row by row, positions
//           IDISP(1)..IDISP(2) the LU factors row by row, each row its L
//           entries (held negated), its diagonal of U, the rest of U.
//   IKEEP   N by 5: LENR (LU entries per row), IP (row permutation; IP(i) < 0
//           ends a diagonal block), IQ (column permutation; IQ(j) <= 0 marks
//           a row without a pivot), LENRL (L entries per row), LENOFF
//           (off-diagonal entries per row; LENOFF(1) < 0: no blocks).
//           Row N always ends a block; IKEEP is only read.
//   RHS     in: b.  out: x.
//   W       workspace of N.
//   RESID   out: largest |b| component dropped on a singular row, or 0.0.
// Nothing is checked: every index and length must lie inside the arrays.
void F04AXF(int N, const double* A, int LICN, const int* ICN, const int* IKEEP, double* RHS, double* W,
            int MTYPE, const int* IDISP, double& RESID) {
    const long n = N;
    F04AXZ(N, ICN, A, LICN, IKEEP, IKEEP + 3 * n, IKEEP + 4 * n, IDISP, IKEEP + n, IKEEP + 2 * n, RHS, W,
           MTYPE, RESID);
}

namespace {

// Largest magnitude seen so far (a NaN is not larger than anything).
void keep_max(double& r, double v) {
    if (std::fabs(v) > r) r = std::fabs(v);
}

}  // namespace

// F04AXZ: the solve of F04AXF with the columns of IKEEP as separate
// vectors; X is the right-hand side and solution, W the permuted copy.
// Row N is taken as the end of the last block whatever the sign of IP(N):
// nothing is written into IP, so it comes back as it was given.
void F04AXZ(int N, const int* ICN, const double* A, int /*LICN*/, const int* LENR, const int* LENRL,
            const int* LENOFF, const int* IDISP, const int* IP, const int* IQ, double* X, double* W,
            int MTYPE, double& RESID) {
    CVec a(A);
    VecView<const int> icn(ICN), lenr(LENR), lenrl(LENRL), lenoff(LENOFF), ip(IP), iq(IQ), idisp(IDISP);
    Vec x(X), w(W);
    RESID = 0.0;
    if (N < 1) return;
    const bool noblocks = lenoff(1) < 0;
    auto ends_block = [&](int i) { return i == N || ip(i) < 0; };

    if (MTYPE == 1) {
        for (int i = 1; i <= N; ++i) w(i) = x(std::abs(ip(i)));
        long off = 1;         // next off-diagonal entry
        long pos = idisp(1);  // first LU entry of row i
        int first = 1;        // first row of the current block
        for (int i = 1; i <= N; ++i) {
            double wi = w(i);
            if (!noblocks) {
                for (long k = off; k < off + lenoff(i); ++k) wi -= a(k) * w(icn(k));
                off += lenoff(i);
            }
            for (long k = pos; k < pos + lenrl(i); ++k) wi += a(k) * w(icn(k));
            w(i) = wi;
            pos += lenr(i);
            if (!ends_block(i)) continue;

            // U of the block, bottom row first; trailing rows without a
            // pivot are singular and dropped.
            long end = pos;  // one past the entries of row m
            int m = i;
            for (; m >= first && iq(m) <= 0; --m) {
                keep_max(RESID, w(m));
                w(m) = 0.0;
                end -= lenr(m);
            }
            for (; m >= first; --m) {
                const long start = end - lenr(m);
                const long diag = start + lenrl(m);
                double wm = w(m);
                for (long k = diag + 1; k < end; ++k) wm -= a(k) * w(icn(k));
                w(m) = wm / a(diag);
                end = start;
            }
            first = i + 1;
        }
        for (int j = 1; j <= N; ++j) x(std::abs(iq(j))) = w(j);
        return;
    }

    for (int j = 1; j <= N; ++j) w(j) = x(std::abs(iq(j)));
    long lu_end = long(idisp(2)) + 1;  // one past the LU entries of the rows left
    long off_end = idisp(1);           // one past the off-diagonal entries left
    for (int i = N; i >= 1;) {
        int first = i;
        while (first > 1 && ip(first - 1) >= 0) --first;
        long start = lu_end;
        for (int m = first; m <= i; ++m) start -= lenr(m);

        // U' forward over the block.
        long p = start;
        for (int m = first; m <= i; ++m) {
            const long diag = p + lenrl(m);
            const long end = p + lenr(m);
            p = end;
            if (w(m) == 0.0) continue;
            if (iq(m) < 0) {
                for (int r = m; r <= i; ++r) {
                    keep_max(RESID, w(r));
                    w(r) = 0.0;
                }
                break;
            }
            const double wm = w(m) / a(diag);
            w(m) = wm;
            for (long k = diag + 1; k < end; ++k) w(icn(k)) -= a(k) * wm;
        }

        // L' backward over the block, with the off-diagonal entries.
        long end = lu_end;
        for (int m = i; m >= first; --m) {
            const long s = end - lenr(m);
            const double wm = w(m);
            for (long k = s; k < s + lenrl(m); ++k) w(icn(k)) += a(k) * wm;
            if (!noblocks) {
                for (long k = off_end - lenoff(m); k < off_end; ++k) w(icn(k)) -= wm * a(k);
                off_end -= lenoff(m);
            }
            end = s;
        }
        lu_end = start;
        i = first - 1;
    }
    for (int j = 1; j <= N; ++j) x(std::abs(ip(j))) = w(j);
}

}  // namespace orven
