// SPDX-License-Identifier: BSD-3-Clause
// The double-shift QR sweep, organised for the cache and the vector units.
//
// The plain sweep applies, at each step k, a reflector from the left to
// rows k..k+2 (one element in each of many columns, a strided access) and
// from the right to columns k..k+2.  Here the work of a step is split:
//  - what later steps read at once (rows k+1..k+3 of the three columns,
//    and the row operation on the few columns next to the bulge) is done at
//    once;
//  - the row operation on columns further right is postponed and applied
//    column by column to a batch of reflectors;
//  - the column operation on rows 1..k, which no later step of the sweep
//    reads or writes before it, is postponed and applied to blocks of rows
//    for a batch of reflectors;
//  - for F02AQF, the updates of V and of the columns right of the active
//    block, which the iteration never reads, are postponed over several
//    sweeps (F02APY), so that V is streamed through the cache once per
//    batch instead of once per sweep.
// The batches go through the reflector-update kernels (kernels family).
// Each element still receives the same rounded operations in the same
// order: only independent work is reordered.  On the plain paths
// (plain_paths()) the plain sweep runs instead, the yardstick of the tests.
#include "orven/detail/f02apz.hpp"

#include <cmath>

#include "orven/detail/isa.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/reflector_updates.hpp"
#include "orven/detail/target.hpp"

namespace orven {

namespace {

using Op = QRUpdate;
using kern::col_update;
using kern::row_update;
using kern::row_updates;

constexpr int kChunk = 64;   // reflectors per batch inside a sweep
constexpr int kCatchUp = 8;  // columns brought up to date at a time inside a batch

// The reflector of step k of a sweep, its bulge (p, q, r) given for k = m
// and read from column k-1 of A otherwise; false when the step vanishes
// (a zero bulge).  Writes the new subdiagonal element of column k-1.
ORVEN_INLINE bool step_reflector(Mat a, int k, int m, int l, int na, double& p, double& q, double& r, Op& f) {
    const bool notlast = (k != na);
    double x = 0;
    if (k != m) {
        p = a(k, k - 1);
        q = a(k + 1, k - 1);
        r = notlast ? a(k + 2, k - 1) : 0.0;
        x = std::fabs(p) + std::fabs(q) + std::fabs(r);
        if (x == 0.0) return false;
        p = p / x;
        q = q / x;
        r = r / x;
    }
    double s = std::sqrt(p * p + q * q + r * r);
    if (p < 0.0) s = -s;
    if (k != m) {
        a(k, k - 1) = -s * x;
    } else if (l != m) {
        a(k, k - 1) = -a(k, k - 1);
    }
    p = p + s;
    x = p / s;
    const double y = q / s;
    const double zz = r / s;
    q = q / p;
    r = r / p;
    f = Op{k, x, y, zz, q, r, notlast ? 3 : 2, 0};
    return true;
}

// The sweep step by step: each reflector's row operation on columns k..en
// (k..N when P is given: the columns right of the active block too), its
// column operation on rows ROWMIN..min(en, k+3) and on rows LO..HI of V,
// all at once.
void plain_sweep(Mat a, int m, int l, int en, int ROWMIN, double p, double q, double r, QRPending* P) {
    const long colmax = P != nullptr ? P->N : en;
    for (int k = m; k <= en - 1; ++k) {
        Op f;
        if (!step_reflector(a, k, m, l, en - 1, p, q, r, f)) continue;
        for (long j = k; j <= colmax; ++j) row_update(a.col(j), f);
        col_update(a, f, ROWMIN, (en < k + 3) ? en : k + 3);
        if (P != nullptr && P->V != nullptr) col_update(Mat(P->V, P->IV), f, P->LO, P->HI);
    }
}

}  // namespace

// ------------------------------------------------------------ postponed updates

void F02APY(QRPending& P) {
    const int n = P.n;
    P.n = 0;
    if (n == 0) return;
    const Op* R = P.op;
    // V: the column operations, rows LO..HI.
    if (P.V != nullptr) kern::col_updates(Mat(P.V, P.IV), P.LO, P.HI, R, n);
    // A: the row operations on columns CS..N of each update.  CS never
    // increases along the list (the active block only shrinks), so the
    // updates reaching column j are a tail of the list.
    Mat a(P.A, P.IA);
    auto first = [&](long j) {  // first update whose columns include j
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (R[mid].cs <= j)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const long N = P.N;
    long j = R[n - 1].cs;
    while (j <= N) {
        // A group of columns sharing the same tail, or a single column.
        const int b = first(j);
        long w = kern::kRowUpdateColumns;
        if (j + w - 1 > N) w = N - j + 1;
        long jend = j + w - 1;
        const int bend = first(jend);
        if (bend != b) {
            // Columns j..jend start at different updates: take only the
            // columns that share the tail of column j.
            long lo = j, hi = jend;
            while (lo < hi) {
                const long mid = (lo + hi + 1) / 2;
                if (first(mid) == b)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            jend = lo;
        }
        row_updates(a, j, jend, R + b, n - b);
        j = jend + 1;
    }
}

void F02APZ(double* A, int IA, int m, int l, int en, int ROWMIN, double p, double q, double r, QRPending* P) {
    Mat a(A, IA);
    if (detail::plain_paths()) {
        plain_sweep(a, m, l, en, ROWMIN, p, q, r, P);
        return;
    }
    const int na = en - 1;
    Op R[kChunk];
    int nr = 0;
    long ready = 0;  // columns up to here have had every row operation so far
    for (int k = m; k <= na; ++k) {
        if (nr == 0) ready = (k + 2 < en) ? k + 2 : en;
        Op f;
        if (!step_reflector(a, k, m, l, na, p, q, r, f)) continue;
        f.cs = en + 1L;

        // The columns of this step's column operation must be up to date.
        const long need = f.kind == 3 ? k + 2 : k + 1;
        if (ready < need) {
            long nready = ready + kCatchUp;
            if (nready < need) nready = need;
            if (nready > en) nready = en;
            row_updates(a, ready + 1, nready, R, nr);
            ready = nready;
        }
        // Row operation on the columns next to the bulge.
        for (long j = k; j <= ready; ++j) row_update(a.col(j), f);
        // Column operation on rows k+1..min(en, k+3), read by the next steps.
        col_update(a, f, k + 1, (en < k + 3) ? en : k + 3);
        R[nr++] = f;
        if (P != nullptr) {
            if (P->n == QRPending::kMax) F02APY(*P);
            P->op[P->n++] = f;
        }

        if (nr == kChunk || k == na) {
            // The postponed work of the batch.
            row_updates(a, ready + 1, en, R, nr);
            kern::col_updates_to_k(a, ROWMIN, k, R, nr);
            nr = 0;
        }
    }
    // A batch cut short by skipped steps at the end.
    if (nr > 0) {
        row_updates(a, ready + 1, en, R, nr);
        kern::col_updates_to_k(a, ROWMIN, na, R, nr);
    }
}

int F02APX(double* A, int IA, int l, int en, double x, double y, double w, double EPS, double& p, double& q,
           double& r) {
    Mat a(A, IA);
    int m;
    for (m = en - 2; m >= l; --m) {
        const double zz = a(m, m);
        r = x - zz;
        double s = y - zz;
        p = (r * s - w) / a(m + 1, m) + a(m, m + 1);
        q = a(m + 1, m + 1) - zz - r - s;
        r = a(m + 2, m + 1);
        s = std::fabs(p) + std::fabs(q) + std::fabs(r);
        p = p / s;
        q = q / s;
        r = r / s;
        if (m == l) break;
        if (std::fabs(a(m, m - 1)) * (std::fabs(q) + std::fabs(r)) <=
            EPS * std::fabs(p) * (std::fabs(a(m - 1, m - 1)) + std::fabs(zz) + std::fabs(a(m + 1, m + 1))))
            break;
    }
    for (long i = m + 2; i <= en; ++i) a(i, i - 2) = 0.0;
    for (long i = m + 3; i <= en; ++i) a(i, i - 3) = 0.0;
    return m;
}

}  // namespace orven
