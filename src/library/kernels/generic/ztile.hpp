// SPDX-License-Identifier: BSD-3-Clause
// The complex tile kernel of the blocked product (generic/gemm.hpp),
// written once over the vector type V (MV: integer lanes of the same width,
// for the masks) and built by avx2/level3.cpp and avx512/level3.cpp: a tile
// of RV vectors of rows by NR columns, the real and imaginary parts of C
// in separate vectors.  Separate multiplications and additions, in the
// order of the plain loop for every element.
#pragma once

#include <cstring>

#include "orven/complex.hpp"
#include "orven/detail/target.hpp"

namespace orven::kern::blocked {

// One step l of the complex tile update: C(i,j) := C(i,j) + t(j)*a(i) for
// the NR columns j, the terms whose mask m(j) is set left out when MASKED.
template <class V, class MV, int RV, int NR, bool MASKED>
ORVEN_INLINE void ztile_step(V (&re)[NR][RV], V (&im)[NR][RV], const V* ar, const V* ai, const Complex* t,
                             const long long* m) {
#pragma GCC unroll 16
    for (int j = 0; j < NR; ++j) {
        const double tr = t[j].re, ti = t[j].im;
#pragma GCC unroll 16
        for (int v = 0; v < RV; ++v) {
            const V nr = re[j][v] + (tr * ar[v] - ti * ai[v]);
            const V ni = im[j][v] + (tr * ai[v] + ti * ar[v]);
            if constexpr (MASKED) {
                const MV skip = m[j] + MV{};
                re[j][v] = skip ? re[j][v] : nr;
                im[j][v] = skip ? im[j][v] : ni;
            } else {
                re[j][v] = nr;
                im[j][v] = ni;
            }
        }
    }
}

// Complex tile update, written once over the vector type V (MV: integer
// lanes of the same width, for the masks): the MR = RV*W rows (W lanes per
// vector) of NR columns of C, their real and imaginary parts in separate
// vectors, receive for l = 0..kc-1 in order
//   C(i,j) := C(i,j) + t(l,j)*a(l,i)
// with t broadcast from the packed op(B) and a from the packed op(A) (MR
// real parts, then MR imaginary parts, per l).  When MASKED, the steps l
// whose row of the panel holds a zero (rz[l] set) leave out the terms whose
// mask is set; the other steps take the plain form.
template <class V, class MV, int RV, int NR, bool MASKED>
ORVEN_INLINE void ztile_body(int kc, const double* ap, const Complex* bp, const long long* mp,
                             const unsigned char* rz, Complex* c, long ldc) {
    constexpr int W = sizeof(V) / sizeof(double), MR = W * RV;
    V re[NR][RV], im[NR][RV];
#pragma GCC unroll 16
    for (int j = 0; j < NR; ++j)
#pragma GCC unroll 16
        for (int v = 0; v < RV; ++v)
#pragma GCC unroll 16
            for (int e = 0; e < W; ++e) {
                re[j][v][e] = c[j * ldc + v * W + e].re;
                im[j][v][e] = c[j * ldc + v * W + e].im;
            }
    for (int l = 0; l < kc; ++l) {
        V ar[RV], ai[RV];
#pragma GCC unroll 16
        for (int v = 0; v < RV; ++v) {
            std::memcpy(&ar[v], ap + 2 * MR * l + v * W, sizeof(V));
            std::memcpy(&ai[v], ap + 2 * MR * l + MR + v * W, sizeof(V));
        }
        if (MASKED && rz[l])
            ztile_step<V, MV, RV, NR, true>(re, im, ar, ai, bp + NR * l, mp + NR * l);
        else
            ztile_step<V, MV, RV, NR, false>(re, im, ar, ai, bp + NR * l, mp + NR * l);
    }
#pragma GCC unroll 16
    for (int j = 0; j < NR; ++j)
#pragma GCC unroll 16
        for (int v = 0; v < RV; ++v)
#pragma GCC unroll 16
            for (int e = 0; e < W; ++e) c[j * ldc + v * W + e] = Complex{re[j][v][e], im[j][v][e]};
}

}  // namespace orven::kern::blocked
