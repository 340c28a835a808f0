// SPDX-License-Identifier: BSD-3-Clause
// The kernels of the complex Hermitian reduction (F01BCF), on matrices and
// vectors held as separate real and imaginary parts.  Every complex product
// is formed as complex.hpp writes it, and every sum in the order given with
// each kernel in householder.hpp.
#include "householder.hpp"

#include <immintrin.h>

#include <algorithm>

#include "orven/detail/isa.hpp"
#include "orven/detail/target.hpp"

namespace orven::hh {

namespace {

// Column j of the rank-2 update: rows j..L, skipped when U(j) and Q(j) are
// both zero.
void update_column(long j, int L, const SplitVec& U, const SplitVec& Q, const SplitMat& A) {
    const Complex uj = U(j), qj = Q(j);
    if (is_zero(uj) && is_zero(qj)) return;
    const Complex t1{-qj.re, qj.im}, t2{-uj.re, uj.im};
    for (long k = j; k <= L; ++k) put(A, k, j, A(k, j) + U(k) * t1 + Q(k) * t2);
}

// Column j of the product P = H X: its diagonal term and the column's
// contributions to P(j+1..L), then its mirrored sum into P(j).
void product_column(long j, int L, const SplitMat& A, const SplitVec& X, const SplitVec& P) {
    const Complex t1 = X(j);
    Complex t2{0.0, 0.0};
    put(P, j, P(j) + A.re(j, j) * t1);
    for (long k = j + 1; k <= L; ++k) {
        const Complex a = A(k, j);
        put(P, k, P(k) + a * t1);
        t2 = t2 + conj_mul(a, X(k));
    }
    put(P, j, P(j) + t2);
}

void clear(int L, const SplitVec& P) {
    for (long j = 1; j <= L; ++j) put(P, j, Complex{0.0, 0.0});
}

// The fused pass, column after column: column j receives its update (rows
// j..L) and then the product reads it, as F01BCZ does.
void plain_her2_hemv(int L, const SplitVec& U, const SplitVec& Q, const SplitMat& A, const SplitVec& X,
                     const SplitVec& P) {
    clear(L, P);
    for (long j = 1; j <= L; ++j) {
        update_column(j, L, U, Q, A);
        product_column(j, L, A, X, P);
    }
}

void her2_hemv_avx2(int L, const SplitVec& U, const SplitVec& Q, const SplitMat& A, const SplitVec& X,
                    const SplitVec& P);

}  // namespace

void her2_hemv(int L, const SplitVec& U, const SplitVec& Q, const SplitMat& A, const SplitVec& X,
               const SplitVec& P) {
    if (detail::isa() >= detail::Isa::Avx2 && !detail::plain_paths())
        her2_hemv_avx2(L, U, Q, A, X, P);
    else
        plain_her2_hemv(L, U, Q, A, X, P);
}

void F01BCZ(int L, const SplitMat& A, const SplitVec& X, const SplitVec& P) {
    clear(L, P);
    for (long j = 1; j <= L; ++j) product_column(j, L, A, X, P);
}

void her2_lower(int L, const SplitVec& X, const SplitVec& Q, const SplitMat& A) {
    for (long j = 1; j <= L; ++j) update_column(j, L, X, Q, A);
}

void F01BCY(int L, long J0, long J1, const SplitMat& A, const SplitVec& U, const SplitVec& Y) {
    for (long j = J0; j <= J1; ++j) {
        Complex s{0.0, 0.0};
        for (long k = 1; k <= L; ++k) s = s + conj_mul(A(k, j), U(k));
        put(Y, j, s);
    }
}

namespace {

// ------------------------------------------------------------------ AVX2
//
// Four columns at a time: their dot products with u in four lanes (each
// lane one column's sum, over the rows in order: a block of four rows of
// the four columns is transposed in registers), then their updates four
// rows to a vector.  Separate multiplications and additions only, in the
// order of the plain loops, so the bits are theirs.

// How far ahead (in elements) a pass prefetches the columns it streams.
constexpr long kAhead = 32;

ORVEN_TARGET_AVX2 inline void transpose4(__m256d& r0, __m256d& r1, __m256d& r2, __m256d& r3) {
    const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
    const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
    r0 = _mm256_permute2f128_pd(t0, t2, 0x20);
    r1 = _mm256_permute2f128_pd(t1, t3, 0x20);
    r2 = _mm256_permute2f128_pd(t0, t2, 0x31);
    r3 = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// s := s + conj(a) u for the four lanes' a (real parts ar, imaginary ai).
ORVEN_TARGET_AVX2 inline void conj_mul_add(__m256d ar, __m256d ai, double ur, double ui, __m256d& sr,
                                           __m256d& si) {
    const __m256d br = _mm256_set1_pd(ur), bi = _mm256_set1_pd(ui);
    sr = _mm256_add_pd(sr, _mm256_add_pd(_mm256_mul_pd(ar, br), _mm256_mul_pd(ai, bi)));
    si = _mm256_add_pd(si, _mm256_sub_pd(_mm256_mul_pd(ar, bi), _mm256_mul_pd(ai, br)));
}

// y(c) = sum over k = 0..L-1 of conj(a_c(k)) u(k) for the four columns c.
ORVEN_TARGET_AVX2 void dots4(long L, const double* const* cr, const double* const* ci, const double* ur,
                             const double* ui, double* yr, double* yi) {
    __m256d sr = _mm256_setzero_pd(), si = _mm256_setzero_pd();
    long k = 0;
    for (; k + 4 <= L; k += 4) {
        _mm_prefetch(reinterpret_cast<const char*>(ur + k + kAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(ui + k + kAhead), _MM_HINT_T0);
        __m256d r0 = _mm256_loadu_pd(cr[0] + k), r1 = _mm256_loadu_pd(cr[1] + k);
        __m256d r2 = _mm256_loadu_pd(cr[2] + k), r3 = _mm256_loadu_pd(cr[3] + k);
        __m256d i0 = _mm256_loadu_pd(ci[0] + k), i1 = _mm256_loadu_pd(ci[1] + k);
        __m256d i2 = _mm256_loadu_pd(ci[2] + k), i3 = _mm256_loadu_pd(ci[3] + k);
        transpose4(r0, r1, r2, r3);
        transpose4(i0, i1, i2, i3);
        conj_mul_add(r0, i0, ur[k], ui[k], sr, si);
        conj_mul_add(r1, i1, ur[k + 1], ui[k + 1], sr, si);
        conj_mul_add(r2, i2, ur[k + 2], ui[k + 2], sr, si);
        conj_mul_add(r3, i3, ur[k + 3], ui[k + 3], sr, si);
    }
    for (; k < L; ++k) {
        const __m256d ar = _mm256_set_pd(cr[3][k], cr[2][k], cr[1][k], cr[0][k]);
        const __m256d ai = _mm256_set_pd(ci[3][k], ci[2][k], ci[1][k], ci[0][k]);
        conj_mul_add(ar, ai, ur[k], ui[k], sr, si);
    }
    _mm256_storeu_pd(yr, sr);
    _mm256_storeu_pd(yi, si);
}

// a_c(k) := a_c(k) - u(k) x(c) for k = 0..L-1 and the columns c < nc with
// live[c], u loaded once for all of them.
ORVEN_TARGET_AVX2 void update4(long L, double* const* cr, double* const* ci, int nc, const bool* live,
                               const double* xr, const double* xi, const double* ur, const double* ui) {
    long k = 0;
    for (; k + 4 <= L; k += 4) {
        const __m256d vr = _mm256_loadu_pd(ur + k), vi = _mm256_loadu_pd(ui + k);
        for (int c = 0; c < nc; ++c) {
            if (!live[c]) continue;
            const __m256d br = _mm256_set1_pd(xr[c]), bi = _mm256_set1_pd(xi[c]);
            const __m256d pr = _mm256_sub_pd(_mm256_mul_pd(vr, br), _mm256_mul_pd(vi, bi));
            const __m256d pi = _mm256_add_pd(_mm256_mul_pd(vr, bi), _mm256_mul_pd(vi, br));
            _mm256_storeu_pd(cr[c] + k, _mm256_sub_pd(_mm256_loadu_pd(cr[c] + k), pr));
            _mm256_storeu_pd(ci[c] + k, _mm256_sub_pd(_mm256_loadu_pd(ci[c] + k), pi));
        }
    }
    for (; k < L; ++k)
        for (int c = 0; c < nc; ++c) {
            if (!live[c]) continue;
            const double pr = ur[k] * xr[c] - ui[k] * xi[c], pi = ur[k] * xi[c] + ui[k] * xr[c];
            cr[c][k] = cr[c][k] - pr;
            ci[c][k] = ci[c][k] - pi;
        }
}

ORVEN_TARGET_AVX2 void accumulate_avx2(long L, long I, double H, const SplitMat& A, const SplitMat& U,
                                       const SplitVec& X, long J0, long J1) {
    const double* ur = U.re.col(I);
    const double* ui = U.im.col(I);
    for (long j0 = J0; j0 <= J1; j0 += 4) {
        const int nc = static_cast<int>(std::min(4L, J1 - j0 + 1));
        double* cr[4];
        double* ci[4];
        for (int c = 0; c < 4; ++c) {  // lanes past the last column repeat it
            const long j = j0 + std::min(c, nc - 1);
            cr[c] = A.re.col(j);
            ci[c] = A.im.col(j);
        }
        double yr[4], yi[4], xr[4], xi[4];
        bool live[4];
        dots4(L, cr, ci, ur, ui, yr, yi);
        for (int c = 0; c < nc; ++c) {
            xr[c] = yr[c] / H;
            xi[c] = -yi[c] / H;
            X.re(j0 + c) = xr[c];
            X.im(j0 + c) = xi[c];
            live[c] = !(xr[c] == 0.0 && xi[c] == 0.0);
        }
        update4(L, cr, ci, nc, live, xr, xi, ur, ui);
    }
}

// The fused pass in blocks of four columns.  The diagonal block is updated
// and multiplied in the plain order (the mirrored sums t2 of its columns
// held back); then each tile of four rows below it is loaded once:
// updated column by column (a vector of four rows per column), added into
// P(k..k+3) column after column, and transposed in registers for the four
// columns' mirrored sums (a lane per column, the rows in order).  Finally
// P(j) += t2 for the block's columns.  The last L mod 4 columns go the
// plain way.  Every element of A and P, and every sum, gets the operations
// of the plain pass in the same order.
ORVEN_TARGET_AVX2 void her2_hemv_avx2(int L, const SplitVec& U, const SplitVec& Q, const SplitMat& A,
                                      const SplitVec& X, const SplitVec& P) {
    clear(L, P);
    const double *ur = U.re.p, *ui = U.im.p, *qr = Q.re.p, *qi = Q.im.p, *xr = X.re.p, *xi = X.im.p;
    double *pr = P.re.p, *pi = P.im.p;
    long j0 = 0;  // 0-based first column of the block
    for (; j0 + 4 <= L; j0 += 4) {
        double* cr[4];
        double* ci[4];
        double t1r[4], t1i[4], t2r[4], t2i[4];  // the update's factors
        bool live[4];
        for (int c = 0; c < 4; ++c) {
            const long j = j0 + c;
            cr[c] = A.re.col(j + 1);
            ci[c] = A.im.col(j + 1);
            live[c] = !(ur[j] == 0.0 && ui[j] == 0.0 && qr[j] == 0.0 && qi[j] == 0.0);
            t1r[c] = -qr[j];
            t1i[c] = qi[j];
            t2r[c] = -ur[j];
            t2i[c] = ui[j];
        }
        // The diagonal block, column after column.
        double sr[4], si[4];  // mirrored sums
        for (int c = 0; c < 4; ++c) {
            const long j = j0 + c;
            if (live[c])
                for (long k = j; k < j0 + 4; ++k) {
                    const Complex a = Complex{cr[c][k], ci[c][k]} +
                                      Complex{ur[k], ui[k]} * Complex{t1r[c], t1i[c]} +
                                      Complex{qr[k], qi[k]} * Complex{t2r[c], t2i[c]};
                    cr[c][k] = a.re;
                    ci[c][k] = a.im;
                }
            const Complex t1{xr[j], xi[j]};
            Complex t2{0.0, 0.0};
            pr[j] = pr[j] + cr[c][j] * t1.re;
            pi[j] = pi[j] + cr[c][j] * t1.im;
            for (long k = j + 1; k < j0 + 4; ++k) {
                const Complex a{cr[c][k], ci[c][k]};
                const Complex p = Complex{pr[k], pi[k]} + a * t1;
                pr[k] = p.re;
                pi[k] = p.im;
                t2 = t2 + conj_mul(a, Complex{xr[k], xi[k]});
            }
            sr[c] = t2.re;
            si[c] = t2.im;
        }
        // The tiles below it.
        __m256d vsr = _mm256_loadu_pd(sr), vsi = _mm256_loadu_pd(si);
        __m256d b1r[4], b1i[4], b2r[4], b2i[4], bxr[4], bxi[4];
        for (int c = 0; c < 4; ++c) {
            b1r[c] = _mm256_set1_pd(t1r[c]);
            b1i[c] = _mm256_set1_pd(t1i[c]);
            b2r[c] = _mm256_set1_pd(t2r[c]);
            b2i[c] = _mm256_set1_pd(t2i[c]);
            bxr[c] = _mm256_set1_pd(xr[j0 + c]);
            bxi[c] = _mm256_set1_pd(xi[j0 + c]);
        }
        long k = j0 + 4;
        for (; k + 4 <= L; k += 4) {
            const __m256d vur = _mm256_loadu_pd(ur + k), vui = _mm256_loadu_pd(ui + k);
            const __m256d vqr = _mm256_loadu_pd(qr + k), vqi = _mm256_loadu_pd(qi + k);
            __m256d vpr = _mm256_loadu_pd(pr + k), vpi = _mm256_loadu_pd(pi + k);
            __m256d ar[4], ai[4];
            for (int c = 0; c < 4; ++c) {
                _mm_prefetch(reinterpret_cast<const char*>(cr[c] + k + kAhead), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(ci[c] + k + kAhead), _MM_HINT_T0);
                ar[c] = _mm256_loadu_pd(cr[c] + k);
                ai[c] = _mm256_loadu_pd(ci[c] + k);
                if (live[c]) {
                    // a + u t1 + q t2
                    ar[c] = _mm256_add_pd(
                        _mm256_add_pd(ar[c],
                                      _mm256_sub_pd(_mm256_mul_pd(vur, b1r[c]), _mm256_mul_pd(vui, b1i[c]))),
                        _mm256_sub_pd(_mm256_mul_pd(vqr, b2r[c]), _mm256_mul_pd(vqi, b2i[c])));
                    ai[c] = _mm256_add_pd(
                        _mm256_add_pd(ai[c],
                                      _mm256_add_pd(_mm256_mul_pd(vur, b1i[c]), _mm256_mul_pd(vui, b1r[c]))),
                        _mm256_add_pd(_mm256_mul_pd(vqr, b2i[c]), _mm256_mul_pd(vqi, b2r[c])));
                    _mm256_storeu_pd(cr[c] + k, ar[c]);
                    _mm256_storeu_pd(ci[c] + k, ai[c]);
                }
                // p + a x(c)
                vpr = _mm256_add_pd(
                    vpr, _mm256_sub_pd(_mm256_mul_pd(ar[c], bxr[c]), _mm256_mul_pd(ai[c], bxi[c])));
                vpi = _mm256_add_pd(
                    vpi, _mm256_add_pd(_mm256_mul_pd(ar[c], bxi[c]), _mm256_mul_pd(ai[c], bxr[c])));
            }
            _mm256_storeu_pd(pr + k, vpr);
            _mm256_storeu_pd(pi + k, vpi);
            transpose4(ar[0], ar[1], ar[2], ar[3]);
            transpose4(ai[0], ai[1], ai[2], ai[3]);
            for (int r = 0; r < 4; ++r) conj_mul_add(ar[r], ai[r], xr[k + r], xi[k + r], vsr, vsi);
        }
        _mm256_storeu_pd(sr, vsr);
        _mm256_storeu_pd(si, vsi);
        for (; k < L; ++k) {  // the last rows, one at a time
            Complex p{pr[k], pi[k]};
            for (int c = 0; c < 4; ++c) {
                Complex a{cr[c][k], ci[c][k]};
                if (live[c]) {
                    a = a + Complex{ur[k], ui[k]} * Complex{t1r[c], t1i[c]} +
                        Complex{qr[k], qi[k]} * Complex{t2r[c], t2i[c]};
                    cr[c][k] = a.re;
                    ci[c][k] = a.im;
                }
                p = p + a * Complex{xr[j0 + c], xi[j0 + c]};
                const Complex s = Complex{sr[c], si[c]} + conj_mul(a, Complex{xr[k], xi[k]});
                sr[c] = s.re;
                si[c] = s.im;
            }
            pr[k] = p.re;
            pi[k] = p.im;
        }
        for (int c = 0; c < 4; ++c) {
            pr[j0 + c] = pr[j0 + c] + sr[c];
            pi[j0 + c] = pi[j0 + c] + si[c];
        }
    }
    // The last columns, as the plain pass (their rows are all in the block).
    for (long j = j0 + 1; j <= L; ++j) {
        update_column(j, L, U, Q, A);
        product_column(j, L, A, X, P);
    }
}

// The step on columns J0..J1, one column after another (the yardstick).
void plain_accumulate(long L, long I, double H, const SplitMat& A, const SplitMat& U, const SplitVec& X,
                      long J0, long J1) {
    const SplitVec u{Vec(U.re.col(I)), Vec(U.im.col(I))};
    F01BCY(static_cast<int>(L), J0, J1, A, u, X);
    for (long j = J0; j <= J1; ++j) {
        const Complex y = X(j);
        put(X, j, Complex{y.re / H, -y.im / H});
    }
    for (long j = J0; j <= J1; ++j) {
        const Complex xj = X(j);
        if (is_zero(xj)) continue;
        for (long k = 1; k <= L; ++k) put(A, k, j, A(k, j) - u(k) * xj);
    }
}

}  // namespace

void accumulate(long L, long I, double H, const SplitMat& A, const SplitMat& U, const SplitVec& X, long J0,
                long J1) {
    if (detail::isa() >= detail::Isa::Avx2 && !detail::plain_paths()) {
        accumulate_avx2(L, I, H, A, U, X, J0, J1);
        return;
    }
    plain_accumulate(L, I, H, A, U, X, J0, J1);
}

long panel_width(const SplitMat&, long N) { return detail::plain_paths() ? N : 8; }

}  // namespace orven::hh
