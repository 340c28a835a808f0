// SPDX-License-Identifier: BSD-3-Clause
// The double-length operations of X03AAY, written once for a plain double
// and for GCC vector types whose lanes carry independent inner products.
//
// Every operation is one IEEE double operation rounded to double: the file
// forbids contraction into fused multiply-adds whatever the build flags say,
// and x86-64 evaluates doubles without excess precision.  A vector lane
// performs exactly the scalar sequence: the branch on |p| > |S| becomes a
// choice between the two values, both computed by the scalar formulas.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "target.hpp"

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
// Vector arguments pass only between always-inlined helpers.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

static_assert(FLT_EVAL_METHOD == 0, "double operations must round to double");

namespace orven::dd {

// Splitting constant 2^27: a double splits into two halves of at most 26
// significant bits whose products are exact.
inline constexpr double kSigma = 134217728.0;

// Lanes of W doubles (W = 2, 4, 8) and the matching integer lanes.
template <int W>
struct Lanes {
    typedef double D __attribute__((vector_size(8 * W)));
    typedef std::int64_t I __attribute__((vector_size(8 * W)));
};

template <class V>
ORVEN_INLINE V absval(const V& x) {
    if constexpr (std::is_same_v<V, double>) {
        return std::fabs(x);
    } else {
        using I = decltype(x > x);
        return (V)((I)x & 0x7fffffffffffffffLL);
    }
}

// x where |p| > |S|, else y (false for NaN, as the scalar comparison).
template <class V>
ORVEN_INLINE V where_p_larger(const V& p, const V& S, const V& x, const V& y) {
    if constexpr (std::is_same_v<V, double>) {
        return absval(p) > absval(S) ? x : y;
    } else {
        using I = decltype(p > p);
        const I m = absval(p) > absval(S);
        return (V)((m & (I)x) | (~m & (I)y));
    }
}

// x = hx + tx exactly: t := sigma*x; hx := (x - t) + t; tx := x - hx.
template <class V>
ORVEN_INLINE void split(const V& x, V& hx, V& tx) {
    const V t = kSigma * x;
    hx = (x - t) + t;
    tx = x - hx;
}

// (S, s) := (CHI + CLO) normalised: S := CLO + CHI; s := (CHI - S) + CLO.
template <class V>
ORVEN_INLINE void start(const V& CHI, const V& CLO, V& S, V& s) {
    S = CLO + CHI;
    s = (CHI - S) + CLO;
}

// Adds the product x*y, x = hx + tx and y = hy + ty split, to (S, s).
template <class V>
ORVEN_INLINE void add_product(V& S, V& s, const V& x, const V& hx, const V& tx, const V& y, const V& hy,
                              const V& ty) {
    const V p = y * x;
    const V q = (((hy * hx - p) + ty * hx) + hy * tx) + ty * tx;
    const V T = S + p;
    V e;
    if constexpr (std::is_same_v<V, double>) {
        if (std::fabs(p) > std::fabs(S))
            e = (((p - T) + S) + s) + q;
        else
            e = (((S - T) + p) + q) + s;
    } else {
        e = where_p_larger(p, S, (((p - T) + S) + s) + q, (((S - T) + p) + q) + s);
    }
    S = e + T;
    s = (T - S) + e;
}

// (DHI, DLO) from (S, s): DHI := s + S; DLO := (S - DHI) + s.
template <class V>
ORVEN_INLINE void finish(const V& S, const V& s, V& DHI, V& DLO) {
    DHI = s + S;
    DLO = (S - DHI) + s;
}

// split for a finite x so large that sigma*x overflows (the plain split
// then gives NaN): the halves of x*2^-28, scaled back by 2^28.  Both
// scalings are exact, so the halves are those of an exact split.
ORVEN_INLINE void split_guarded(double x, double& hx, double& tx) {
    split(x, hx, tx);
    if (!std::isfinite(hx) && std::isfinite(x)) {
        split(x * 0x1p-28, hx, tx);
        hx *= 0x1p28;
        tx *= 0x1p28;
    }
}

// X03AAY's loop over N terms a(i) = A[(i-1)*INCA], b(i) = B[(i-1)*INCB]
// from the state (S, s).
inline void accumulate(double& S, double& s, const double* A, long INCA, const double* B, long INCB, long N) {
    for (long i = 0; i < N; ++i) {
        const double x = A[i * INCA];
        const double y = B[i * INCB];
        double hx, tx, hy, ty;
        split_guarded(x, hx, tx);
        split_guarded(y, hy, ty);
        add_product(S, s, x, hx, tx, y, hy, ty);
    }
}

}  // namespace orven::dd
