// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "orven/geneig.hpp"
#include "orven/matrix.hpp"
#include "orven/detail/qz.hpp"
#include "orven/detail/qz_kernels.hpp"
#include "orven/detail/geneig.hpp"

namespace orven {

namespace {

using qz::make_op;
using qz::Op;

// ------------------------------------------------------------ triangularization of B

constexpr int kReflectorPanel = 16;  // Householder reflections generated before they are applied elsewhere

// One Householder reflection (the vector v in rows l..N of column l of B,
// v(l) modified, rho) on column x: t = -(v'x)/rho, x += t*v, the sum taken
// in order of rows from 0.
inline void householder(const double* v, long l, long N, double rho, double* x) {
    double t = 0.0;
    for (long i = l; i <= N; ++i) t = t + v[i] * x[i];
    t = -t / rho;
    for (long i = l; i <= N; ++i) x[i] = x[i] + t * v[i];
}

// The same on four columns at once (four independent sums in flight).
inline void householder4(const double* v, long l, long N, double rho, double* const* x) {
    double t0 = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0;
    for (long i = l; i <= N; ++i) {
        const double vi = v[i];
        t0 = t0 + vi * x[0][i];
        t1 = t1 + vi * x[1][i];
        t2 = t2 + vi * x[2][i];
        t3 = t3 + vi * x[3][i];
    }
    t0 = -t0 / rho;
    t1 = -t1 / rho;
    t2 = -t2 / rho;
    t3 = -t3 / rho;
    for (long i = l; i <= N; ++i) {
        const double vi = v[i];
        x[0][i] = x[0][i] + t0 * vi;
        x[1][i] = x[1][i] + t1 * vi;
        x[2][i] = x[2][i] + t2 * vi;
        x[3][i] = x[3][i] + t3 * vi;
    }
}

// B := Q'B upper triangular, A := Q'A, by Householder reflections of the
// columns of B.  A panel of reflections is made (each applied at once to the
// rest of its panel, which the next one reads), then applied together to
// every other column, column by column: each column still receives the
// reflections one after the other, in order.
void triangularize(long N, Mat a, Mat b) {
    // 0-based row access to a column: x[i] is row i (1-based) of column c.
    auto col = [](Mat m, long c) { return m.col(c) - 1; };
    double rho[kReflectorPanel], top[kReflectorPanel];  // per reflection: rho and the final B(l, l)
    long used[kReflectorPanel];                         // the l of each reflection made
    for (long l0 = 1; l0 < N; l0 += kReflectorPanel) {
        const long l1 = std::min(l0 + kReflectorPanel - 1, N - 1);
        int nref = 0;
        for (long l = l0; l <= l1; ++l) {
            double* v = col(b, l);
            double s = 0.0;
            for (long i = l + 1; i <= N; ++i) s = s + std::fabs(v[i]);
            if (s == 0.0) continue;
            s = s + std::fabs(v[l]);
            double r = 0.0;
            for (long i = l; i <= N; ++i) {
                v[i] = v[i] / s;
                r = r + v[i] * v[i];
            }
            r = std::sqrt(r);
            if (v[l] < 0.0) r = -r;
            v[l] = v[l] + r;
            rho[nref] = r * v[l];
            top[nref] = -s * r;
            used[nref] = l;
            for (long j = l + 1; j <= l1 + 1 && j <= N; ++j) householder(v, l, N, rho[nref], col(b, j));
            ++nref;
        }
        // The panel's reflections on the columns of B right of it and on A.
        auto apply_all = [&](Mat m, long j0, long j1) {
            long j = j0;
            for (; j + 3 <= j1; j += 4) {
                double* x[4] = {col(m, j), col(m, j + 1), col(m, j + 2), col(m, j + 3)};
                for (int q = 0; q < nref; ++q) householder4(col(b, used[q]), used[q], N, rho[q], x);
            }
            for (; j <= j1; ++j)
                for (int q = 0; q < nref; ++q) householder(col(b, used[q]), used[q], N, rho[q], col(m, j));
        };
        apply_all(b, l1 + 2, N);
        apply_all(a, 1, N);
        for (int q = 0; q < nref; ++q) {
            const long l = used[q];
            b(l, l) = top[q];
            for (long i = l + 1; i <= N; ++i) b(i, l) = 0.0;
        }
    }
}

// ------------------------------------------------------------ Hessenberg-triangular form

// Right reflections waiting for the rows and matrices that no later step
// reads: rows 1..k of A and B (which no left reflection reaches any more)
// and all of V.
class Pending {
public:
    Pending(Mat a, Mat b, Mat v, bool matv, long N) : a_(a), b_(b), v_(v), matv_(matv), N_(N) {}
    void push(const Op& f) {
        if (n_ == kMax) flush();
        ops_[n_++] = f;
    }
    void flush() {
        if (n_ == 0) return;
        long last = 0;
        for (int q = 0; q < n_; ++q) last = std::max(last, ops_[q].last);
        const qz::Batch batches[2] = {{a_, false, 1, last, ops_, n_}, {b_, false, 1, last, ops_, n_}};
        qz::apply(batches, 2);
        if (matv_) {
            // V receives every reflection on all its rows.
            for (int q = 0; q < n_; ++q) {
                ops_[q].first = 1;
                ops_[q].last = N_;
            }
            qz::col_ops(v_, 1, N_, ops_, n_);
        }
        n_ = 0;
    }

private:
    static constexpr int kMax = 256;
    Mat a_, b_, v_;
    bool matv_;
    long N_;
    Op ops_[kMax];
    int n_ = 0;
};

// The reduction of A to Hessenberg form with B kept triangular.  For each
// column k, from the bottom up: a left reflection of rows l, l+1 zeroes
// A(l+1, k), and the right reflection of columns l, l+1 that removes the
// element it brought below the diagonal of B.  Only column k of A and the
// diagonal neighbourhood of B are read to make them, so much of their work
// waits (the step-by-step order of the operations on every element is
// kept):
//  - a left reflection is applied at once to columns k..l+2 and, at the end
//    of the column's pass, to the columns c > l+2, whose rows l, l+1 have
//    by then received all their right reflections (those of steps c and
//    c-1, which come earlier) and receive nothing else in the pass;
//  - a right reflection is applied at once to rows k+1..l+1 of A and B; to
//    rows l+2.. of A, which have received all their left reflections (those
//    of steps i and i-1 > l) and receive only right ones after it, at the
//    end of the pass; to rows 1..k of A and B, which no left reflection
//    reaches any more, and to V, later still.
void hessenberg(long N, Mat a, Mat b, Mat v, bool MATV) {
    constexpr int kList = 128;
    Pending later(a, b, v, MATV, N);
    Op R[kList], C[kList];  // left reflections for the columns right, right ones for the rows below
    for (long k = 1; k <= N - 2; ++k) {
        int nr = 0, nc = 0;
        // A full list can be applied at any time: see above.
        auto flush_rows = [&] {
            const qz::Batch batches[2] = {{a, true, k + 1, N, R, nr}, {b, true, k + 1, N, R, nr}};
            qz::apply(batches, 2);
            nr = 0;
        };
        auto flush_below = [&] {
            qz::col_ops(a, k + 1, N, C, nc);
            nc = 0;
        };
        for (long l = N - 1; l >= k + 1; --l) {
            const long l1 = l + 1;
            double s = std::fabs(a(l, k)) + std::fabs(a(l1, k));
            if (s != 0.0) {
                const qz::Reflection2 q = qz::reflection(a(l, k), a(l1, k), s);
                const long near = std::min(l + 2, N);
                for (long j = k; j <= near; ++j) q.apply(a(l, j), a(l1, j));
                for (long j = l; j <= near; ++j) q.apply(b(l, j), b(l1, j));
                a(l1, k) = 0.0;
                if (l + 3 <= N) {
                    if (nr == kList) flush_rows();
                    R[nr] = make_op(l, q);
                    R[nr++].first = l + 3;
                }
            }
            s = std::fabs(b(l1, l1)) + std::fabs(b(l1, l));
            if (s != 0.0) {
                Op f = make_op(l, qz::reflection(b(l1, l1), b(l1, l), s));
                f.first = k + 1;
                f.last = l1;
                qz::col_ops(b, k + 1, l1, &f, 1);
                qz::col_ops(a, k + 1, l1, &f, 1);
                if (l + 2 <= N) {
                    if (nc == kList) flush_below();
                    C[nc] = f;
                    C[nc].first = l + 2;
                    C[nc++].last = N;
                }
                f.first = 1;
                f.last = k;
                later.push(f);
                b(l1, l) = 0.0;
            }
        }
        flush_rows();
        flush_below();
    }
    later.flush();
}

}  // namespace

// F02BJW: first stage of the QZ algorithm.  Reduces A to upper Hessenberg
// and B to upper triangular form by orthogonal transformations Q' A Z,
// Q' B Z.
//   N      order (>= 1; not checked).
//   A(IA, N), B(IB, N)  in: the pencil.  out: the reduced pencil (the
//          elements below the subdiagonal of A and below the diagonal of B
//          are set to zero).
//   MATV   whether Z is wanted.
//   V(IV, N) out (MATV only): Z, the product of the right-hand
//          transformations.
// No error codes.
//
// B is triangularized column by column by Householder reflections applied
// to B and A from the left; then the subdiagonal of A is brought in from
// the bottom of each column by plane reflections of adjacent rows, each
// followed by the plane reflection of adjacent columns that removes the
// element it brought below the diagonal of B.  Both phases apply most of
// each reflection's work later, in batches; every element receives the
// same operations in the same order as when each reflection is applied in
// full at once.
void F02BJW(int N, double* A, int IA, double* B, int IB, bool MATV, double* V, int IV) {
    Mat a(A, IA), b(B, IB), v(V, IV);
    if (MATV)
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= N; ++i) v(i, j) = i == j ? 1.0 : 0.0;
    triangularize(N, a, b);
    hessenberg(N, a, b, v, MATV);
}

}  // namespace orven
