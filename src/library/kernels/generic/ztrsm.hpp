// SPDX-License-Identifier: BSD-3-Clause
// The complex triangular solve with several right-hand sides by panels of
// independent solves, written once over the vector type V (MV: integer
// lanes of the same width) and the number G of vectors per panel row, and
// built by avx2/level3.cpp and avx512/level3.cpp.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>

#include "../arena.hpp"
#include "orven/complex.hpp"
#include "orven/detail/scalar.hpp"
#include "orven/detail/target.hpp"

namespace orven::kern::blocked {

// The complex triangular solve works on panels of L = W*G independent
// solves side by side: L columns of B (left side: each column of B is
// solved on its own) or L rows of B (right side: each row on its own), in
// the lanes of G vectors of W lanes.  Panel row r holds element r of each
// of the L solves, its L real parts and then its L imaginary parts.  Every
// lane receives exactly the operations of the plain loop of its column or
// row, in the same order; skipped steps are masked lane by lane where the
// condition depends on B, skipped outright where it depends on A alone.

template <class V, int G>
struct ZRow {
    V re[G], im[G];
};

template <class V, int G>
ORVEN_INLINE ZRow<V, G> zload(const double* p) {
    constexpr int W = sizeof(V) / sizeof(double), L = W * G;
    ZRow<V, G> x;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        std::memcpy(&x.re[g], p + g * W, sizeof(V));
        std::memcpy(&x.im[g], p + L + g * W, sizeof(V));
    }
    return x;
}

template <class V, int G>
ORVEN_INLINE void zstore(double* p, const ZRow<V, G>& x) {
    constexpr int W = sizeof(V) / sizeof(double), L = W * G;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        std::memcpy(p + g * W, &x.re[g], sizeof(V));
        std::memcpy(p + L + g * W, &x.im[g], sizeof(V));
    }
}

// s*x (the product of complex.hpp with s first).
template <class V, int G>
ORVEN_INLINE ZRow<V, G> zscale(Complex s, const ZRow<V, G>& x) {
    ZRow<V, G> r;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        r.re[g] = s.re * x.re[g] - s.im * x.im[g];
        r.im[g] = s.re * x.im[g] + s.im * x.re[g];
    }
    return r;
}

// x - t*y.
template <class V, int G>
ORVEN_INLINE ZRow<V, G> zsub_mul(const ZRow<V, G>& x, Complex t, const ZRow<V, G>& y) {
    ZRow<V, G> r;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        r.re[g] = x.re[g] - (t.re * y.re[g] - t.im * y.im[g]);
        r.im[g] = x.im[g] - (t.re * y.im[g] + t.im * y.re[g]);
    }
    return r;
}

// x/d by Smith's method (the division of complex.hpp): the branch depends on
// d alone, so all lanes take the same one.
template <class V, int G>
ORVEN_INLINE ZRow<V, G> zdiv(const ZRow<V, G>& x, Complex d) {
    ZRow<V, G> r;
    if (std::fabs(d.re) <= std::fabs(d.im)) {
        const double h = d.re / d.im;
        const double e = 1.0 / (d.re * h + d.im);
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) {
            r.re[g] = (x.re[g] * h + x.im[g]) * e;
            r.im[g] = (x.im[g] * h - x.re[g]) * e;
        }
    } else {
        const double h = d.im / d.re;
        const double e = 1.0 / (d.im * h + d.re);
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) {
            r.re[g] = (x.im[g] * h + x.re[g]) * e;
            r.im[g] = (x.im[g] - x.re[g] * h) * e;
        }
    }
    return r;
}

// Solves the panel pp of n rows (L = W*G lanes).  Left side (rows of the
// panel are rows of B): op = A by column substitution, a step skipped in
// the lanes where the current element is exactly zero; op = A' or A^H by
// dot products, k ascending.  The panel already holds ALPHA*B where the
// plain loop scales.  Right side (rows of the panel are columns of B): each
// column j receives its terms in the order the plain loop applies them,
// a step skipped when its element of A is zero; op = A scales by ALPHA
// first, op = A' or A^H leaves ALPHA to the caller (it comes after the
// column has served the others).
template <class V, class MV, int G>
ORVEN_INLINE void zsolve_panel(bool left, bool upper, char t, bool nounit, int n, Complex alpha,
                               const Complex* A, long lda, double* pp) {
    constexpr int W = sizeof(V) / sizeof(double), L = W * G;
    using R = ZRow<V, G>;
    auto row = [&](long r) ORVEN_LAMBDA { return pp + r * 2 * L; };
    auto a = [&](long i, long j) ORVEN_LAMBDA { return A[i + j * lda]; };
    auto opa = [&](long i, long j) ORVEN_LAMBDA { return t == 'C' ? conj(a(i, j)) : a(i, j); };
    const Complex one{1.0, 0.0};
    if (left && t == 'N') {
        // KB steps at a time: the steps among themselves one after another,
        // then one pass over the rows beyond them applying the KB steps to
        // each row in order (one load and one store of a row for KB steps).
        constexpr int KB = W == 8 ? 4 : 2;
        // y := y - c*x in the lanes that take the step.
        auto step = [&](double* p, Complex c, const R& x, const MV* take) ORVEN_LAMBDA {
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g) {
                V yr, yi;
                std::memcpy(&yr, p + g * W, sizeof(V));
                std::memcpy(&yi, p + L + g * W, sizeof(V));
                const V nr = yr - (c.re * x.re[g] - c.im * x.im[g]);
                const V ni = yi - (c.re * x.im[g] + c.im * x.re[g]);
                yr = take[g] != 0 ? nr : yr;
                yi = take[g] != 0 ? ni : yi;
                std::memcpy(p + g * W, &yr, sizeof(V));
                std::memcpy(p + L + g * W, &yi, sizeof(V));
            }
        };
        for (int s0 = 0; s0 < n; s0 += KB) {
            const int kb = n - s0 < KB ? n - s0 : KB;
            long ks[KB];
            R x[KB];
            MV take[KB][G];
            for (int q = 0; q < kb; ++q) {
                const long k = upper ? n - 1 - (s0 + q) : s0 + q;
                ks[q] = k;
                x[q] = zload<V, G>(row(k));
                // The lanes whose x(k) is not zero take this step: those
                // where a bit other than the signs is set in either part.
                // (One integer test per vector, which AVX-512F keeps in a
                // mask register.)
                bool live = false;
#pragma GCC unroll 8
                for (int g = 0; g < G; ++g) {
                    take[q][g] = ((MV)x[q].re[g] | (MV)x[q].im[g]) << 1;
                    for (int e = 0; e < W; ++e) live = live || take[q][g][e] != 0;
                }
                if (!live) continue;  // every lane skips this step
                if (nounit) {
                    const R d = zdiv(x[q], a(k, k));
#pragma GCC unroll 8
                    for (int g = 0; g < G; ++g) {
                        x[q].re[g] = take[q][g] != 0 ? d.re[g] : x[q].re[g];
                        x[q].im[g] = take[q][g] != 0 ? d.im[g] : x[q].im[g];
                    }
                    zstore(row(k), x[q]);
                }
                for (int q2 = q + 1; q2 < kb; ++q2) {
                    const long i = upper ? n - 1 - (s0 + q2) : s0 + q2;
                    step(row(i), a(i, k), x[q], take[q]);
                }
            }
            // The rows beyond the KB steps: [0, last) for "U", (last, n)
            // for "L", last the row of the final step.
            const long last = upper ? n - 1 - (s0 + kb - 1) : s0 + kb - 1;
            const long lo = upper ? 0 : last + 1, hi = upper ? last : n;
            if (kb == KB) {
                for (long i = lo; i < hi; ++i) {
                    double* p = row(i);
#pragma GCC unroll 8
                    for (int q = 0; q < KB; ++q) step(p, a(i, ks[q]), x[q], take[q]);
                }
            } else {
                for (int q = 0; q < kb; ++q)
                    for (long i = lo; i < hi; ++i) step(row(i), a(i, ks[q]), x[q], take[q]);
            }
        }
        return;
    }
    // The dot-product forms: left side with op = A' (each row's sum over k
    // ascending from ALPHA*B, then divided by the diagonal) and the right
    // side (each column's terms in the order the plain loop applies them,
    // a term skipped when its element of A is zero, then the reciprocal of
    // the diagonal; op = A scales by ALPHA first).
    const bool trans = t != 'N';
    // Target of step s and the first and last k of its terms, the terms
    // running from klo upwards, or from khi - 1 downwards when down.
    auto target = [&](int s) ORVEN_LAMBDA -> long {
        if (left) return upper ? s : n - 1 - s;
        return (upper != trans) ? s : n - 1 - s;  // right, op = A: j ascending for "U"
    };
    const bool down = !left && trans && upper;
    auto range = [&](long r, long& klo, long& khi) ORVEN_LAMBDA {
        if (left) {
            klo = upper ? 0 : r + 1;
            khi = upper ? r : n;
        } else {
            klo = trans ? (upper ? r + 1 : 0) : (upper ? 0 : r + 1);
            khi = trans ? (upper ? n : r) : (upper ? r : n);
        }
    };
    auto coef = [&](long r, long k) ORVEN_LAMBDA {
        if (left) return opa(k, r);
        return trans ? opa(r, k) : a(k, r);
    };
    auto start = [&](long r) ORVEN_LAMBDA {
        R x = zload<V, G>(row(r));
        if (!left && !trans && !is_one(alpha)) x = zscale(alpha, x);
        return x;
    };
    // x minus the term of k (skipped on the right side when its element of
    // A is zero).
    auto term = [&](const R& x, Complex c, const R& y) ORVEN_LAMBDA {
        if (!left && is_zero(c)) return x;
        return zsub_mul(x, c, y);
    };
    auto finish = [&](long r, R x) ORVEN_LAMBDA {
        if (nounit) x = left ? zdiv(x, opa(r, r)) : zscale(one / (trans ? opa(r, r) : a(r, r)), x);
        zstore(row(r), x);
        return x;
    };
    // Two steps share their terms where the second one's terms are the
    // first one's followed by the first target itself: their common terms
    // are formed from one load of each row.
    const bool pairs = left ? (trans && upper) : (trans || upper);
    for (int s = 0; s < n;) {
        const long r1 = target(s);
        long klo, khi;
        range(r1, klo, khi);
        if (pairs && s + 1 < n) {
            const long r2 = target(s + 1);
            R x1 = start(r1), x2 = start(r2);
            for (long q = 0; q < khi - klo; ++q) {
                const long k = down ? khi - 1 - q : klo + q;
                const R y = zload<V, G>(row(k));
                x1 = term(x1, coef(r1, k), y);
                x2 = term(x2, coef(r2, k), y);
            }
            x1 = finish(r1, x1);
            finish(r2, term(x2, coef(r2, r1), x1));
            s += 2;
        } else {
            R x = start(r1);
            for (long q = 0; q < khi - klo; ++q) {
                const long k = down ? khi - 1 - q : klo + q;
                x = term(x, coef(r1, k), zload<V, G>(row(k)));
            }
            finish(r1, x);
            s += 1;
        }
    }
}

// B in panels of L solves: copied in (scaled by ALPHA where the plain loop
// scales before anything else), solved, copied back (scaled by ALPHA for
// the right side with op = A', after the solve).  The panel (n rows of 2*L
// doubles) comes from the calling thread's scratch arena.
template <class V, class MV, int G>
ORVEN_INLINE void ztrsm_panels(bool left, bool upper, char t, bool nounit, int M, int N, Complex alpha,
                               const Complex* A, long lda, Complex* B, long ldb) {
    constexpr int L = sizeof(V) / sizeof(double) * G;
    const int n = left ? M : N, count = left ? N : M;  // panel rows, independent solves
    ScratchFrame frame;
    double* const pp = frame.take<double>(std::size_t(n) * 2 * L);
    const long sr = left ? 1 : ldb, sc = left ? ldb : 1;  // B strides along a row and a lane
    const bool pre = left ? (t != 'N' || !is_one(alpha)) : false;
    const bool post = !left && t != 'N' && !is_one(alpha);
    for (int c0 = 0; c0 < count; c0 += L) {
        const int nc = count - c0 < L ? count - c0 : L;
        for (long r = 0; r < n; ++r) {
            double* p = pp + r * 2 * L;
            for (int c = 0; c < L; ++c) {
                Complex v = c < nc ? B[r * sr + (c0 + c) * sc] : Complex{0.0, 0.0};
                if (pre) v = alpha * v;
                p[c] = v.re;
                p[L + c] = v.im;
            }
        }
        zsolve_panel<V, MV, G>(left, upper, t, nounit, n, alpha, A, lda, pp);
        for (long r = 0; r < n; ++r) {
            const double* p = pp + r * 2 * L;
            for (int c = 0; c < nc; ++c) {
                const Complex v{p[c], p[L + c]};
                B[r * sr + (c0 + c) * sc] = post ? alpha * v : v;
            }
        }
    }
}

}  // namespace orven::kern::blocked
