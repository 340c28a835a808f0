// SPDX-License-Identifier: BSD-3-Clause
// Rotation sequences applied to an upper triangular matrix, with the
// triangle restored by rotations from the other side: F06QTF (real) and
// F06TTF (complex).
//
// From the right, the complex form goes two complex numbers to a vector on
// processors with AVX2 (four for the rotations of a column pair with
// AVX-512): the rotations of a column pair row by row, and the chains of
// eight columns' restoring rotations side by side.  A product of
// complex numbers is formed as in complex.hpp, part by part: (sr*xr - si*xi,
// sr*xi + si*xr) is sr*x plus si*(xi, xr) with the sign of its real part
// flipped, the negation exact and x + (-y) the same rounding as x - y; every element receives the
// operations of the plain loop in the same order.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "orven/detail/isa.hpp"
#include "orven/detail/option.hpp"
#include "orven/matrix.hpp"
#include "orven/rotations.hpp"
#include "plane_rotation.hpp"
#include "orven/detail/scalar.hpp"
#include "orven/detail/target.hpp"

namespace orven {

namespace {

typedef double v2d __attribute__((vector_size(16)));
typedef double v4d __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));
typedef long long v4i __attribute__((vector_size(32)));
typedef long long v8i __attribute__((vector_size(64)));

// (xi, xr) of each complex number x in the vector.
ORVEN_INLINE v4d swap_parts(v4d x) { return __builtin_shufflevector(x, x, 1, 0, 3, 2); }
ORVEN_INLINE v8d swap_parts(v8d x) { return __builtin_shufflevector(x, x, 1, 0, 3, 2, 5, 4, 7, 6); }

// The real parts (even lanes) or the imaginary parts (odd lanes) negated:
// their sign bits flipped, which is -x exactly.
constexpr long long kSign = static_cast<long long>(0x8000000000000000ULL);
ORVEN_INLINE v4d negate_re(v4d x) {
    const v4i m = {kSign, 0, kSign, 0};
    return reinterpret_cast<v4d>(reinterpret_cast<v4i>(x) ^ m);
}
ORVEN_INLINE v8d negate_re(v8d x) {
    const v8i m = {kSign, 0, kSign, 0, kSign, 0, kSign, 0};
    return reinterpret_cast<v8d>(reinterpret_cast<v8i>(x) ^ m);
}
ORVEN_INLINE v4d negate_im(v4d x) {
    const v4i m = {0, kSign, 0, kSign};
    return reinterpret_cast<v4d>(reinterpret_cast<v4i>(x) ^ m);
}
ORVEN_INLINE v8d negate_im(v8d x) {
    const v8i m = {0, kSign, 0, kSign, 0, kSign, 0, kSign};
    return reinterpret_cast<v8d>(reinterpret_cast<v8i>(x) ^ m);
}

// s*x and conj(s)*x for the complex numbers x of a vector, s given as
// (SR, SI) broadcast.
template <class V>
ORVEN_INLINE V times_s(V sr, V si, V x) {
    return sr * x + negate_re(si * swap_parts(x));
}
template <class V>
ORVEN_INLINE V times_conj_s(V sr, V si, V x) {
    return sr * x + negate_im(si * swap_parts(x));
}

// The right rotation (c, s) on the pairs (x(i), y(i)), i < n, a vector of
// complex numbers at a time: x := c x + s y, y := c y - conj(s) x.
template <class V>
ORVEN_INLINE void right_pairs_vec(long n, double c, Complex s, Complex* x, Complex* y) {
    constexpr long L = sizeof(V) / sizeof(Complex);
    V cv, sr, si;
    for (unsigned l = 0; l < sizeof(V) / sizeof(double); ++l) {
        cv[l] = c;
        sr[l] = s.re;
        si[l] = s.im;
    }
    long i = 0;
    for (; i + L <= n; i += L) {
        V p, q;
        std::memcpy(&p, x + i, sizeof p);
        std::memcpy(&q, y + i, sizeof q);
        const V u = times_s(sr, si, q), v = times_conj_s(sr, si, p);
        const V np = cv * p + u, nq = cv * q - v;
        std::memcpy(x + i, &np, sizeof np);
        std::memcpy(y + i, &nq, sizeof nq);
    }
    for (; i < n; ++i) kern::rotate_right(c, s, x[i], y[i]);
}

ORVEN_TARGET_AVX2 void right_pairs_avx2(long n, double c, Complex s, Complex* x, Complex* y) {
    right_pairs_vec<v4d>(n, c, s, x, y);
}
ORVEN_TARGET_AVX512 void right_pairs_avx512(long n, double c, Complex s, Complex* x, Complex* y) {
    right_pairs_vec<v8d>(n, c, s, x, y);
}

// The chains of left rotations (c(k), s(k)), k = top down to bottom, of
// 2 NV columns col[g] on their rows (k, k+1) (1-based rows), the element of
// row top+1 of each column carried: p := c p + conj(s) q, q := c q - s p
// (kern::rotate_left), two columns to a vector.
template <int NV>
ORVEN_TARGET_AVX2 void left_chains_avx2(Complex* const* col, long top, long bottom, const double* C,
                                        const Complex* S) {
    auto pair = [&](int g, long row) ORVEN_LAMBDA {
        v2d lo, hi;
        std::memcpy(&lo, col[g] + (row - 1), sizeof lo);
        std::memcpy(&hi, col[g + 1] + (row - 1), sizeof hi);
        return __builtin_shufflevector(lo, hi, 0, 1, 2, 3);
    };
    auto put = [&](int g, long row, v4d x) ORVEN_LAMBDA {
        const v2d lo = __builtin_shufflevector(x, x, 0, 1), hi = __builtin_shufflevector(x, x, 2, 3);
        std::memcpy(col[g] + (row - 1), &lo, sizeof lo);
        std::memcpy(col[g + 1] + (row - 1), &hi, sizeof hi);
    };
    v4d q[NV];
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) q[v] = pair(2 * v, top + 1);
    for (long k = top; k >= bottom; --k) {
        const double c = C[k - 1];
        const Complex s = S[k - 1];
        const v4d cv = {c, c, c, c}, sr = {s.re, s.re, s.re, s.re}, si = {s.im, s.im, s.im, s.im};
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            const v4d p = pair(2 * v, k);
            const v4d u = times_conj_s(sr, si, q[v]), w = times_s(sr, si, p);
            put(2 * v, k + 1, cv * q[v] - w);
            q[v] = cv * p + u;
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) put(2 * v, bottom, q[v]);
}

// The right rotation (c, s) on the pairs (x(i), y(i)), i < n.
inline void right_pairs(bool /*wide*/, long n, double c, double s, double* x, double* y) {
    for (long i = 0; i < n; ++i) kern::rotate_right(c, s, x[i], y[i]);
}
inline void right_pairs(bool wide, long n, double c, Complex s, Complex* x, Complex* y) {
    if (wide)
        kern::right_pairs_wide(n, c, s, x, y);
    else
        for (long i = 0; i < n; ++i) kern::rotate_right(c, s, x[i], y[i]);
}

// F06QTF and F06TTF, written once over the element type T of S and A.
template <class T>
void triangle_update(char SIDE, int N, int K1, int K2, double* C, T* S, T* A, int LDA) {
    using kern::generate;
    using kern::rotate_left;
    using kern::rotate_right;
    const char side = detail::option_letter(SIDE);
    if (std::min(N, K1) < 1 || K1 >= K2 || K2 > N) return;
    const MatView<T> a(A, LDA);
    const Vec c(C);
    const VecView<T> s(S);
    const bool wide = detail::isa() >= detail::Isa::Avx2;
    if (side == 'L') {
        for (long j = K1 + 1; j <= N; ++j)
            for (long k = K1, e = std::min<long>(j - 1, K2 - 1); k <= e; ++k)
                rotate_left(c(k), s(k), a(k, j), a(k + 1, j));
        for (long k = K1; k <= K2 - 1; ++k) {
            const T akk = a(k, k);
            T f = -(s(k) * akk);
            a(k, k) = c(k) * akk;
            double ct;
            T st;
            generate(a(k + 1, k + 1), f, ct, st);
            c(k) = ct;
            s(k) = -st;
            if (ct == 1.0 && is_zero(st)) continue;
            for (long i = 1; i <= k; ++i) rotate_right(ct, s(k), a(i, k), a(i, k + 1));
        }
    } else if (side == 'R') {
        for (long k = K2 - 1; k >= K1; --k) {
            const double ck = c(k);
            const T sk = s(k);
            if (!(ck == 1.0 && is_zero(sk))) right_pairs(wide, k, ck, sk, a.col(k), a.col(k + 1));
            T f = sk * a(k + 1, k + 1);
            a(k + 1, k + 1) = ck * a(k + 1, k + 1);
            generate(a(k, k), f, c(k), s(k));
        }
        // Each column j is one chain of the new left rotations, from plane
        // min(j, K2)-1 up to K1, the element below the plane carried from
        // one rotation to the next.  kG columns go side by side so that
        // their chains overlap; every element receives the rotations of its
        // own column in the same order.
        constexpr int kG = std::is_same_v<T, Complex> ? 8 : 4;
        long j = N;
        for (; j - (kG - 1) >= K1 + 1; j -= kG) {
            // The heads of the chains, one column at a time, down to the
            // plane where the last of the group starts; then the group.
            const long last = std::min<long>(j - (kG - 1), K2) - 1;
            for (int g = 0; g < kG - 1; ++g)
                for (long k = std::min<long>(j - g, K2) - 1; k > last; --k)
                    rotate_left(c(k), s(k), a(k, j - g), a(k + 1, j - g));
            if constexpr (std::is_same_v<T, Complex>)
                if (wide) {
                    Complex* col[kG];
                    for (int g = 0; g < kG; ++g) col[g] = a.col(j - g);
                    left_chains_avx2<kG / 2>(col, last, K1, C, S);
                    continue;
                }
            T carry[kG];
#pragma GCC unroll 8
            for (int g = 0; g < kG; ++g) carry[g] = a(last + 1, j - g);
            for (long k = last; k >= K1; --k) {
                const double ck = c(k);
                const T sk = s(k);
#pragma GCC unroll 8
                for (int g = 0; g < kG; ++g) {
                    T p = a(k, j - g);
                    rotate_left(ck, sk, p, carry[g]);
                    a(k + 1, j - g) = carry[g];
                    carry[g] = p;
                }
            }
#pragma GCC unroll 8
            for (int g = 0; g < kG; ++g) a(K1, j - g) = carry[g];
        }
        for (; j >= K1 + 1; --j)
            for (long k = std::min<long>(j, K2) - 1; k >= K1; --k)
                rotate_left(c(k), s(k), a(k, j), a(k + 1, j));
    }
}

}  // namespace

// F06QTF: A is n by n upper triangular; (C(k), S(k)), k = K1..K2-1, are
// rotations in the planes (k, k+1).
//  SIDE "L": applies them from the left in forward order and restores the
//    triangle with right rotations, returned in C, S (plane (k, k+1), to be
//    applied to column pairs as p := c*p + s*q, q := -s*p + c*q).
//  SIDE "R": applies them from the right (column pairs) in backward order
//    and restores the triangle with left rotations, returned in C, S.
// The element created below the diagonal is never stored in A.  Nothing is
// done when min(N, K1) < 1, K1 >= K2, K2 > N or SIDE is unknown.
void F06QTF(char SIDE, int N, int K1, int K2, double* C, double* S, double* A, int LDA) {
    triangle_update(SIDE, N, K1, K2, C, S, A, LDA);
}

// F06TTF: complex F06QTF; C(k) real, S(k) complex.  The restoring rotations
// are generated by F06CAF; for SIDE "L" their sines are negated (both parts)
// to read as right rotations of the plane (k, k+1).
void F06TTF(char SIDE, int N, int K1, int K2, double* C, Complex* S, Complex* A, int LDA) {
    triangle_update(SIDE, N, K1, K2, C, S, A, LDA);
}

namespace kern {

void right_pairs_wide(long n, double c, Complex s, Complex* x, Complex* y) {
    if (detail::isa() == detail::Isa::Avx512)
        right_pairs_avx512(n, c, s, x, y);
    else
        right_pairs_avx2(n, c, s, x, y);
}

}  // namespace kern

}  // namespace orven
