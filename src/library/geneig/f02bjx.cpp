// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>

#include "orven/geneig.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/detail/qz.hpp"
#include "orven/detail/qz_kernels.hpp"
#include "orven/detail/geneig.hpp"

namespace orven {

namespace {

using qz::make_op;
using qz::Op;

// The QZ sweeps of F02BJX.  Each step's reflections are applied at once
// only to the window that the next steps read (the columns up to `ready`,
// the rows from k); their work on the columns further right and on the
// rows above is postponed and applied to a batch of steps at a time, and
// their work on V to a longer batch spanning sweeps.  The order of the
// operations on each element is that of the step-by-step sweep: a column
// right of `ready` is brought up to date before a right reflection touches
// it, and the rows above the window receive no left reflection of the
// sweep any more.
class Sweeper {
public:
    Sweeper(Mat a, Mat b, Mat v, bool matv, long N) : a_(a), b_(b), v_(v), matv_(matv), N_(N) {}

    // The sweep over rows start..en with first column (a1, a2, a3) of a
    // double (dbl) or single shift; the rows lor1..en and columns up to
    // enorn are transformed.  A zero reflection vector abandons it.
    void run(long start, long na, long en, long lor1, long enorn, bool dbl, double a1, double a2, double a3);

    // Applies the postponed work on V.
    void flush_v() {
        if (nv_ > 0) qz::col_ops(v_, 1, N_, vops_, nv_);
        nv_ = 0;
    }

private:
    static constexpr int kChunk = 64;   // steps per batch inside a sweep
    static constexpr int kCatchUp = 8;  // columns brought up to date at a time
    static constexpr int kVMax = 256;   // postponed reflections of V

    void push_v(const Op& f) {
        if (!matv_) return;
        if (nv_ == kVMax) flush_v();
        vops_[nv_++] = f;
    }

    Mat a_, b_, v_;
    bool matv_;
    long N_;
    Op vops_[kVMax];
    int nv_ = 0;
};

void Sweeper::run(long start, long na, long en, long lor1, long enorn, bool dbl, double a1, double a2,
                  double a3) {
    Mat a = a_, b = b_;
    Op L[kChunk], R[2 * kChunk];
    int nl = 0, nr = 0;
    long ready = 0, rows_to = 0;  // columns up to `ready` are current; rows below rows_to + 1 wait
    auto flush = [&] {
        // The left reflections reach only columns right of `ready`, the
        // right ones only columns up to it: the four batches meet no common
        // element and go together.
        const qz::Batch batches[4] = {{a, true, ready + 1, enorn, L, nl},
                                      {b, true, ready + 1, enorn, L, nl},
                                      {a, false, lor1, rows_to, R, nr},
                                      {b, false, lor1, rows_to, R, nr}};
        qz::apply(batches, 4);
        nl = nr = 0;
    };
    for (long k = start; k <= na; ++k) {
        const bool notlast = k < na && dbl;
        const long k1 = k + 1, k2 = k + 2, km1 = std::max(k - 1, start);
        const long ll = std::min(en, k1 + (dbl ? 2 : 1));
        if (nl == 0) ready = std::min(k + 2, enorn);
        if (k != start) {
            a1 = a(k, km1);
            a2 = a(k1, km1);
            if (notlast) a3 = a(k2, km1);
        }
        double s = std::fabs(a1) + std::fabs(a2);
        if (notlast) s = s + std::fabs(a3);
        if (s == 0.0) break;  // abandoned: back to the search
        const Op q = notlast ? make_op(k, qz::reflection(a1, a2, a3, s))
                             : make_op(k, qz::reflection(a1, a2, s));
        const long need = notlast ? k2 : k1;
        if (ready < need) {
            const long to = std::min(std::max(ready + kCatchUp, need), enorn);
            const qz::Batch batches[2] = {{a, true, ready + 1, to, L, nl}, {b, true, ready + 1, to, L, nl}};
            qz::apply(batches, 2);
            ready = to;
        }
        qz::row_op(a, q, km1, ready);
        qz::row_op(b, q, km1, ready);
        L[nl++] = q;
        if (k != start) {
            a(k1, km1) = 0.0;
            if (notlast) a(k2, km1) = 0.0;
        }

        // A right reflection: at once on the rows of the window, later on
        // the rows above it and on V.
        const long w0 = std::max(lor1, k);
        auto right = [&](const Op& z) {
            qz::col_op(a, z, w0, ll);
            qz::col_op(b, z, w0, ll);
            R[nr] = z;
            R[nr++].last = k - 1;
            push_v(z);
        };
        if (notlast) {
            const double s3 = std::fabs(b(k2, k2)) + std::fabs(b(k2, k1)) + std::fabs(b(k2, k));
            if (s3 != 0.0) {
                right(make_op(k, qz::reflection(b(k2, k2), b(k2, k1), b(k2, k), s3)));
                b(k2, k) = 0.0;
                b(k2, k1) = 0.0;
            }
        }
        const double s2 = std::fabs(b(k1, k1)) + std::fabs(b(k1, k));
        if (s2 != 0.0) {
            right(make_op(k, qz::reflection(b(k1, k1), b(k1, k), s2)));
            b(k1, k) = 0.0;
        }
        rows_to = k - 1;
        if (nl == kChunk) flush();
    }
    flush();
}

}  // namespace

// F02BJX: second stage of the QZ algorithm.  Brings the Hessenberg-
// triangular pencil of F02BJW to quasi-triangular A (1 by 1 and 2 by 2
// diagonal blocks) with B upper triangular, by double- and single-shift QZ
// sweeps.
//   N      order (>= 1; not checked, nor are the leading dimensions).
//   A, B   in: as F02BJW left them.  out: the quasi-triangular pencil;
//          B(N, 1) (N > 1) receives epsb, the negligibility bound of B,
//          for the later stages.
//   EPS1   relative tolerance of negligible elements; X02AJF if EPS1 <= 0.
//   MATV   whether V is updated (and the whole pencil is transformed, as
//          the eigenvectors need).
//   V(IV, N) in/out (MATV only): the right-hand transformations so far.
//   ITS(N) out: ITS(j) counts the iterations spent while the active block
//          ended at row j.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     en  the budget of 30*N iterations for the whole pencil ran out while
//         the active block ended at row en; rows and columns below en are
//         in final form.
void F02BJX(int N, double* A, int IA, double* B, int IB, double EPS1, bool MATV, double* V, int IV, int* ITS,
            int& IFAIL) {
    const int mode = IFAIL;
    Mat a(A, IA), b(B, IB), v(V, IV);
    VecView<int> its(ITS);
    for (long j = 1; j <= N; ++j) its(j) = 0;
    long itn = 30L * N;

    double anorm = 0.0, bnorm = 0.0;
    for (long i = 1; i <= N; ++i) {
        double ani = i > 1 ? std::fabs(a(i, i - 1)) : 0.0;
        double bni = 0.0;
        for (long j = i; j <= N; ++j) {
            ani = ani + std::fabs(a(i, j));
            bni = bni + std::fabs(b(i, j));
        }
        if (ani > anorm) anorm = ani;
        if (bni > bnorm) bnorm = bni;
    }
    if (anorm == 0.0) anorm = 1.0;
    if (bnorm == 0.0) bnorm = 1.0;
    const double ep = EPS1 > 0.0 ? EPS1 : X02AJF();
    const double epsa = ep * anorm, epsb = ep * bnorm;

    long lor1 = 1, enorn = N, en = N;
    int code = 0;
    Sweeper sw(a, b, v, MATV, N);
    while (en > 2 && code == 0) {
        if (!MATV) enorn = en;
        const long na = en - 1;
        // The first row l of the unreduced block that ends at en.
        long l = en;
        while (l > 1 && !(std::fabs(a(l, l - 1)) <= epsa)) --l;
        bool split = l > 1;
        for (;;) {
            if (split) {
                a(l, l - 1) = 0.0;
                if (l >= na) {  // one or two eigenvalues split off
                    en = l - 1;
                    break;
                }
            }
            const long l1 = l + 1;
            if (std::fabs(b(l, l)) <= epsb) {
                // A negligible B(l, l): one reflection of rows l, l1 makes
                // A(l1, l) negligible, and the block splits at l1.
                b(l, l) = 0.0;
                const qz::Reflection2 q = qz::reflection(a(l, l), a(l1, l));
                for (long j = l; j <= enorn; ++j) {
                    q.apply(a(l, j), a(l1, j));
                    q.apply(b(l, j), b(l1, j));
                }
                if (l > 1) a(l, l - 1) = -a(l, l - 1);
                l = l1;
                split = true;
                continue;
            }
            if (itn == 0) {
                code = static_cast<int>(en);
                break;
            }
            // The shift, and the first column of the sweep that starts at
            // row `start`.
            bool dbl = true;
            long start = l;
            double a1, a2, a3 = 0.0;
            if (its(en) == 10) {  // ad hoc
                a1 = 0.0;
                a2 = 1.0;
                a3 = 1.1605;
            } else {
                auto floor_b = [&](double x) { return std::fabs(x) < epsb ? epsb : x; };
                const double b22 = floor_b(b(l1, l1)), b33 = floor_b(b(na, na)), b44 = floor_b(b(en, en));
                const double a33 = a(na, na) / b33, a34 = a(na, en) / b44, a43 = a(en, na) / b33,
                             a44 = a(en, en) / b44, b34 = b(na, en) / b44;
                const double t = 0.5 * (a43 * b34 - a33 - a44);
                const double r = t * t + a34 * a43 - a33 * a44;
                // The sign of r, from t and r multiplied through by b33*b44.
                const double tm = 0.5 * (a(en, na) * b(na, en) - a(na, na) * b44 - a(en, en) * b33);
                const double rm = tm * tm + (a(na, en) * a(en, na) - a(na, na) * a(en, en)) * (b33 * b44);
                if (rm < 0.0) {
                    const double b11 = b(l, l), a11 = a(l, l) / b11, a21 = a(l1, l) / b11;
                    const double a12 = a(l, l1) / b22, a22 = a(l1, l1) / b22, b12 = b(l, l1) / b22;
                    a1 = ((a33 - a11) * (a44 - a11) - a34 * a43 + a43 * b34 * a11) / a21 + a12 - a11 * b12;
                    a2 = (a22 - a11) - a21 * b12 - (a33 - a11) - (a44 - a11) + a43 * b34;
                    a3 = a(l1 + 1, l1) / b22;
                } else {
                    dbl = false;
                    const double sq = std::sqrt(r > 0.0 ? r : 0.0);
                    const double s1 = -t + sq, s2 = -t - sq;
                    const double sh = std::fabs(s2 - a44) < std::fabs(s1 - a44) ? s2 : s1;
                    // Start lower down where two consecutive subdiagonal
                    // elements are small enough.
                    for (long m = en - 2; m >= l + 1; --m) {
                        double tm2 = a(m, m);
                        if (std::fabs(b(m, m)) > epsb) tm2 = tm2 - sh * b(m, m);
                        if (std::fabs(a(m, m - 1)) <= std::fabs(tm2 / a(m + 1, m)) * epsa) {
                            start = m;
                            break;
                        }
                    }
                    if (std::fabs(b(start, start)) <= epsb) {
                        l = start;  // deflate at `start` instead of iterating
                        split = false;
                        continue;
                    }
                    a1 = a(start, start) / b(start, start) - sh;
                    a2 = a(start + 1, start) / b(start, start);
                    if (start != l) a(start, start - 1) = -a(start, start - 1);
                }
            }
            --itn;
            ++its(en);
            if (!MATV) lor1 = l;

            // The sweep.
            sw.run(start, na, en, lor1, enorn, dbl, a1, a2, a3);
            break;  // back to the search for the block's first row
        }
    }

    sw.flush_v();
    if (N > 1) b(N, 1) = epsb;
    IFAIL = code == 0 ? 0 : P01ABF(mode, code, "F02BJX", 0, nullptr);
}

}  // namespace orven
