// Working loops of the real Level-3 kernels.
//
// The product C := ALPHA*op(A)*op(B) + BETA*C is computed on its AVX2 path
// by packed panels and an 8 by 4 register tile, in the manner of the
// well-known blocked GEMM designs, with one rule that they do not follow:
// each element of C receives its terms one at a time in increasing l,
// exactly as the column-oriented loop adds them.
//  - op(A) = A: C is first zeroed or scaled by BETA; then for l = 1..k
//    C(i,j) := C(i,j) + (ALPHA*op(B)(l,j))*A(i,l), skipping the terms with
//    op(B)(l,j) = 0.  Blocks of l are taken in increasing order and the
//    tile of C goes back to memory between them, which changes nothing.
//    A panel of op(B) holding a zero takes a masked tile kernel that keeps
//    the old value of C for the skipped terms.
//  - op(A) = A': C(i,j) := ALPHA*s + BETA*C(i,j) (or ALPHA*s when
//    BETA = 0) with s summed from +0.0 in increasing l.  The partial sums s
//    live in a static buffer between blocks of l.
// Separate multiplications and additions, never fused ones: the result
// equals the plain loops bit for bit.  The buffers are static: the library
// is single-threaded.
#include "level3_fast.hpp"

#include <cstring>

#include "avx2_blocks.hpp"
#include "level3_generic.hpp"
#include "level2_fast.hpp"
#include "isa.hpp"

namespace orven::kern {

namespace {

constexpr int MR = 8, NR = 4;            // register tile
constexpr int MC = 128, KC = 256;        // rows and depth of a packed block of op(A)
constexpr int NC = 1024;                 // columns of a packed block of op(B)

alignas(64) double g_pack_a[MC * KC];
alignas(64) double g_pack_b[KC * NC];
alignas(64) double g_mask_b[KC * NC];    // all bits set where a term is skipped
alignas(64) double g_acc[MC * NC];       // partial sums of the op(A) = A' form
bool g_panel_zero[NC / NR];              // whether a packed panel of op(B) skips a term

// Tile update: C(0:8, 0:4) := C + b(l,c)*a(l,:) for l = 0..kc-1 in order
// (C - ... for SUB), the terms whose mask is set left out when MASKED.
template <bool MASKED>
ORVEN_AVX2 void tile_kernel(int kc, const double* ap, const double* bp, const double* mp,
                            double* c, long ldc) {
    __m256d c00 = _mm256_loadu_pd(c), c10 = _mm256_loadu_pd(c + 4);
    __m256d c01 = _mm256_loadu_pd(c + ldc), c11 = _mm256_loadu_pd(c + ldc + 4);
    __m256d c02 = _mm256_loadu_pd(c + 2 * ldc), c12 = _mm256_loadu_pd(c + 2 * ldc + 4);
    __m256d c03 = _mm256_loadu_pd(c + 3 * ldc), c13 = _mm256_loadu_pd(c + 3 * ldc + 4);
    for (int l = 0; l < kc; ++l) {
        const __m256d a0 = _mm256_load_pd(ap + MR * l), a1 = _mm256_load_pd(ap + MR * l + 4);
        const double* b = bp + NR * l;
#define ORVEN_TILE_COL(j, x0, x1)                                                      \
    {                                                                                \
        const __m256d bj = _mm256_broadcast_sd(b + j);                               \
        const __m256d n0 = _mm256_add_pd(x0, _mm256_mul_pd(bj, a0));                 \
        const __m256d n1 = _mm256_add_pd(x1, _mm256_mul_pd(bj, a1));                 \
        if (MASKED) {                                                                \
            const __m256d m = _mm256_broadcast_sd(mp + NR * l + j);                  \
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

// A tile of C that may be cut by the edge of the matrix: worked on in a
// full 8 by 4 copy, of which only the mr by nr part goes back.
ORVEN_AVX2 void tile(int mr, int nr, int kc, const double* ap, const double* bp, const double* mp,
                     bool masked, double* c, long ldc) {
    if (mr == MR && nr == NR) {
        if (masked)
            tile_kernel<true>(kc, ap, bp, mp, c, ldc);
        else
            tile_kernel<false>(kc, ap, bp, mp, c, ldc);
        return;
    }
    alignas(32) double t[MR * NR] = {};
    for (int j = 0; j < nr; ++j)
        for (int i = 0; i < mr; ++i) t[i + MR * j] = c[i + j * ldc];
    if (masked)
        tile_kernel<true>(kc, ap, bp, mp, t, MR);
    else
        tile_kernel<false>(kc, ap, bp, mp, t, MR);
    for (int j = 0; j < nr; ++j)
        for (int i = 0; i < mr; ++i) c[i + j * ldc] = t[i + MR * j];
}

// Packs rows [0, mc) and depth [0, kc) of op(A) into panels of MR rows,
// element (i, l) of a panel at l*MR + i; rows past mc are zero.  op(A)(i,l)
// is a[i + l*lda] (trans false) or a[l + i*lda] (trans true).
void pack_a(bool trans, int mc, int kc, const double* a, long lda, double* out) {
    for (int i0 = 0; i0 < mc; i0 += MR) {
        const int mr = mc - i0 < MR ? mc - i0 : MR;
        for (int l = 0; l < kc; ++l) {
            double* o = out + long(i0) * kc + long(l) * MR;
            for (int i = 0; i < mr; ++i) o[i] = trans ? a[l + (i0 + i) * lda] : a[(i0 + i) + l * lda];
            for (int i = mr; i < MR; ++i) o[i] = 0.0;
        }
    }
}

// Packs depth [0, kc) and columns [0, nc) of op(B) into panels of NR
// columns, element (l, j) of a panel at l*NR + j, multiplied by scale when
// scaled.  With masks, a zero element gets a set mask (its term is skipped)
// and g_panel_zero records the panels that hold one; padding columns are
// zero and masked.
void pack_b(bool trans, int kc, int nc, const double* b, long ldb, bool scaled, double scale,
            bool masks, double* out, double* mask) {
    double skip;
    const unsigned long long ones = ~0ULL;
    std::memcpy(&skip, &ones, sizeof skip);
    for (int j0 = 0; j0 < nc; j0 += NR) {
        const int nr = nc - j0 < NR ? nc - j0 : NR;
        bool zero = nr < NR;
        for (int l = 0; l < kc; ++l) {
            double* o = out + long(j0) * kc + long(l) * NR;
            double* m = mask + long(j0) * kc + long(l) * NR;
            for (int j = 0; j < NR; ++j) {
                double v = 0.0;
                if (j < nr) v = trans ? b[(j0 + j) + l * ldb] : b[l + (j0 + j) * ldb];
                const bool z = v == 0.0;
                o[j] = scaled ? scale * v : v;
                if (masks) {
                    m[j] = z ? skip : 0.0;
                    zero = zero || z;
                }
            }
        }
        g_panel_zero[j0 / NR] = masks && zero;
    }
}

ORVEN_AVX2 void gemm_avx2(bool ta, bool tb, int M, int N, int K, double ALPHA, const double* A,
                          long lda, const double* B, long ldb, double BETA, double* C, long ldc) {
    auto bptr = [&](int l, int j) { return tb ? B + j + l * ldb : B + l + j * ldb; };
    auto aptr = [&](int i, int l) { return ta ? A + l + i * lda : A + i + l * lda; };
    if (!ta) {
        for (int j = 0; j < N; ++j) {
            double* c = C + j * ldc;
            if (BETA == 0.0) {
                for (int i = 0; i < M; ++i) c[i] = 0.0;
            } else if (BETA != 1.0) {
                for (int i = 0; i < M; ++i) c[i] = BETA * c[i];
            }
        }
        for (int jc = 0; jc < N; jc += NC) {
            const int nc = N - jc < NC ? N - jc : NC;
            for (int pc = 0; pc < K; pc += KC) {
                const int kc = K - pc < KC ? K - pc : KC;
                pack_b(tb, kc, nc, bptr(pc, jc), ldb, true, ALPHA, true, g_pack_b, g_mask_b);
                for (int ic = 0; ic < M; ic += MC) {
                    const int mc = M - ic < MC ? M - ic : MC;
                    pack_a(false, mc, kc, aptr(ic, pc), lda, g_pack_a);
                    for (int jr = 0; jr < nc; jr += NR) {
                        const int nr = nc - jr < NR ? nc - jr : NR;
                        const double* bp = g_pack_b + long(jr) * kc;
                        const double* mp = g_mask_b + long(jr) * kc;
                        for (int ir = 0; ir < mc; ir += MR) {
                            const int mr = mc - ir < MR ? mc - ir : MR;
                            tile(mr, nr, kc, g_pack_a + long(ir) * kc, bp, mp, g_panel_zero[jr / NR],
                                 C + (ic + ir) + (jc + jr) * ldc, ldc);
                        }
                    }
                }
            }
        }
        return;
    }
    // op(A) = A': sums from +0.0 in g_acc, then C := ALPHA*s (+ BETA*C).
    for (int jc = 0; jc < N; jc += NC) {
        const int nc = N - jc < NC ? N - jc : NC;
        for (int ic = 0; ic < M; ic += MC) {
            const int mc = M - ic < MC ? M - ic : MC;
            for (int j = 0; j < nc; ++j)
                for (int i = 0; i < mc; ++i) g_acc[i + long(j) * MC] = 0.0;
            for (int pc = 0; pc < K; pc += KC) {
                const int kc = K - pc < KC ? K - pc : KC;
                pack_b(tb, kc, nc, bptr(pc, jc), ldb, false, 1.0, false, g_pack_b, g_mask_b);
                pack_a(true, mc, kc, aptr(ic, pc), lda, g_pack_a);
                for (int jr = 0; jr < nc; jr += NR) {
                    const int nr = nc - jr < NR ? nc - jr : NR;
                    for (int ir = 0; ir < mc; ir += MR) {
                        const int mr = mc - ir < MR ? mc - ir : MR;
                        tile(mr, nr, kc, g_pack_a + long(ir) * kc, g_pack_b + long(jr) * kc, nullptr,
                             false, g_acc + ir + long(jr) * MC, MC);
                    }
                }
            }
            for (int j = 0; j < nc; ++j) {
                double* c = C + ic + (jc + j) * ldc;
                const double* s = g_acc + long(j) * MC;
                for (int i = 0; i < mc; ++i)
                    c[i] = BETA == 0.0 ? ALPHA * s[i] : ALPHA * s[i] + BETA * c[i];
            }
        }
    }
}

}  // namespace

void gemm(bool ta, bool tb, int M, int N, int K, double ALPHA, const double* A, int LDA,
          const double* B, int LDB, double BETA, double* C, int LDC) {
    // Tiny products are not worth the packing.
    if (isa() >= Isa::Avx2 && long(M) * N * K >= 4096L)
        gemm_avx2(ta, tb, M, N, K, ALPHA, A, LDA, B, LDB, BETA, C, LDC);
    else
        gemm_generic<double>(ta ? 'T' : 'N', tb ? 'T' : 'N', M, N, K, ALPHA, A, LDA, B, LDB,
                                BETA, C, LDC);
}

namespace {

using namespace avx2;

// Left side, op(A) = A' with A lower: B(i,j) := (ALPHA*B(i,j) - sum over
// k = i+1..m, upwards, of A(k,i)*B(k,j)) / A(i,i), row after row from the
// bottom.  The sums of one row for up to 64 columns of B go side by side
// in vector lanes.
ORVEN_AVX2 void trsm_left_lower_trans(bool nounit, int M, int N, double ALPHA, const double* A,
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
ORVEN_AVX2 void trsm_right(bool upper, bool trans, bool nounit, int M, int N, double ALPHA,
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
        gemm_avx2(!notrans, notrans, r1 - r0, j1 - j0, K, ALPHA, ar, LDA, bc, LDA, BETA, c, LDC);
    }
}

}  // namespace orven::kern
