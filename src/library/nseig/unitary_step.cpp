// SPDX-License-Identifier: BSD-3-Clause
// The unitary step of the complex iteration with accumulated
// transformations (F02AKZ), in its plain form and organised for the cache
// and the vector units.
//
// The plain form applies each rotation at once: from the left to rows
// i-1, i across the columns (a strided access), then, after the block is
// triangular, from the right to columns j-1, j down the rows.  The
// organised form does the same operations on every element in the same
// order, grouped differently:
//  - the rotations from the left go column by column: column j takes
//    rotations l+1..min(j, en) in order down the column, holding the
//    element passed from one rotation to the next in registers (one load
//    and one store per element), and the rotation below its diagonal is
//    made from it at once (it is all a later column needs of it);
//  - the rotations from the right go row by row, a vector of consecutive
//    rows at a time (lanes are rows), again holding the element passed
//    from one rotation to the next in registers;
//  - V, which the iteration never reads, takes them the same way but
//    later: the rotations of several steps wait in a list and go to a
//    block of rows of V at a time, step after step, while the block stays
//    in the cache (V is read once per batch instead of once per step).
// On the plain paths (plain_paths()) the plain form runs, the yardstick of
// the tests.
#include <cmath>

#include "by_columns.hpp"
#include "orven/detail/complex_lr.hpp"
#include "orven/detail/isa.hpp"
#include "orven/detail/lanes.hpp"
#include "orven/complex.hpp"
#include "orven/detail/target.hpp"

namespace orven::nseig {

namespace {

using Rot = Rotation;

// The rotation that annihilates b below a: c real, c*a + s*b = rho*a/|a|
// and -conj(s)*a + c*b = 0.  Writes c*a + s*b to a.
inline Rot make_rotation(Complex& a, Complex b) {
    const double na = A02ABF(a.re, a.im), nb = A02ABF(b.re, b.im);
    double c = 1.0;
    Complex s{0.0, 0.0};
    if (nb != 0.0) {
        const double rho = A02ABF(na, nb);
        if (na == 0.0) {
            c = 0.0;
            s = conj(b) / nb;
        } else {
            c = na / rho;
            s = ((a / na) * conj(b)) / rho;
        }
    }
    const bool on = !(c == 1.0 && s.re == 0.0 && s.im == 0.0);
    if (on) a = c * a + s * b;
    return Rot{c, s.re, s.im, on};
}

// ------------------------------------------------------------ plain form

void plain_step(int N, int lo, int hi, int l, int en, Mat ar, Mat ai, Vec evalr, Mat vr, Mat vi) {
    auto A = [&](long i, long j) { return Complex{ar(i, j), ai(i, j)}; };
    auto set = [&](long i, long j, Complex z) {
        ar(i, j) = z.re;
        ai(i, j) = z.im;
    };
    for (int i = l + 1; i <= en; ++i) {
        Complex a = A(i - 1, i - 1);
        const Rot r = make_rotation(a, A(i, i - 1));
        const Complex s{r.sr, r.si};
        if (r.on) {
            set(i - 1, i - 1, a);
            for (long j = i; j <= N; ++j) {
                const Complex x = A(i - 1, j), y = A(i, j);
                set(i - 1, j, r.c * x + s * y);
                set(i, j, r.c * y - conj_mul(s, x));
            }
        }
        evalr(i) = r.c;
        set(i, i - 1, s);
    }
    auto rotate = [](Mat xr, Mat xi, long j, long r0, long r1, double c, Complex s) {
        for (long k = r0; k <= r1; ++k) {
            const Complex p{xr(k, j - 1), xi(k, j - 1)}, q{xr(k, j), xi(k, j)};
            const Complex u = c * p + mul_conj(q, s), w = c * q - p * s;
            xr(k, j - 1) = u.re;
            xi(k, j - 1) = u.im;
            xr(k, j) = w.re;
            xi(k, j) = w.im;
        }
    };
    for (int j = l + 1; j <= en; ++j) {
        const double c = evalr(j);
        const Complex s = A(j, j - 1);
        set(j, j - 1, Complex{0.0, 0.0});
        if (c == 1.0 && s.re == 0.0 && s.im == 0.0) continue;
        rotate(ar, ai, j, 1, j, c, s);
        rotate(vr, vi, j, lo, hi, c, s);
    }
}

// ------------------------------------------------------------ organised form

// Rotations R[i0..i1] from the left on one column (xr, xi, 0-based rows):
// rotation i acts on rows i-1, i (1-based), the element of row i-1 passed
// down in registers.  The operations of each element are those of the
// plain form, in its order.
inline void rotate_down(double* xr, double* xi, long i0, long i1, const Rot* R) {
    if (i0 > i1) return;
    double pr = xr[i0 - 2], pi = xi[i0 - 2];
    for (long i = i0; i <= i1; ++i) {
        const Rot& r = R[i];
        const double yr = xr[i - 1], yi = xi[i - 1];
        if (!r.on) {
            xr[i - 2] = pr;
            xi[i - 2] = pi;
            pr = yr;
            pi = yi;
            continue;
        }
        xr[i - 2] = r.c * pr + (r.sr * yr - r.si * yi);
        xi[i - 2] = r.c * pi + (r.sr * yi + r.si * yr);
        const double nr = r.c * yr - (r.sr * pr + r.si * pi);
        const double ni = r.c * yi - (r.sr * pi - r.si * pr);
        pr = nr;
        pi = ni;
    }
    xr[i1 - 1] = pr;
    xi[i1 - 1] = pi;
}

using namespace lanes;

// rotate_down on G*lanes columns at once, one to a lane of G vectors (G
// independent chains in flight): the columns cr[l] + i*ci[l] (0-based
// rows), rotations R[i0..i1].
template <class V, int G>
ORVEN_INLINE void rotate_down_lanes(double* const* cr, double* const* ci, long i0, long i1, const Rot* R) {
    if (i0 > i1) return;
    constexpr int W = kLanes<V>;
    V pr[G], pi[G];
    _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
        pr[g] = gather<V>(cr + g * W, i0 - 2);
        pi[g] = gather<V>(ci + g * W, i0 - 2);
    }
    for (long i = i0; i <= i1; ++i) {
        // (Locals: the stores below could otherwise alias R.)
        const bool on = R[i].on;
        const V c = splat<V>(R[i].c), sr = splat<V>(R[i].sr), si = splat<V>(R[i].si);
        if (!on) {
            _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
                scatter(cr + g * W, i - 2, pr[g]);
                scatter(ci + g * W, i - 2, pi[g]);
                pr[g] = gather<V>(cr + g * W, i - 1);
                pi[g] = gather<V>(ci + g * W, i - 1);
            }
            continue;
        }
        _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
            double* const* xr = cr + g * W;
            double* const* xi = ci + g * W;
            const V yr = gather<V>(xr, i - 1), yi = gather<V>(xi, i - 1);
            scatter(xr, i - 2, c * pr[g] + (yr * sr - yi * si));
            scatter(xi, i - 2, c * pi[g] + (yi * sr + yr * si));
            const V nr = c * yr - (pr[g] * sr + pi[g] * si);
            const V ni = c * yi - (pi[g] * sr - pr[g] * si);
            pr[g] = nr;
            pi[g] = ni;
        }
    }
    _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
        scatter(cr + g * W, i1 - 1, pr[g]);
        scatter(ci + g * W, i1 - 1, pi[g]);
    }
}

// Rotations R[j0..j1] from the right on rows k..k+G*lanes-1 (0-based k) of
// the planes xr, xi: rotation j acts on columns j-1, j, the element of
// column j-1 passed along in registers, the rows in the lanes of G vectors
// (G independent chains in flight).
template <class V, int G = 1>
ORVEN_INLINE void rotate_across(Mat xr, Mat xi, long k, long j0, long j1, const Rot* R) {
    constexpr int W = kLanes<V>;
    V pr[G], pi[G];
    _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
        pr[g] = load<V>(xr.col(j0 - 1) + k + g * W);
        pi[g] = load<V>(xi.col(j0 - 1) + k + g * W);
    }
    for (long j = j0; j <= j1; ++j) {
        // (Locals: the stores below could otherwise alias R.)
        const bool on = R[j].on;
        const V c = splat<V>(R[j].c), sr = splat<V>(R[j].sr), si = splat<V>(R[j].si);
        double* cr = xr.col(j) + k;
        double* ci = xi.col(j) + k;
        if (!on) {
            _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
                store(cr - xr.ld + g * W, pr[g]);
                store(ci - xi.ld + g * W, pi[g]);
                pr[g] = load<V>(cr + g * W);
                pi[g] = load<V>(ci + g * W);
            }
            continue;
        }
        _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
            const V qr = load<V>(cr + g * W), qi = load<V>(ci + g * W);
            // u = c*p + q*conj(s), w = c*q - p*s.
            store(cr - xr.ld + g * W, c * pr[g] + (qr * sr + qi * si));
            store(ci - xi.ld + g * W, c * pi[g] + (qi * sr - qr * si));
            const V wr = c * qr - (pr[g] * sr - pi[g] * si);
            const V wi = c * qi - (pr[g] * si + pi[g] * sr);
            pr[g] = wr;
            pi[g] = wi;
        }
    }
    _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
        store(xr.col(j1) + k + g * W, pr[g]);
        store(xi.col(j1) + k + g * W, pi[g]);
    }
}

// Rotations R[j0..j1] from the right on rows r0..r1 (1-based), all of them
// taking every rotation: vectors of rows, then single rows.
template <class V>
ORVEN_INLINE void rotate_rows(Mat xr, Mat xi, long r0, long r1, long j0, long j1, const Rot* R) {
    if (j0 > j1) return;
    constexpr long W = kLanes<V>;
    long k = r0 - 1;
    for (; k + 3 * W <= r1; k += 3 * W) rotate_across<V, 3>(xr, xi, k, j0, j1, R);
    for (; k + W <= r1; k += W) rotate_across<V>(xr, xi, k, j0, j1, R);
    for (; k < r1; ++k) rotate_across<double>(xr, xi, k, j0, j1, R);
}

// The rotations from the right of one step on A: rows 1..j take rotation
// j (rows 1..l+1 all of them, row k > l+1 rotations k..en).
template <class V>
ORVEN_INLINE void recombine(int l, int en, Mat ar, Mat ai, const Rot* R) {
    constexpr long W = kLanes<V>;
    rotate_rows<V>(ar, ai, 1, l + 1, l + 1, en, R);
    long k = l + 2;
    for (; k + 3 * W - 1 <= en; k += 3 * W) {
        // Rows k..k+3W-1: each row's first rotations one by one, then the
        // rotations they all take, three vectors in flight.
        for (long r = k; r < k + 3 * W - 1; ++r) rotate_across<double>(ar, ai, r - 1, r, k + 3 * W - 2, R);
        rotate_across<V, 3>(ar, ai, k - 1, k + 3 * W - 1, en, R);
    }
    for (; k + W - 1 <= en; k += W) {
        for (long r = k; r < k + W - 1; ++r) rotate_across<double>(ar, ai, r - 1, r, k + W - 2, R);
        rotate_across<V>(ar, ai, k - 1, k + W - 1, en, R);
    }
    for (; k <= en; ++k) rotate_across<double>(ar, ai, k - 1, k, en, R);
}

// The postponed sweeps of P, in order, on rows k0..k0+rows-1 (0-based).
template <class V>
ORVEN_INLINE void sweeps_on_rows(const PendingRotations& P, long k0, long rows) {
    constexpr long W = kLanes<V>;
    for (int q = 0; q < P.nsweep; ++q) {
        const Rot* R = P.rot + P.at[q] - P.j0[q];
        if (rows == 3 * W) {
            rotate_across<V, 3>(P.vr, P.vi, k0, P.j0[q], P.j1[q], R);
            continue;
        }
        for (long r = 0; r + W <= rows; r += W) rotate_across<V>(P.vr, P.vi, k0 + r, P.j0[q], P.j1[q], R);
        for (long r = rows - rows % W; r < rows; ++r)
            rotate_across<double>(P.vr, P.vi, k0 + r, P.j0[q], P.j1[q], R);
    }
}

// The postponed sweeps of P, in order, on rows lo..hi of V: blocks of
// 3*lanes rows, each taking every sweep while it stays in the cache.
template <class V>
ORVEN_INLINE void apply_pending(const PendingRotations& P) {
    constexpr long W = kLanes<V>;
    long k = P.lo - 1;
    for (; k + 3 * W <= P.hi; k += 3 * W) sweeps_on_rows<V>(P, k, 3 * W);
    if (k < P.hi) sweeps_on_rows<V>(P, k, P.hi - k);
}

// Rotation j+1 made from column j (0-based rows), which has taken
// rotations l+1..j, and the element it annihilates cleared (the plain form
// keeps s there until the recombination clears it).
inline void next_rotation(double* xr, double* xi, long j, Vec evalr, Rot* R) {
    Complex a{xr[j - 1], xi[j - 1]};
    const Rot r = make_rotation(a, Complex{xr[j], xi[j]});
    R[j + 1] = r;
    if (r.on) {
        xr[j - 1] = a.re;
        xi[j - 1] = a.im;
    }
    evalr(j + 1) = r.c;
    xr[j] = 0.0;
    xi[j] = 0.0;
}

// The rotations from the left, column by column: column j < en takes
// rotations l+1..j and gives rotation j+1; the later columns take them
// all.  Columns go lanes at a time: a group j..j+lanes-1 takes rotations
// l+1..j together, then each column its last few ones alone.
template <class V>
ORVEN_INLINE void decompose(int N, int l, int en, Mat ar, Mat ai, Vec evalr, Rot* R) {
    constexpr int G = 2;
    by_columns<G * kLanes<V>>(
        ar, ai, l, N, l + 1, en,
        [&](double* const* cr, double* const* ci, long i0, long i1)
            ORVEN_LAMBDA { rotate_down_lanes<V, G>(cr, ci, i0, i1, R); },
        [&](double* xr, double* xi, long i0, long i1) ORVEN_LAMBDA { rotate_down(xr, xi, i0, i1, R); },
        [&](double* xr, double* xi, long j) ORVEN_LAMBDA { next_rotation(xr, xi, j, evalr, R); });
}

ORVEN_TARGET_AVX2 ORVEN_FLATTEN void decompose_avx2(int N, int l, int en, Mat ar, Mat ai, Vec evalr, Rot* R) {
    decompose<v4d>(N, l, en, ar, ai, evalr, R);
}
void decompose_sse2(int N, int l, int en, Mat ar, Mat ai, Vec evalr, Rot* R) {
    decompose<v2d>(N, l, en, ar, ai, evalr, R);
}

ORVEN_TARGET_AVX2 ORVEN_FLATTEN void recombine_avx2(int l, int en, Mat ar, Mat ai, const Rot* R) {
    recombine<v4d>(l, en, ar, ai, R);
}
void recombine_sse2(int l, int en, Mat ar, Mat ai, const Rot* R) { recombine<v2d>(l, en, ar, ai, R); }
ORVEN_TARGET_AVX2 ORVEN_FLATTEN void apply_pending_avx2(const PendingRotations& P) { apply_pending<v4d>(P); }
void apply_pending_sse2(const PendingRotations& P) { apply_pending<v2d>(P); }

void organised_step(int N, int l, int en, Mat ar, Mat ai, Vec evalr, PendingRotations& P) {
    // The rotations go straight into P, for V.
    if (P.nrot + (en - l) > PendingRotations::kMaxRotations || P.nsweep == PendingRotations::kMaxSweeps)
        flush_rotations(P);
    P.j0[P.nsweep] = l + 1;
    P.j1[P.nsweep] = en;
    P.at[P.nsweep] = P.nrot;
    ++P.nsweep;
    Rot* R = P.rot + P.nrot - (l + 1);  // R[i], i = l+1..en
    P.nrot += en - l;
    if (detail::isa() >= detail::Isa::Avx2)
        decompose_avx2(N, l, en, ar, ai, evalr, R);
    else
        decompose_sse2(N, l, en, ar, ai, evalr, R);
    if (detail::isa() >= detail::Isa::Avx2)
        recombine_avx2(l, en, ar, ai, R);
    else
        recombine_sse2(l, en, ar, ai, R);
}

}  // namespace

void flush_rotations(PendingRotations& P) {
    if (P.nsweep > 0 && P.hi >= P.lo) {
        if (detail::isa() >= detail::Isa::Avx2)
            apply_pending_avx2(P);
        else
            apply_pending_sse2(P);
    }
    P.nrot = 0;
    P.nsweep = 0;
}

void unitary_step(int N, int l, int en, Mat ar, Mat ai, double* EVALR, PendingRotations& P) {
    if (detail::plain_paths() || en - l > PendingRotations::kMaxRotations) {
        flush_rotations(P);
        plain_step(N, P.lo, P.hi, l, en, ar, ai, Vec(EVALR), P.vr, P.vi);
    } else {
        organised_step(N, l, en, ar, ai, Vec(EVALR), P);
    }
}

}  // namespace orven::nseig
