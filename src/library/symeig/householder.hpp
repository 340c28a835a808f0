// SPDX-License-Identifier: BSD-3-Clause
// The Householder reduction to tridiagonal form with the transformation
// accumulated, written once for a real symmetric matrix (F01AJF) and a
// complex Hermitian one (F01BCF).
//
// The complex matrix is held as two real arrays, the real and the imaginary
// parts, each with its own leading dimension (SplitMat), and so is a
// complex vector (SplitVec).  The reduction reads and writes elements
// through the views below, so the same lines serve both; where the two
// differ (the scale, the sign or phase of the reflector, the kernels, the
// final phases that make the complex tridiagonal matrix real) the template
// says so with `if constexpr (kComplex<M>)`.
//
// Fast paths, each giving the bits of the step-by-step form (plain_paths()):
// each step's rank-2 update held back and applied in the next step's
// product pass (N <= kFuseMax); the accumulation taken in panels of columns
// (complex); AVX2 kernels for the complex fused pass and accumulation.
//
// Internal to the symmetric eigenvalue family.
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "orven/complex.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/services.hpp"
#include "orven/detail/isa.hpp"
#include "orven/detail/level2_fast.hpp"
#include "orven/detail/parallel.hpp"
#include "orven/detail/scalar.hpp"

namespace orven::hh {

struct SplitMat {
    Mat re, im;
    Complex operator()(long i, long j) const { return {re(i, j), im(i, j)}; }
};
struct SplitVec {
    Vec re, im;
    Complex operator()(long i) const { return {re(i), im(i)}; }
};

inline void put(const Mat& m, long i, long j, double v) { m(i, j) = v; }
inline void put(const SplitMat& m, long i, long j, Complex v) {
    m.re(i, j) = v.re;
    m.im(i, j) = v.im;
}
inline void put(const Vec& x, long i, double v) { x(i) = v; }
inline void put(const SplitVec& x, long i, Complex v) {
    x.re(i) = v.re;
    x.im(i) = v.im;
}

template <class M>
inline constexpr bool kComplex = std::is_same_v<M, SplitMat>;

// ------------------------------------------------ the complex kernels
// (hermitian.cpp; each has a plain loop, the yardstick of its fast paths)

// F01BCZ: P(1..L) = H X for the Hermitian matrix H whose lower triangle is
// held in (AR, AI)(1..L, 1..L); only the real part of the diagonal is read.
// Column after column, as the real symmetric product: for j = 1..L,
// P(j) += Re A(j,j) X(j); P(k) += A(k,j) X(j) and t += conj(A(k,j)) X(k)
// for k = j+1..L; P(j) += t.  P starts from 0.
void F01BCZ(int L, const SplitMat& A, const SplitVec& X, const SplitVec& P);

// F01BCY: Y(j) = sum over k = 1..L, in order, of conj(A(k,j)) U(k), for
// j = J0..J1 (those elements of the product B^H u with the leading L by L
// block B).
void F01BCY(int L, long J0, long J1, const SplitMat& A, const SplitVec& U, const SplitVec& Y);

// The rank-2 update of the lower triangle of (AR, AI)(1..L, 1..L):
// A(k,j) := A(k,j) + X(k) t1 + Q(k) t2, t1 = -conj(Q(j)), t2 = -conj(X(j)),
// for 1 <= j <= k <= L (A - x q^H - q x^H), a column j skipped when X(j)
// and Q(j) are both 0.
void her2_lower(int L, const SplitVec& X, const SplitVec& Q, const SplitMat& A);

// The held-back rank-2 update (her2_lower with U, Q) and the product of the
// updated matrix (F01BCZ, P = H X) in one pass over the lower triangle of
// (AR, AI)(1..L, 1..L): every element is updated before the product reads
// it, and every sum keeps its order, so the bits are those of the two
// kernels one after the other.
void her2_hemv(int L, const SplitVec& U, const SplitVec& Q, const SplitMat& A, const SplitVec& X,
               const SplitVec& P);

// One step of the accumulation on columns J0..J1 (<= L): with u = column I
// of U (rows 1..L; U is A itself, or a copy of its reflectors), Y = B^H u
// (F01BCY), X(j) = conj(Y(j)) / H, then A(k,j) := A(k,j) - u(k) X(j) for
// k = 1..L (a column with X(j) = 0 left alone).  X(J0..J1) receives the
// vector (Y is formed in it).
void accumulate(long L, long I, double H, const SplitMat& A, const SplitMat& U, const SplitVec& X, long J0,
                long J1);

// Columns per panel of the accumulation: all N (one panel, step after
// step) for the real matrix and on the plain paths; for the complex one a
// panel that stays in cache through all its steps.
inline long panel_width(const Mat&, long N) { return N; }
long panel_width(const SplitMat&, long N);

// ------------------------------------------------ the real kernels

// E(1..L) = (1/h) S u with S the lower triangle of Z(1..L, 1..L).
inline void product(long L, const Mat& z, const Vec& u, const Vec& p, double h) {
    F06PCF('L', static_cast<int>(L), 1.0 / h, z.p, static_cast<int>(z.ld), u.p, 1, 0.0, p.p, 1);
}
inline void product(long L, const SplitMat& z, const SplitVec& u, const SplitVec& p, double h) {
    F01BCZ(static_cast<int>(L), z, u, p);
    for (long j = 1; j <= L; ++j) put(p, j, p(j) / h);
}

inline void rank2(long L, const Vec& u, const Vec& q, const Mat& z) {
    F06PRF('L', static_cast<int>(L), -1.0, u.p, 1, q.p, 1, z.p, static_cast<int>(z.ld));
}
inline void rank2(long L, const SplitVec& u, const SplitVec& q, const SplitMat& z) {
    her2_lower(static_cast<int>(L), u, q, z);
}

// The pending update S := S - u q' - q u' and then p = S x / h, in one pass
// over the triangle (x, p in their own arrays).  False, with nothing done,
// when the product would be a quick return (1/h = 0), which the fused pass
// does not make.
inline bool fused_product(long L, const Vec& u, const Vec& q, const Mat& z, const Vec& x, const Vec& p,
                          double h) {
    const double alpha = 1.0 / h;
    if (alpha == 0.0) return false;
    kern::syr2_symv(static_cast<int>(L), -1.0, u.p, q.p, z.p, static_cast<int>(z.ld), alpha, x.p, p.p);
    return true;
}
inline bool fused_product(long L, const SplitVec& u, const SplitVec& q, const SplitMat& z, const SplitVec& x,
                          const SplitVec& p, double h) {
    her2_hemv(static_cast<int>(L), u, q, z, x, p);
    for (long j = 1; j <= L; ++j) put(p, j, p(j) / h);
    return true;
}

// -conj(a): the element of -(a b^H) that multiplies b.
inline double neg_conj(double a) { return -1.0 * a; }
inline Complex neg_conj(Complex a) { return {-a.re, a.im}; }

// Columns J0..J1 of Z(1..L, 1..L) := (I - u u' / h) Z(1..L, 1..L), u =
// U(1..L, I) (U is Z itself, or a copy of its reflectors): D(j) = (1/h) Z(1..L, j)' u, then Z(1..L, j) := Z(1..L, j) -
// u D(j).  Both act column by column (D(j) comes from column j alone and
// column j is updated from D(j) alone), so they are applied to panels of
// columns small enough to stay in cache between the two kernel calls; the
// results are those of two whole-matrix calls.
inline void accumulate(long L, long I, double h, const Mat& z, const Mat& u, const Vec& d, long J0, long J1) {
    const long nb = std::clamp(32768L / L, 4L, 64L);
    const int ld = static_cast<int>(z.ld);
    for (long j0 = J0; j0 <= J1; j0 += nb) {
        const int w = static_cast<int>(std::min(nb, J1 - j0 + 1));
        F06PAF('T', static_cast<int>(L), w, 1.0 / h, z.col(j0), ld, u.col(I), 1, 0.0, d.at(j0), 1);
        F06PMF(static_cast<int>(L), w, -1.0, u.col(I), 1, d.at(j0), 1, z.col(j0), ld);
    }
}

// ------------------------------------------------ the accumulation

// Steps i = 2..N of the accumulation, on columns j0..j1 of Z only.  Step i
// (l = i-1) parks the final diagonal element of column l in row N
// (complex: with the coupling E(l), since E serves as scratch), sets
// Z(l, l) = 1, applies I - u u^H / h to columns 1..l when h = H(i) is not 0
// (u = U(1..l, i)), and clears the reflector Z(1..l, i).  Over j0 = 1,
// j1 = N this is the whole accumulation, step after step.  X(j0..j1) is
// the scratch of the columns; H and U are read only (Z and D themselves on
// one thread).
template <class M, class V>
void accumulate_columns(long N, const M& z, const M& u, const V& x, const Vec& d, const Vec& e, long j0,
                        long j1) {
    using T = std::remove_cvref_t<decltype(x(1))>;
    for (long i = std::max(2L, j0); i <= N; ++i) {
        const long l = i - 1;
        if (j0 <= l && l <= j1) {
            if constexpr (kComplex<M>)
                put(z, N, l, Complex{z.re(l, l), e(l)});
            else
                z(N, l) = z(l, l);
            put(z, l, l, from_real<T>(1.0));
        }
        const double h = d(i);
        if (h != 0.0 && j0 <= l) accumulate(l, i, h, z, u, x, j0, std::min(l, j1));
        if (i <= j1)
            for (long j = 1; j <= l; ++j) put(z, j, i, from_real<T>(0.0));
    }
}

// Element updates (one term of a dot product or of an update) a thread
// should have at least before the accumulation is shared among threads.
inline constexpr double kMinPartWork = 1 << 20;

// The accumulation on several threads: the columns are cut into ranges of
// equal work (column j takes part in the steps i > j, on i-1 rows), each
// range taken by one part through all its steps in panels of W, exactly as
// on one thread.  Two things that one thread reads while another would
// overwrite them are copied first: the reflectors (step i clears its own,
// Z(1..l, i), which the parts to its left still apply) and the h of every
// step (D, which the real scratch X shares).  False, with nothing done, for
// a problem too small to share.
template <class M, class V>
bool accumulate_in_parts(long N, const M& z, const V& x, const Vec& d, const Vec& e, long w) {
    const double work = double(N) * double(N) * double(N) / 3.0;
    const int parts = detail::parts_for(work, kMinPartWork);
    if (parts <= 1) return false;
    constexpr int planes = kComplex<M> ? 2 : 1;
    const std::size_t nn = static_cast<std::size_t>(N) * static_cast<std::size_t>(N);
    std::vector<double> copy(planes * nn + static_cast<std::size_t>(N));
    M u = [&] {
        if constexpr (kComplex<M>)
            return SplitMat{Mat(copy.data(), N), Mat(copy.data() + nn, N)};
        else
            return Mat(copy.data(), N);
    }();
    for (long i = 2; i <= N; ++i)
        for (long j = 1; j < i; ++j) put(u, j, i, z(j, i));
    const Vec h(copy.data() + planes * nn);
    for (long i = 1; i <= N; ++i) h(i) = d(i);
    // Boundaries: column j costs about N^2 - j^2; each range gets an equal
    // share, its first column one past a multiple of 8 (the panels of W).
    std::vector<long> first(parts + 1, N + 1);
    first[0] = 1;
    {
        const double total = double(N) * N * N - double(N) * (N + 1) * (2 * N + 1) / 6.0;
        double acc = 0.0;
        int p = 1;
        for (long j = 1; j <= N && p < parts; ++j) {
            acc += double(N) * N - double(j) * j;
            if (acc >= total * p / parts) {
                const long b = (j / 8) * 8 + 1;
                first[p] = std::max(first[p - 1], std::min(b, N + 1));
                ++p;
            }
        }
        first[parts] = N + 1;
    }
    detail::parallel_parts(parts, [&](int p) {
        const long c0 = first[p], c1 = first[p + 1] - 1;
        for (long j0 = c0; j0 <= c1; j0 += w)
            accumulate_columns(N, z, u, x, h, e, j0, std::min(c1, j0 + w - 1));
    });
    return true;
}

// ------------------------------------------------ the reduction

// Reduces the matrix whose lower triangle is held in Z (N by N) to
// tridiagonal form and overwrites Z with the accumulated transformation.
// On entry x(1..N) holds the last row of the lower triangle (conjugated:
// x(j) is element (j, N)); D, E receive the tridiagonal matrix.
//   real:    x is D and P is E (P receives each step's product).
//   complex: x is (D, E) and P is (WKR, WKI): P(1..l) receives the product
//            of step i and P(i) the unit phase of step i.
// Step i (i = N..2, l = i-1) makes row i real and zero left of column l by
// the reflector I - u u^H / h with u in Z(1..l, i) and h in D(i).
// Largest order whose reduction runs fused: the vectors of the coming step
// and its product live on the stack (2 * 8 * 4096 bytes per part).
inline constexpr long kFuseMax = 4096;

template <class V>
V view_of(double (*b)[kFuseMax]) {
    if constexpr (std::is_same_v<V, SplitVec>)
        return SplitVec{Vec(b[0]), Vec(b[1])};
    else
        return Vec(b[0]);
}

//
// Without WANT_Q the accumulation is left out: D receives the diagonal left
// by the reduction (the values the accumulation would park and return),
// E(1) = 0, and Z holds the reduction's working values.
template <class M, class V>
void tridiagonalise(long N, const M& z, const V& x, const V& P, const Vec& d, const Vec& e,
                    bool want_q = true) {
    constexpr bool cplx = kComplex<M>;
    using T = std::remove_cvref_t<decltype(x(1))>;  // double or Complex
    const double smin = X02AMF();
    // Each step reads the remaining triangle twice: for the product and for
    // the rank-2 update.  For N <= kFuseMax the update is held back: a step
    // updates only the row that the next step takes as its vector (into
    // XB), and the next step applies the rest of the update and forms its
    // own product (into PB) in one pass over the triangle, with the same
    // rounded operations in the same order; x and P then receive XB and PB,
    // so every array ends as in the plain form, step after step.
    const bool fuse = N <= kFuseMax && !detail::plain_paths();
    double xbuf[cplx ? 2 : 1][kFuseMax], pbuf[cplx ? 2 : 1][kFuseMax];
    const V xb = view_of<V>(xbuf), pb = view_of<V>(pbuf);
    bool pending = false;  // (x, P) hold an update pending on the leading l by l triangle
    const auto take = [&](long l) {
        for (long j = 1; j <= l; ++j) put(x, j, xb(j));
    };

    for (long i = N; i >= 2; --i) {
        const long l = i - 1;
        const V& xs = pending ? xb : x;  // row i, conjugated, left of the diagonal
        double h = 0.0;
        // Complex: the element (l, i) as modulus fa and phase ph; the phase
        // of step i is conj(ph), which the final step multiplies in.
        [[maybe_unused]] double fa = 0.0;
        [[maybe_unused]] Complex ph{1.0, 0.0};
        if constexpr (cplx) {
            const Complex f = xs(l);
            fa = A02ABF(f.re, f.im);
            if (fa != 0.0) ph = {f.re / fa, f.im / fa};
            put(P, i, conj(ph));
        }
        // The largest element of the row (complex: the larger of the largest
        // real and the largest imaginary part).
        double scale = 0.0;
        bool transform = false;
        if (l > 1) {
            if constexpr (cplx) {
                const long kr = F06JLF(static_cast<int>(l), xs.re.p, 1);
                const long ki = F06JLF(static_cast<int>(l), xs.im.p, 1);
                scale = std::max(std::fabs(xs.re(kr)), std::fabs(xs.im(ki)));
            } else {
                scale = std::fabs(xs(F06JLF(static_cast<int>(l), xs.p, 1)));
            }
            transform = !(scale < smin);
        }
        if (pending && !transform) {  // complete the held-back update first
            rank2(l, x, P, z);
            take(l);
            pending = false;
        }

        if (transform) {
            // The reflector: u = x / scale with its element l moved away
            // from zero by sqrt(u^H u) (real: on the side of its sign;
            // complex: along its phase), h = u^H u / 2 in exact arithmetic.
            if constexpr (cplx) {
                F06EDF(static_cast<int>(l), 1.0 / scale, xs.re.p, 1);
                F06EDF(static_cast<int>(l), 1.0 / scale, xs.im.p, 1);
                h = F06EAF(static_cast<int>(l), xs.re.p, 1, xs.re.p, 1) +
                    F06EAF(static_cast<int>(l), xs.im.p, 1, xs.im.p, 1);
                const double g = -std::sqrt(h);
                fa = fa / scale;
                e(i) = g * scale;
                h = h - g * fa;
                put(xs, l, ph * (fa - g));
            } else {
                F06EDF(static_cast<int>(l), 1.0 / scale, xs.p, 1);
                h = F06EAF(static_cast<int>(l), xs.p, 1, xs.p, 1);
                const double f = xs(l);
                double g = std::sqrt(h);
                if (f >= 0.0) g = -g;
                e(i) = scale * g;
                h = h - f * g;
                xs(l) = f - g;
            }
            for (long j = 1; j <= l; ++j) put(z, j, i, xs(j));

            // p = S u / h (after the pending update of S, if any), then
            // q = p - (u^H p / 2h) u (into P) and S := S - u q^H - q u^H on
            // the lower triangle.
            if (pending && fused_product(l, x, P, z, xb, pb, h)) {
                take(l);
                for (long j = 1; j <= l; ++j) put(P, j, pb(j));
            } else {
                if (pending) {
                    rank2(l, x, P, z);
                    take(l);
                }
                product(l, z, x, P, h);
            }
            pending = false;
            double f = 0.0;
            for (long j = 1; j <= l; ++j) {
                if constexpr (cplx)
                    f = f + conj_mul(x(j), P(j)).re;
                else
                    f = f + P(j) * x(j);
            }
            const double hh = f / (h + h);
            for (long j = 1; j <= l; ++j) put(P, j, P(j) - hh * x(j));
            if (fuse) {
                // Only row l gets the update now (the rank-2 formula, a
                // column j skipped when u(j) and q(j) are both zero); rows
                // 1..l-1 get it in the next step's pass.
                for (long j = 1; j <= l; ++j) {
                    if (is_zero(x(j)) && is_zero(P(j))) continue;
                    put(z, l, j, z(l, j) + x(l) * neg_conj(P(j)) + P(l) * neg_conj(x(j)));
                }
                pending = true;
            } else {
                rank2(l, x, P, z);
            }
        } else {
            // Nothing to annihilate: the element itself (complex: its
            // modulus) is the coupling, and no reflector is applied.
            if constexpr (cplx) {
                e(i) = fa;
                for (long j = 1; j <= l; ++j) put(z, j, i, x(j));
            } else {
                e(i) = x(l);
                for (long j = 1; j <= l; ++j) z(j, i) = 0.0;
            }
        }
        // The next row up becomes x (XB while an update is pending); row i
        // is done.
        const V& xn = pending ? xb : x;
        for (long j = 1; j <= l; ++j) {
            put(xn, j, conj(z(l, j)));
            put(z, i, j, from_real<T>(0.0));
        }
        d(i) = h;  // kept for the accumulation
    }
    if (!want_q) {
        for (long j = 1; j <= N; ++j) {
            if constexpr (cplx)
                d(j) = z.re(j, j);
            else
                d(j) = z(j, j);
        }
        e(1) = 0.0;
        return;
    }

    // Accumulation of the product of the reflectors, growing from the top
    // left.  Every column goes through its own sequence of steps (step i
    // reads column j and u = Z(1..l, i), and writes column j alone), so
    // the columns may be taken in panels, each through all its steps, and
    // shared among threads (accumulate_in_parts).
    const long w = panel_width(z, N);
    if (!accumulate_in_parts(N, z, x, d, e, w))
        for (long j0 = 1; j0 <= N; j0 += w) accumulate_columns(N, z, z, x, d, e, j0, std::min(N, j0 + w - 1));

    if constexpr (cplx) z.im(N, N) = e(N);
    for (long j = 1; j <= N; ++j) {
        if constexpr (cplx) {
            d(j) = z.re(N, j);
            e(j) = z.im(N, j);
        } else {
            d(j) = z(N, j);
        }
        put(z, N, j, from_real<T>(0.0));
    }
    put(z, N, N, from_real<T>(1.0));
    e(1) = 0.0;

    if constexpr (cplx) {
        // Column j times the product of the phases of steps 2..j: the
        // tridiagonal matrix of the similarity becomes the real one in D, E.
        Complex cp{1.0, 0.0};
        for (long j = 2; j <= N; ++j) {
            cp = cp * P(j);
            for (long k = 1; k <= N; ++k) put(z, k, j, z(k, j) * cp);
        }
    }
}

// F01BCF with or without the unitary matrix (F02AWF, which returns only
// the eigenvalues, does without).
void hermitian_tridiagonal(int N, double* AR, int IAR, double* AI, int IAI, double* D, double* E, double* WKR,
                           double* WKI, bool want_q);

}  // namespace orven::hh
