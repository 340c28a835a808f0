// SPDX-License-Identifier: BSD-3-Clause
// The blocked product C := ALPHA*op(A)*op(B) + BETA*C, written once over a
// tile shape: packed panels and a register tile, in the manner of the
// well-known blocked GEMM designs, with one rule that they do not follow:
// each element of C receives its terms one at a time in increasing l,
// exactly as the column-oriented loop adds them.
//  - op(A) = A: C is first zeroed or scaled by BETA; then for l = 1..k
//    C(i,j) := C(i,j) + (ALPHA*op(B)(l,j))*A(i,l), skipping the terms with
//    op(B)(l,j) = 0.  Blocks of l are taken in increasing order and the
//    tile of C goes back to memory between them, which changes nothing.
//    A panel of op(B) holding a zero takes a masked tile kernel that keeps
//    the old value of C for the skipped terms.
//  - op(A) = A' or A^H: C(i,j) := ALPHA*s + BETA*C(i,j) (or ALPHA*s when
//    BETA = 0) with s summed from +0.0 in increasing l.  The partial sums s
//    live in a block of the scratch arena between blocks of l.
// A tile shape P (avx2/level3.cpp, avx512/level3.cpp) gives the element
// type T, the register tile MR by NR, the packed block sizes (MC rows and
// KC depth of op(A), NC columns of op(B)) and the tile kernel
//   P::tile(kc, ap, bp, mp, rz, masked, c, ldc)
// on a full MR by NR tile of C: C(i,j) := C(i,j) + op(B)(l,j)*op(A)(i,l)
// for l = 0..kc-1 in order, from the packed blocks; when masked, the terms
// whose mask is set are left out (rz: which steps of the panel hold a zero).
// A complex term t*a is (t.re*a.re - t.im*a.im, t.re*a.im + t.im*a.re),
// the product of complex.hpp; the packed panels of A hold the real and the
// imaginary parts of MR rows apart, so that a vector holds one part of MR
// different elements.  The packing and blocking here are built for the
// baseline; only the tile kernels use wider vectors.  The packed blocks
// come from the calling thread's scratch arena: the product is re-entrant.
#pragma once

#include <cstddef>

#include "../arena.hpp"
#include "orven/complex.hpp"
#include "orven/detail/scalar.hpp"

namespace orven::kern::blocked {

// Doubles per element.
template <class T>
constexpr int kParts = sizeof(T) / sizeof(double);

// Element i of a packed row group of mr rows: a real number in place, a
// complex one as its real part at i and its imaginary part at mr + i.
inline void put(double* o, int i, int, double v) { o[i] = v; }
inline void put(double* o, int i, int mr, Complex v) {
    o[i] = v.re;
    o[mr + i] = v.im;
}

// The packed blocks of one product by tile shape P, taken from the calling
// thread's scratch arena for the sizes of that product.
template <class P>
struct Packs {
    using T = typename P::T;
    double* a;                // groups of MR rows of op(A), mc by kc
    T* b;                     // panels of NR columns of op(B), kc by nc
    long long* mask;          // all bits set where a term is skipped
    T* acc;                   // partial sums of the op(A) = A' form (MC by nc)
    bool* panel_zero;         // whether a packed panel of op(B) skips a term
    unsigned char* row_zero;  // whether a step of a panel skips one

    // The blocks of an M by N product with K terms (acc only for op(A) = A'
    // or A^H), valid while FRAME is open.
    Packs(ScratchFrame& frame, int M, int N, int K, bool transa) {
        const long mc = round_up(M < P::MC ? M : P::MC, P::MR);
        const long kc = K < P::KC ? K : P::KC;
        const long nc = round_up(N < P::NC ? N : P::NC, P::NR);
        a = frame.take<double>(std::size_t(mc * kc * kParts<T>));
        b = frame.take<T>(std::size_t(kc * nc));
        mask = frame.take<long long>(std::size_t(kc * nc));
        acc = transa ? frame.take<T>(std::size_t(P::MC * nc)) : nullptr;
        panel_zero = frame.take<bool>(std::size_t(nc / P::NR));
        row_zero = frame.take<unsigned char>(std::size_t(kc * (nc / P::NR)));
    }

private:
    static long round_up(long n, long m) { return (n + m - 1) / m * m; }
};

// op(X)(i, l) for op letter t: X(i, l) for 'N', X(l, i) for 'T', conj(X(l, i)) for 'C'.
template <class T>
inline T op_elem(char t, const T* x, long ldx, long i, long l) {
    if (t == 'N') return x[i + l * ldx];
    return t == 'C' ? conj(x[l + i * ldx]) : x[l + i * ldx];
}

// Packs rows [0, mc) and depth [0, kc) of op(A) into groups of MR rows,
// group by group, each l's MR elements (MR real parts and MR imaginary
// parts for complex elements) after the previous l's; rows past mc are
// zero.
template <class P>
void pack_a(char t, int mc, int kc, const typename P::T* a, long lda, double* out) {
    using T = typename P::T;
    for (int i0 = 0; i0 < mc; i0 += P::MR) {
        const int mr = mc - i0 < P::MR ? mc - i0 : P::MR;
        for (int l = 0; l < kc; ++l) {
            double* o = out + (long(i0) * kc + long(l) * P::MR) * kParts<T>;
            for (int i = 0; i < P::MR; ++i) put(o, i, P::MR, i < mr ? op_elem(t, a, lda, i0 + i, l) : T{});
        }
    }
}

// Packs depth [0, kc) and columns [0, nc) of op(B) into panels of NR
// columns, element (l, j) of a panel at l*NR + j, multiplied by scale
// (scale*op(B)(l,j)) when SCALED.  With MASKS, a zero element gets a set
// mask (its term is skipped) and panel_zero records the panels that hold
// one; padding columns are zero and masked.  The options are template
// arguments so that each form is a plain copying loop.
template <class P, char TB, bool SCALED, bool MASKS>
void pack_b_form(Packs<P>& w, int kc, int nc, const typename P::T* b, long ldb, typename P::T scale) {
    using T = typename P::T;
    constexpr int NR = P::NR;
    for (int j0 = 0; j0 < nc; j0 += NR) {
        const int nr = nc - j0 < NR ? nc - j0 : NR;
        bool zero = nr < NR;
        T* o = w.b + long(j0) * kc;
        long long* m = w.mask + long(j0) * kc;
        unsigned char* rz = w.row_zero + long(j0 / NR) * kc;
        for (int l = 0; l < kc; ++l, o += NR, m += NR) {
            bool row = nr < NR;
#pragma GCC unroll 8
            for (int j = 0; j < NR; ++j) {
                const T v = nr == NR || j < nr ? op_elem(TB, b, ldb, l, j0 + j) : T{};
                o[j] = SCALED ? scale * v : v;
                if (MASKS) {
                    const bool z = is_zero(v);
                    m[j] = z ? -1LL : 0LL;
                    row = row || z;
                }
            }
            if (MASKS) {
                rz[l] = row;
                zero = zero || row;
            }
        }
        w.panel_zero[j0 / NR] = MASKS && zero;
    }
}

// The forms used: scaled and masked for op(A) = A, neither for op(A) = A'.
template <class P, bool SCALED>
void pack_b_as(Packs<P>& w, char t, int kc, int nc, const typename P::T* b, long ldb, typename P::T scale) {
    if (t == 'N')
        pack_b_form<P, 'N', SCALED, SCALED>(w, kc, nc, b, ldb, scale);
    else if (t == 'T')
        pack_b_form<P, 'T', SCALED, SCALED>(w, kc, nc, b, ldb, scale);
    else
        pack_b_form<P, 'C', SCALED, SCALED>(w, kc, nc, b, ldb, scale);
}

template <class P>
void pack_b(Packs<P>& w, char t, int kc, int nc, const typename P::T* b, long ldb, bool scaled,
            typename P::T scale) {
    if (scaled)
        pack_b_as<P, true>(w, t, kc, nc, b, ldb, scale);
    else
        pack_b_as<P, false>(w, t, kc, nc, b, ldb, scale);
}

// A tile of C that may be cut by the edge of the matrix: worked on in a
// full MR by NR copy, of which only the mr by nr part goes back.
template <class P>
void tile(int mr, int nr, int kc, const double* ap, const typename P::T* bp, const long long* mp,
          const unsigned char* rz, bool masked, typename P::T* c, long ldc) {
    if (mr == P::MR && nr == P::NR) {
        P::tile(kc, ap, bp, mp, rz, masked, c, ldc);
        return;
    }
    alignas(64) typename P::T t[P::MR * P::NR] = {};
    for (int j = 0; j < nr; ++j)
        for (int i = 0; i < mr; ++i) t[i + P::MR * j] = c[i + j * ldc];
    P::tile(kc, ap, bp, mp, rz, masked, t, P::MR);
    for (int j = 0; j < nr; ++j)
        for (int i = 0; i < mr; ++i) c[i + j * ldc] = t[i + P::MR * j];
}

// C := ALPHA*op(A)*op(B) + BETA*C by packed blocks and tiles of shape P;
// ta, tb: 'N', 'T' or 'C'.
template <class P>
void gemm_blocked(char ta, char tb, int M, int N, int K, typename P::T ALPHA, const typename P::T* A,
                  long lda, const typename P::T* B, long ldb, typename P::T BETA, typename P::T* C,
                  long ldc) {
    using T = typename P::T;
    constexpr int MR = P::MR, NR = P::NR, MC = P::MC, KC = P::KC, NC = P::NC;
    ScratchFrame frame;
    Packs<P> w(frame, M, N, K, ta != 'N');
    auto bptr = [&](int l, int j) { return tb != 'N' ? B + j + l * ldb : B + l + j * ldb; };
    auto aptr = [&](int i, int l) { return ta != 'N' ? A + l + i * lda : A + i + l * lda; };
    if (ta == 'N') {
        for (int j = 0; j < N; ++j) {
            T* c = C + j * ldc;
            if (is_zero(BETA)) {
                for (int i = 0; i < M; ++i) c[i] = T{};
            } else if (!is_one(BETA)) {
                for (int i = 0; i < M; ++i) c[i] = BETA * c[i];
            }
        }
        for (int jc = 0; jc < N; jc += NC) {
            const int nc = N - jc < NC ? N - jc : NC;
            for (int pc = 0; pc < K; pc += KC) {
                const int kc = K - pc < KC ? K - pc : KC;
                pack_b<P>(w, tb, kc, nc, bptr(pc, jc), ldb, true, ALPHA);
                for (int ic = 0; ic < M; ic += MC) {
                    const int mc = M - ic < MC ? M - ic : MC;
                    pack_a<P>('N', mc, kc, aptr(ic, pc), lda, w.a);
                    for (int jr = 0; jr < nc; jr += NR) {
                        const int nr = nc - jr < NR ? nc - jr : NR;
                        const T* bp = w.b + long(jr) * kc;
                        const long long* mp = w.mask + long(jr) * kc;
                        const unsigned char* rz = w.row_zero + long(jr / NR) * kc;
                        for (int ir = 0; ir < mc; ir += MR) {
                            const int mr = mc - ir < MR ? mc - ir : MR;
                            tile<P>(mr, nr, kc, w.a + long(ir) * kc * kParts<T>, bp, mp, rz,
                                    w.panel_zero[jr / NR], C + (ic + ir) + (jc + jr) * ldc, ldc);
                        }
                    }
                }
            }
        }
        return;
    }
    // op(A) = A' or A^H: sums from +0.0 in acc, then C := ALPHA*s (+ BETA*C).
    for (int jc = 0; jc < N; jc += NC) {
        const int nc = N - jc < NC ? N - jc : NC;
        for (int ic = 0; ic < M; ic += MC) {
            const int mc = M - ic < MC ? M - ic : MC;
            for (int j = 0; j < nc; ++j)
                for (int i = 0; i < mc; ++i) w.acc[i + long(j) * MC] = T{};
            for (int pc = 0; pc < K; pc += KC) {
                const int kc = K - pc < KC ? K - pc : KC;
                pack_b<P>(w, tb, kc, nc, bptr(pc, jc), ldb, false, T{});
                pack_a<P>(ta, mc, kc, aptr(ic, pc), lda, w.a);
                for (int jr = 0; jr < nc; jr += NR) {
                    const int nr = nc - jr < NR ? nc - jr : NR;
                    for (int ir = 0; ir < mc; ir += MR) {
                        const int mr = mc - ir < MR ? mc - ir : MR;
                        tile<P>(mr, nr, kc, w.a + long(ir) * kc * kParts<T>, w.b + long(jr) * kc, nullptr,
                                nullptr, false, w.acc + ir + long(jr) * MC, MC);
                    }
                }
            }
            for (int j = 0; j < nc; ++j) {
                T* c = C + ic + (jc + j) * ldc;
                const T* s = w.acc + long(j) * MC;
                for (int i = 0; i < mc; ++i) c[i] = is_zero(BETA) ? ALPHA * s[i] : ALPHA * s[i] + BETA * c[i];
            }
        }
    }
}

}  // namespace orven::kern::blocked
