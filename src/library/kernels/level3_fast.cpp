// Working loops of the Level-3 kernels.
//
// The product C := ALPHA*op(A)*op(B) + BETA*C is computed on its vector
// paths by packed panels and a register tile, in the manner of the
// well-known blocked GEMM designs, with one rule that they do not follow:
// each element of C receives its terms one at a time in increasing l,
// exactly as the column-oriented loop adds them.  The blocking is written
// once for real and complex elements; only the tile kernels differ.
//  - op(A) = A: C is first zeroed or scaled by BETA; then for l = 1..k
//    C(i,j) := C(i,j) + (ALPHA*op(B)(l,j))*A(i,l), skipping the terms with
//    op(B)(l,j) = 0.  Blocks of l are taken in increasing order and the
//    tile of C goes back to memory between them, which changes nothing.
//    A panel of op(B) holding a zero takes a masked tile kernel that keeps
//    the old value of C for the skipped terms.
//  - op(A) = A' or A^H: C(i,j) := ALPHA*s + BETA*C(i,j) (or ALPHA*s when
//    BETA = 0) with s summed from +0.0 in increasing l.  The partial sums s
//    live in a static buffer between blocks of l.
// A complex term t*a is (t.re*a.re - t.im*a.im, t.re*a.im + t.im*a.re),
// the product of complex.hpp; its two parts go in separate registers (the
// packed panels of A hold the real and the imaginary parts of MR rows
// apart), so that a vector holds one part of MR different elements.
// Separate multiplications and additions, never fused ones: the result
// equals the plain loops bit for bit.  The buffers are static: the library
// is single-threaded.
#include "level3_fast.hpp"

#include <cmath>
#include <cstring>

#include "avx2_blocks.hpp"
#include "level3_generic.hpp"
#include "level2_fast.hpp"
#include "isa.hpp"
#include "target.hpp"

namespace orven::kern {

namespace {

// ------------------------------------------------------------ tile kernels

// Real tile update: C(0:8, 0:4) := C + b(l,c)*a(l,:) for l = 0..kc-1 in
// order, the terms whose mask is set left out when MASKED.
template <bool MASKED>
ORVEN_TARGET_AVX2 void tile_kernel(int kc, const double* ap, const double* bp, const double* mp,
                            double* c, long ldc) {
    __m256d c00 = _mm256_loadu_pd(c), c10 = _mm256_loadu_pd(c + 4);
    __m256d c01 = _mm256_loadu_pd(c + ldc), c11 = _mm256_loadu_pd(c + ldc + 4);
    __m256d c02 = _mm256_loadu_pd(c + 2 * ldc), c12 = _mm256_loadu_pd(c + 2 * ldc + 4);
    __m256d c03 = _mm256_loadu_pd(c + 3 * ldc), c13 = _mm256_loadu_pd(c + 3 * ldc + 4);
    for (int l = 0; l < kc; ++l) {
        const __m256d a0 = _mm256_load_pd(ap + 8 * l), a1 = _mm256_load_pd(ap + 8 * l + 4);
        const double* b = bp + 4 * l;
#define ORVEN_TILE_COL(j, x0, x1)                                                      \
    {                                                                                \
        const __m256d bj = _mm256_broadcast_sd(b + j);                               \
        const __m256d n0 = _mm256_add_pd(x0, _mm256_mul_pd(bj, a0));                 \
        const __m256d n1 = _mm256_add_pd(x1, _mm256_mul_pd(bj, a1));                 \
        if (MASKED) {                                                                \
            const __m256d m = _mm256_broadcast_sd(mp + 4 * l + j);                   \
            x0 = _mm256_blendv_pd(n0, x0, m);                                        \
            x1 = _mm256_blendv_pd(n1, x1, m);                                        \
        } else {                                                                     \
            x0 = n0;                                                                 \
            x1 = n1;                                                                 \
        }                                                                            \
    }
        ORVEN_TILE_COL(0, c00, c10)
        ORVEN_TILE_COL(1, c01, c11)
        ORVEN_TILE_COL(2, c02, c12)
        ORVEN_TILE_COL(3, c03, c13)
#undef ORVEN_TILE_COL
    }
    _mm256_storeu_pd(c, c00);
    _mm256_storeu_pd(c + 4, c10);
    _mm256_storeu_pd(c + ldc, c01);
    _mm256_storeu_pd(c + ldc + 4, c11);
    _mm256_storeu_pd(c + 2 * ldc, c02);
    _mm256_storeu_pd(c + 2 * ldc + 4, c12);
    _mm256_storeu_pd(c + 3 * ldc, c03);
    _mm256_storeu_pd(c + 3 * ldc + 4, c13);
}

typedef double v4d __attribute__((vector_size(32)));
typedef long long v4i __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));
typedef long long v8i __attribute__((vector_size(64)));

// One step l of the complex tile update: C(i,j) := C(i,j) + t(j)*a(i) for
// the NR columns j, the terms whose mask m(j) is set left out when MASKED.
template <class V, class MV, int RV, int NR, bool MASKED>
ORVEN_INLINE void ztile_step(V (&re)[NR][RV], V (&im)[NR][RV], const V* ar,
                                                      const V* ai, const Complex* t, const long long* m) {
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
ORVEN_INLINE void ztile_body(int kc, const double* ap, const Complex* bp,
                                                      const long long* mp, const unsigned char* rz,
                                                      Complex* c, long ldc) {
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

// ------------------------------------------------------------ tile shapes

// A tile shape: the element type T, the register tile MR by NR, the packed
// block sizes (MC rows and KC depth of op(A), NC columns of op(B)) and the
// tile kernel tile(kc, ap, bp, mp, rz, masked, c, ldc) on a full MR by NR
// tile (rz: which steps of a masked panel hold a zero; the real kernel masks
// every step of such a panel).
struct RealAvx2 {
    using T = double;
    static constexpr int MR = 8, NR = 4, MC = 128, KC = 256, NC = 1024;
    static void tile(int kc, const double* ap, const double* bp, const long long* mp,
                     const unsigned char*, bool masked, double* c, long ldc) {
        const double* m = reinterpret_cast<const double*>(mp);
        if (masked)
            tile_kernel<true>(kc, ap, bp, m, c, ldc);
        else
            tile_kernel<false>(kc, ap, bp, m, c, ldc);
    }
};

ORVEN_TARGET_AVX2 void ztile_avx2(int kc, const double* ap, const Complex* bp,
                                                const long long* mp, const unsigned char* rz, bool masked,
                                                Complex* c, long ldc) {
    if (masked)
        ztile_body<v4d, v4i, 1, 4, true>(kc, ap, bp, mp, rz, c, ldc);
    else
        ztile_body<v4d, v4i, 1, 4, false>(kc, ap, bp, mp, rz, c, ldc);
}

ORVEN_TARGET_AVX512 void ztile_avx512(int kc, const double* ap, const Complex* bp,
                                                     const long long* mp, const unsigned char* rz,
                                                     bool masked, Complex* c, long ldc) {
    if (masked)
        ztile_body<v8d, v8i, 2, 4, true>(kc, ap, bp, mp, rz, c, ldc);
    else
        ztile_body<v8d, v8i, 2, 4, false>(kc, ap, bp, mp, rz, c, ldc);
}

struct ComplexAvx2 {
    using T = Complex;
    static constexpr int MR = 4, NR = 4, MC = 256, KC = 128, NC = 512;
    static constexpr auto tile = ztile_avx2;
};

struct ComplexAvx512 {
    using T = Complex;
    static constexpr int MR = 16, NR = 4, MC = 256, KC = 128, NC = 512;
    static constexpr auto tile = ztile_avx512;
};

// ------------------------------------------------------------ blocking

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

// The packed blocks of one tile shape.
template <class P>
struct Packs {
    using T = typename P::T;
    alignas(64) static inline double a[P::MC * P::KC * kParts<T>];
    alignas(64) static inline T b[P::KC * P::NC];
    alignas(64) static inline long long mask[P::KC * P::NC];  // all bits set where a term is skipped
    alignas(64) static inline T acc[P::MC * P::NC];            // partial sums of the op(A) = A' form
    static inline bool panel_zero[P::NC / P::NR];              // whether a packed panel of op(B) skips a term
    static inline unsigned char row_zero[P::KC * P::NC / P::NR];  // whether a step of a panel skips one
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
void pack_b_form(int kc, int nc, const typename P::T* b, long ldb, typename P::T scale) {
    using T = typename P::T;
    using S = Packs<P>;
    constexpr int NR = P::NR;
    for (int j0 = 0; j0 < nc; j0 += NR) {
        const int nr = nc - j0 < NR ? nc - j0 : NR;
        bool zero = nr < NR;
        T* o = S::b + long(j0) * kc;
        long long* m = S::mask + long(j0) * kc;
        unsigned char* rz = S::row_zero + long(j0 / NR) * kc;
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
        S::panel_zero[j0 / NR] = MASKS && zero;
    }
}

// The forms used: scaled and masked for op(A) = A, neither for op(A) = A'.
template <class P, bool SCALED>
void pack_b_as(char t, int kc, int nc, const typename P::T* b, long ldb, typename P::T scale) {
    if (t == 'N')
        pack_b_form<P, 'N', SCALED, SCALED>(kc, nc, b, ldb, scale);
    else if (t == 'T')
        pack_b_form<P, 'T', SCALED, SCALED>(kc, nc, b, ldb, scale);
    else
        pack_b_form<P, 'C', SCALED, SCALED>(kc, nc, b, ldb, scale);
}

template <class P>
void pack_b(char t, int kc, int nc, const typename P::T* b, long ldb, bool scaled,
            typename P::T scale) {
    if (scaled)
        pack_b_as<P, true>(t, kc, nc, b, ldb, scale);
    else
        pack_b_as<P, false>(t, kc, nc, b, ldb, scale);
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
void gemm_blocked(char ta, char tb, int M, int N, int K, typename P::T ALPHA,
                  const typename P::T* A, long lda, const typename P::T* B, long ldb,
                  typename P::T BETA, typename P::T* C, long ldc) {
    using T = typename P::T;
    using S = Packs<P>;
    constexpr int MR = P::MR, NR = P::NR, MC = P::MC, KC = P::KC, NC = P::NC;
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
                pack_b<P>(tb, kc, nc, bptr(pc, jc), ldb, true, ALPHA);
                for (int ic = 0; ic < M; ic += MC) {
                    const int mc = M - ic < MC ? M - ic : MC;
                    pack_a<P>('N', mc, kc, aptr(ic, pc), lda, S::a);
                    for (int jr = 0; jr < nc; jr += NR) {
                        const int nr = nc - jr < NR ? nc - jr : NR;
                        const T* bp = S::b + long(jr) * kc;
                        const long long* mp = S::mask + long(jr) * kc;
                        const unsigned char* rz = S::row_zero + long(jr / NR) * kc;
                        for (int ir = 0; ir < mc; ir += MR) {
                            const int mr = mc - ir < MR ? mc - ir : MR;
                            tile<P>(mr, nr, kc, S::a + long(ir) * kc * kParts<T>, bp, mp, rz,
                                    S::panel_zero[jr / NR], C + (ic + ir) + (jc + jr) * ldc, ldc);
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
                for (int i = 0; i < mc; ++i) S::acc[i + long(j) * MC] = T{};
            for (int pc = 0; pc < K; pc += KC) {
                const int kc = K - pc < KC ? K - pc : KC;
                pack_b<P>(tb, kc, nc, bptr(pc, jc), ldb, false, T{});
                pack_a<P>(ta, mc, kc, aptr(ic, pc), lda, S::a);
                for (int jr = 0; jr < nc; jr += NR) {
                    const int nr = nc - jr < NR ? nc - jr : NR;
                    for (int ir = 0; ir < mc; ir += MR) {
                        const int mr = mc - ir < MR ? mc - ir : MR;
                        tile<P>(mr, nr, kc, S::a + long(ir) * kc * kParts<T>, S::b + long(jr) * kc,
                                nullptr, nullptr, false, S::acc + ir + long(jr) * MC, MC);
                    }
                }
            }
            for (int j = 0; j < nc; ++j) {
                T* c = C + ic + (jc + j) * ldc;
                const T* s = S::acc + long(j) * MC;
                for (int i = 0; i < mc; ++i)
                    c[i] = is_zero(BETA) ? ALPHA * s[i] : ALPHA * s[i] + BETA * c[i];
            }
        }
    }
}

}  // namespace

void gemm(bool ta, bool tb, int M, int N, int K, double ALPHA, const double* A, int LDA,
          const double* B, int LDB, double BETA, double* C, int LDC) {
    // Tiny products are not worth the packing.
    if (isa() >= Isa::Avx2 && long(M) * N * K >= 4096L)
        gemm_blocked<RealAvx2>(ta ? 'T' : 'N', tb ? 'T' : 'N', M, N, K, ALPHA, A, LDA, B, LDB, BETA, C,
                               LDC);
    else
        gemm_generic<double>(ta ? 'T' : 'N', tb ? 'T' : 'N', M, N, K, ALPHA, A, LDA, B, LDB,
                                BETA, C, LDC);
}

void gemm(char ta, char tb, int M, int N, int K, Complex ALPHA, const Complex* A, int LDA,
          const Complex* B, int LDB, Complex BETA, Complex* C, int LDC) {
    const bool big = long(M) * N * K >= 1024L;
    if (big && isa() == Isa::Avx512)
        gemm_blocked<ComplexAvx512>(ta, tb, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
    else if (big && isa() >= Isa::Avx2)
        gemm_blocked<ComplexAvx2>(ta, tb, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
    else
        gemm_generic<Complex>(ta, tb, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
}

namespace {

using namespace avx2;

// Left side, op(A) = A' with A lower: B(i,j) := (ALPHA*B(i,j) - sum over
// k = i+1..m, upwards, of A(k,i)*B(k,j)) / A(i,i), row after row from the
// bottom.  The sums of one row for up to 64 columns of B go side by side
// in vector lanes.
ORVEN_TARGET_AVX2 void trsm_left_lower_trans(bool nounit, int M, int N, double ALPHA, const double* A,
                                      long lda, double* B, long ldb) {
    double init[64], out[64];
    for (int j0 = 0; j0 < N; j0 += 64) {
        const int nc = N - j0 < 64 ? N - j0 : 64;
        double* b = B + j0 * ldb;
        for (long i = M - 1; i >= 0; --i) {
            for (int c = 0; c < nc; ++c) init[c] = ALPHA * b[i + c * ldb];
            dot_list<true, false>(M - 1 - i, b + i + 1, ldb, A + (i + 1) + i * lda, 1, nc, init, out);
            const double d = A[i + i * lda];
            for (int c = 0; c < nc; ++c) b[i + c * ldb] = nounit ? out[c] / d : out[c];
        }
    }
}

// Right side, column by column.  op(A) = A: B(:,j) is scaled by ALPHA,
// then B(:,j) -= A(k,j)*B(:,k) over the k of the triangle (upwards),
// skipping zero A(k,j), then multiplied by 1/A(j,j).  op(A) = A' with
// ALPHA = 1: column j receives -A(j,k)*B(:,k) for k beyond it, in the order
// in which the plain loop applies them (downwards for "U", upwards for
// "L"), then 1/A(j,j); with ALPHA /= 1 the plain loop is used, since it
// applies ALPHA only after the column has served the others.
ORVEN_TARGET_AVX2 void trsm_right(bool upper, bool trans, bool nounit, int M, int N, double ALPHA,
                           const double* A, long lda, double* B, long ldb) {
    const double* cols[8];
    double t[8];
    for (int s = 0; s < N; ++s) {
        const long j = (upper != trans) ? s : N - 1 - s;
        double* bj = B + j * ldb;
        if (!trans && ALPHA != 1.0)
            for (int i = 0; i < M; ++i) bj[i] = ALPHA * bj[i];
        int cnt = 0;
        auto flush = [&] {
            axpy_list<true>(M, cols, t, cnt, bj);
            cnt = 0;
        };
        // k runs over the other columns of the triangle in the plain order.
        const long klo = trans ? (upper ? j + 1 : 0) : (upper ? 0 : j + 1);
        const long khi = trans ? (upper ? N : j) : (upper ? j : N);
        const bool down = trans && upper;
        for (long q = 0; q < khi - klo; ++q) {
            const long k = down ? khi - 1 - q : klo + q;
            const double akj = trans ? A[j + k * lda] : A[k + j * lda];
            if (akj == 0.0) continue;
            cols[cnt] = B + k * ldb;
            t[cnt] = akj;
            if (++cnt == 8) flush();
        }
        if (cnt > 0) flush();
        if (nounit) {
            const double temp = 1.0 / A[j + j * lda];
            for (int i = 0; i < M; ++i) bj[i] = temp * bj[i];
        }
    }
}

}  // namespace

// Fast paths, where AVX2 is available: left side column by column through
// the blocked triangular solve of one vector (op(A) = A, and A' upper, after
// B(:,j) := ALPHA*B(:,j), which is the value the plain loop starts from),
// left lower transposed row by row, right side column by column.
void trsm(bool left, bool upper, char t, bool nounit, int M, int N, double ALPHA, const double* A,
          int LDA, double* B, int LDB) {
    const bool trans = t != 'N';
    if (isa() == Isa::Baseline || (!left && trans && ALPHA != 1.0)) {
        trsm_generic<double>(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    if (!left) {
        trsm_right(upper, trans, nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    if (trans && !upper) {
        trsm_left_lower_trans(nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    for (int j = 0; j < N; ++j) {
        double* b = B + long(j) * LDB;
        if (trans || ALPHA != 1.0)
            for (int i = 0; i < M; ++i) b[i] = ALPHA * b[i];
        trsv(upper, !trans, nounit, M, A, LDA, b, 1);
    }
}

namespace {

// ------------------------------------------------------------ complex solves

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
// the right side with op = A', after the solve).
template <class V, class MV, int G>
ORVEN_INLINE void ztrsm_panels(bool left, bool upper, char t, bool nounit, int M, int N,
                                      Complex alpha, const Complex* A, long lda, Complex* B, long ldb,
                                      double* pp) {
    constexpr int L = sizeof(V) / sizeof(double) * G;
    const int n = left ? M : N, count = left ? N : M;       // panel rows, independent solves
    const long sr = left ? 1 : ldb, sc = left ? ldb : 1;    // B strides along a row and a lane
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

ORVEN_TARGET_AVX2 void ztrsm_avx2(bool left, bool upper, char t, bool nounit, int M, int N,
                                                Complex alpha, const Complex* A, long lda, Complex* B,
                                                long ldb, double* pp) {
    ztrsm_panels<v4d, v4i, 2>(left, upper, t, nounit, M, N, alpha, A, lda, B, ldb, pp);
}

ORVEN_TARGET_AVX512 void ztrsm_avx512(bool left, bool upper, char t, bool nounit, int M,
                                                     int N, Complex alpha, const Complex* A, long lda,
                                                     Complex* B, long ldb, double* pp) {
    ztrsm_panels<v8d, v8i, 2>(left, upper, t, nounit, M, N, alpha, A, lda, B, ldb, pp);
}

}  // namespace

void trsm(bool left, bool upper, char t, bool nounit, int M, int N, Complex ALPHA, const Complex* A,
          int LDA, Complex* B, int LDB) {
    // The panel buffer: up to kMaxOrder rows of 16 lanes; larger triangles
    // take the plain loops.
    constexpr int kMaxOrder = 8192, kMaxLanes = 16;
    alignas(64) static double panel[std::size_t(kMaxOrder) * 2 * kMaxLanes];
    const Isa level = isa();
    if (level == Isa::Baseline || (left ? M : N) > kMaxOrder) {
        trsm_generic<Complex>(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB);
        return;
    }
    if (left && N < 4 && (t == 'N' || upper)) {
        // Too few columns to fill the lanes: each column by the blocked
        // solve of one vector, from the values the plain loop starts from
        // (ALPHA*B(:,j), formed always for op = A', only for ALPHA /= 1
        // for op = A).  Not for A' lower, whose sums run the other way in
        // the solve of one vector.
        for (int j = 0; j < N; ++j) {
            Complex* b = B + long(j) * LDB;
            if (t != 'N' || !is_one(ALPHA))
                for (int i = 0; i < M; ++i) b[i] = ALPHA * b[i];
            trsv(upper, t, nounit, M, A, LDA, b, 1);
        }
        return;
    }
    if (level == Isa::Avx512)
        ztrsm_avx512(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB, panel);
    else
        ztrsm_avx2(left, upper, t, nounit, M, N, ALPHA, A, LDA, B, LDB, panel);
}

namespace {

// Plain loops of the rank-k update on the diagonal block [j0, j1) of the
// stored triangle (the whole triangle for j0 = 0, j1 = N).
void syrk_plain(bool upper, bool notrans, int N, int K, double ALPHA, const double* A, long lda,
                double BETA, double* C, long ldc, int j0, int j1) {
    auto cp = [&](long i, long j) -> double& { return C[i + j * ldc]; };
    auto ap = [&](long i, long j) { return A[i + j * lda]; };
    for (int j = j0; j < j1; ++j) {
        const int lo = upper ? j0 : j, hi = upper ? j + 1 : j1;
        if (notrans) {
            if (BETA == 0.0) {
                for (int i = lo; i < hi; ++i) cp(i, j) = 0.0;
            } else if (BETA != 1.0) {
                for (int i = lo; i < hi; ++i) cp(i, j) = BETA * cp(i, j);
            }
            for (int l = 0; l < K; ++l) {
                if (ap(j, l) == 0.0) continue;
                const double temp = ALPHA * ap(j, l);
                for (int i = lo; i < hi; ++i) cp(i, j) += temp * ap(i, l);
            }
        } else {
            for (int i = lo; i < hi; ++i) {
                double temp = 0.0;
                for (int l = 0; l < K; ++l) temp += ap(l, i) * ap(l, j);
                cp(i, j) = BETA == 0.0 ? ALPHA * temp : ALPHA * temp + BETA * cp(i, j);
            }
        }
    }
    (void)N;
}

}  // namespace

// Every element of the triangle is that of the product A*A' (or A'*A)
// with the same order of terms as F06YAF("N", "T") (or ("T", "N")) with
// B = A: blocks of 64 columns, the diagonal block by the plain loops, the
// rectangle beside it by the product kernel.
void syrk(bool upper, bool notrans, int N, int K, double ALPHA, const double* A, int LDA,
          double BETA, double* C, int LDC) {
    constexpr int NB = 64;
    if (isa() == Isa::Baseline || K == 0) {
        syrk_plain(upper, notrans, N, K, ALPHA, A, LDA, BETA, C, LDC, 0, N);
        return;
    }
    for (int j0 = 0; j0 < N; j0 += NB) {
        const int j1 = N - j0 < NB ? N : j0 + NB;
        syrk_plain(upper, notrans, N, K, ALPHA, A, LDA, BETA, C, LDC, j0, j1);
        // The rectangle: rows [0, j0) ("U") or [j1, N) ("L") of columns [j0, j1).
        const int r0 = upper ? 0 : j1, r1 = upper ? j0 : N;
        if (r1 <= r0) continue;
        const double* ar = notrans ? A + r0 : A + long(r0) * LDA;  // rows r0.. of op(A)
        const double* bc = notrans ? A + j0 : A + long(j0) * LDA;  // columns j0.. of op(A)'
        double* c = C + r0 + long(j0) * LDC;
        gemm_blocked<RealAvx2>(notrans ? 'N' : 'T', notrans ? 'T' : 'N', r1 - r0, j1 - j0, K, ALPHA, ar, LDA,
                               bc, LDA, BETA, c, LDC);
    }
}

}  // namespace orven::kern
