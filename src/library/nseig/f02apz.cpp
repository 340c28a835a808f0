// One double-shift QR sweep, organised for the cache and the vector units.
//
// The plain sweep applies, at each step k, a reflector from the left to
// rows k..k+2 (one element in each of many columns, a strided access) and
// from the right to columns k..k+2.  Here the work of a step is split:
//  - the part that later steps read at once (rows k+1..k+3 of the three
//    columns, and the row operation on the few columns next to the bulge)
//    is done at once;
//  - the row operation on columns further right is postponed and applied
//    column by column, several columns at a time, to a batch of reflectors;
//  - the column operation on rows 1..k (which no later step of the sweep
//    reads or writes before it) and on V is postponed and applied to strips
//    of rows for a batch of reflectors, two or four rows per vector
//    operation.
// Each element still receives the same rounded operations in the same
// order: only independent work is reordered.
#include "f02apz.hpp"

#include <cmath>

#include <immintrin.h>

#include "orven/matrix.hpp"

namespace orven {

namespace {

struct Refl {
    long k;
    double x, y, zz, q, r;
    bool three;  // rows/columns k..k+2 (otherwise k..k+1, the last step)
};

constexpr int kChunk = 64;   // reflectors per batch
constexpr int kCatchUp = 8;  // columns brought up to date at a time inside a batch
constexpr long kStrip = 32;  // rows per strip of the column operations
constexpr long kAhead = 64;     // rows ahead prefetched in the column operations
constexpr int kGroups = 4;       // 4-column vectors in flight in the row operations

// Row operations of reflectors R[0..nr) on column c (rows of each reflector).
inline void row_ops_1(double* c, const Refl* R, int nr) {
    for (int b = 0; b < nr; ++b) {
        const Refl& f = R[b];
        double* e = c + (f.k - 1);
        if (f.three) {
            const double p = e[0] + f.q * e[1] + f.r * e[2];
            e[0] -= p * f.x;
            e[1] -= p * f.y;
            e[2] -= p * f.zz;
        } else {
            const double p = e[0] + f.q * e[1];
            e[0] -= p * f.x;
            e[1] -= p * f.y;
        }
    }
}

// The same on four columns at once: four independent chains.
inline void row_ops_4(double* c0, double* c1, double* c2, double* c3, const Refl* R, int nr) {
    for (int b = 0; b < nr; ++b) {
        const Refl& f = R[b];
        const long o = f.k - 1;
        double* e0 = c0 + o;
        double* e1 = c1 + o;
        double* e2 = c2 + o;
        double* e3 = c3 + o;
        if (f.three) {
            const double p0 = e0[0] + f.q * e0[1] + f.r * e0[2];
            const double p1 = e1[0] + f.q * e1[1] + f.r * e1[2];
            const double p2 = e2[0] + f.q * e2[1] + f.r * e2[2];
            const double p3 = e3[0] + f.q * e3[1] + f.r * e3[2];
            e0[0] -= p0 * f.x;
            e1[0] -= p1 * f.x;
            e2[0] -= p2 * f.x;
            e3[0] -= p3 * f.x;
            e0[1] -= p0 * f.y;
            e1[1] -= p1 * f.y;
            e2[1] -= p2 * f.y;
            e3[1] -= p3 * f.y;
            e0[2] -= p0 * f.zz;
            e1[2] -= p1 * f.zz;
            e2[2] -= p2 * f.zz;
            e3[2] -= p3 * f.zz;
        } else {
            const double p0 = e0[0] + f.q * e0[1];
            const double p1 = e1[0] + f.q * e1[1];
            const double p2 = e2[0] + f.q * e2[1];
            const double p3 = e3[0] + f.q * e3[1];
            e0[0] -= p0 * f.x;
            e1[0] -= p1 * f.x;
            e2[0] -= p2 * f.x;
            e3[0] -= p3 * f.x;
            e0[1] -= p0 * f.y;
            e1[1] -= p1 * f.y;
            e2[1] -= p2 * f.y;
            e3[1] -= p3 * f.y;
        }
    }
}

// Row operations of R[0..nr) on 4*G columns at once, the columns in the
// lanes of G 4-wide vectors (AVX, chosen at run time).  Along a run of
// reflectors on consecutive rows the two rows shared with the next
// reflector stay in registers: each reflector then loads one row and
// stores one.
__attribute__((target("avx"))) inline __m256d gather4(double* const* c, long i) {
    return _mm256_set_pd(c[3][i], c[2][i], c[1][i], c[0][i]);
}

__attribute__((target("avx"))) inline void scatter4(double* const* c, long i, __m256d v) {
    const __m128d lo = _mm256_castpd256_pd128(v);
    const __m128d hi = _mm256_extractf128_pd(v, 1);
    _mm_storel_pd(c[0] + i, lo);
    _mm_storeh_pd(c[1] + i, lo);
    _mm_storel_pd(c[2] + i, hi);
    _mm_storeh_pd(c[3] + i, hi);
}

template <int G>
__attribute__((target("avx"))) void row_ops_avx(double* const* c, const Refl* R, int nr) {
#define gather(i, g) gather4(c + 4 * (g), (i))
#define scatter(i, g, v) scatter4(c + 4 * (g), (i), (v))
    bool live = false;  // rows k+1, k+2 of the previous reflector are in e1, e2
    long lk = 0;
    __m256d e1[G], e2[G];
    for (int b = 0; b < nr; ++b) {
        const Refl& f = R[b];
        const long o = f.k - 1;  // 0-based row k
        if (live && !(f.three && f.k == lk + 1)) {
            for (int g = 0; g < G; ++g) {
                scatter(lk, g, e1[g]);
                scatter(lk + 1, g, e2[g]);
            }
            live = false;
        }
        const __m256d x = _mm256_set1_pd(f.x), y = _mm256_set1_pd(f.y), zz = _mm256_set1_pd(f.zz),
                      q = _mm256_set1_pd(f.q), r = _mm256_set1_pd(f.r);
        if (f.three) {
            for (int g = 0; g < G; ++g) {
                const __m256d a0 = live ? e1[g] : gather(o, g);
                const __m256d a1 = live ? e2[g] : gather(o + 1, g);
                const __m256d a2 = gather(o + 2, g);
                const __m256d p = _mm256_add_pd(_mm256_add_pd(a0, _mm256_mul_pd(q, a1)), _mm256_mul_pd(r, a2));
                scatter(o, g, _mm256_sub_pd(a0, _mm256_mul_pd(p, x)));
                e1[g] = _mm256_sub_pd(a1, _mm256_mul_pd(p, y));
                e2[g] = _mm256_sub_pd(a2, _mm256_mul_pd(p, zz));
            }
            live = true;
            lk = f.k;  // 0-based index of row k+1, the row held in e1
        } else {
            for (int g = 0; g < G; ++g) {
                const __m256d a0 = gather(o, g);
                const __m256d a1 = gather(o + 1, g);
                const __m256d p = _mm256_add_pd(a0, _mm256_mul_pd(q, a1));
                scatter(o, g, _mm256_sub_pd(a0, _mm256_mul_pd(p, x)));
                scatter(o + 1, g, _mm256_sub_pd(a1, _mm256_mul_pd(p, y)));
            }
        }
    }
    if (live) {
        for (int g = 0; g < G; ++g) {
            scatter(lk, g, e1[g]);
            scatter(lk + 1, g, e2[g]);
        }
    }
#undef gather
#undef scatter
}

const bool g_avx = __builtin_cpu_supports("avx");

// Row operations of R[0..nr) on columns j0..j1 of a.
void row_ops(Mat a, long j0, long j1, const Refl* R, int nr) {
    if (nr == 0) return;
    long j = j0;
    if (g_avx && nr > 1) {
        for (; j + 4 * kGroups - 1 <= j1; j += 4 * kGroups) {
            double* c[4 * kGroups];
            for (int t = 0; t < 4 * kGroups; ++t) c[t] = a.col(j + t);
            row_ops_avx<kGroups>(c, R, nr);
        }
        for (; j + 3 <= j1; j += 4) {
            double* c[4] = {a.col(j), a.col(j + 1), a.col(j + 2), a.col(j + 3)};
            row_ops_avx<1>(c, R, nr);
        }
    }
    for (; j + 3 <= j1; j += 4) row_ops_4(a.col(j), a.col(j + 1), a.col(j + 2), a.col(j + 3), R, nr);
    for (; j <= j1; ++j) row_ops_1(a.col(j), R, nr);
}

// Column operation of one reflector on rows i0..i1 of columns k..k+2 of the
// matrix with columns c0, c1, c2 (0-based row index i-1).
inline void col_op_scalar(double* c0, double* c1, double* c2, const Refl& f, long i0, long i1) {
    if (f.three) {
        for (long i = i0 - 1; i < i1; ++i) {
            const double p = f.x * c0[i] + f.y * c1[i] + f.zz * c2[i];
            c0[i] -= p;
            c1[i] -= p * f.q;
            c2[i] -= p * f.r;
        }
    } else {
        for (long i = i0 - 1; i < i1; ++i) {
            const double p = f.x * c0[i] + f.y * c1[i];
            c0[i] -= p;
            c1[i] -= p * f.q;
        }
    }
}

typedef double v2d __attribute__((vector_size(16)));
typedef double v4d __attribute__((vector_size(32)));

// Column operations of R[0..nr) on a strip of rows, two rows per vector
// operation (baseline SSE2).  Reflector b applies to rows s0..min(s1, top(b)).
template <bool kLimitByK>
void col_ops_strip_sse2(Mat a, long s0, long s1, const Refl* R, int nr) {
    for (int b = 0; b < nr; ++b) {
        const Refl& f = R[b];
        const long e = kLimitByK ? (f.k < s1 ? f.k : s1) : s1;
        if (e < s0) continue;
        double* c0 = a.col(f.k);
        double* c1 = a.col(f.k + 1);
        double* c2 = f.three ? a.col(f.k + 2) : c1;
        const v2d x = {f.x, f.x}, y = {f.y, f.y}, zz = {f.zz, f.zz}, q = {f.q, f.q}, r = {f.r, f.r};
        long i = s0 - 1;
        if (f.three) {
            for (; i + 2 <= e; i += 2) {
                v2d a0, a1, a2;
                __builtin_memcpy(&a0, c0 + i, 16);
                __builtin_memcpy(&a1, c1 + i, 16);
                __builtin_memcpy(&a2, c2 + i, 16);
                const v2d p = x * a0 + y * a1 + zz * a2;
                a0 -= p;
                a1 -= p * q;
                a2 -= p * r;
                __builtin_memcpy(c0 + i, &a0, 16);
                __builtin_memcpy(c1 + i, &a1, 16);
                __builtin_memcpy(c2 + i, &a2, 16);
            }
        } else {
            for (; i + 2 <= e; i += 2) {
                v2d a0, a1;
                __builtin_memcpy(&a0, c0 + i, 16);
                __builtin_memcpy(&a1, c1 + i, 16);
                const v2d p = x * a0 + y * a1;
                a0 -= p;
                a1 -= p * q;
                __builtin_memcpy(c0 + i, &a0, 16);
                __builtin_memcpy(c1 + i, &a1, 16);
            }
        }
        if (i < e) col_op_scalar(c0, c1, c2, f, i + 1, e);
    }
}

// The same, four rows per vector operation (AVX, chosen at run time).
template <bool kLimitByK>
__attribute__((target("avx"))) void col_ops_strip_avx(Mat a, long s0, long s1, const Refl* R, int nr) {
    for (int b = 0; b < nr; ++b) {
        const Refl& f = R[b];
        const long e = kLimitByK ? (f.k < s1 ? f.k : s1) : s1;
        if (e < s0) continue;
        double* c0 = a.col(f.k);
        double* c1 = a.col(f.k + 1);
        double* c2 = f.three ? a.col(f.k + 2) : c1;
        const v4d x = {f.x, f.x, f.x, f.x}, y = {f.y, f.y, f.y, f.y}, zz = {f.zz, f.zz, f.zz, f.zz},
                  q = {f.q, f.q, f.q, f.q}, r = {f.r, f.r, f.r, f.r};
        long i = s0 - 1;
        if (f.three) {
            for (; i + 4 <= e; i += 4) {
                v4d a0, a1, a2;
                __builtin_memcpy(&a0, c0 + i, 32);
                __builtin_memcpy(&a1, c1 + i, 32);
                __builtin_memcpy(&a2, c2 + i, 32);
                const v4d p = x * a0 + y * a1 + zz * a2;
                a0 -= p;
                a1 -= p * q;
                a2 -= p * r;
                __builtin_memcpy(c0 + i, &a0, 32);
                __builtin_memcpy(c1 + i, &a1, 32);
                __builtin_memcpy(c2 + i, &a2, 32);
            }
        } else {
            for (; i + 4 <= e; i += 4) {
                v4d a0, a1;
                __builtin_memcpy(&a0, c0 + i, 32);
                __builtin_memcpy(&a1, c1 + i, 32);
                const v4d p = x * a0 + y * a1;
                a0 -= p;
                a1 -= p * q;
                __builtin_memcpy(c0 + i, &a0, 32);
                __builtin_memcpy(c1 + i, &a1, 32);
            }
        }
        if (i < e) col_op_scalar(c0, c1, c2, f, i + 1, e);
    }
}

// Column operations of R[0..nr) on the 4*G rows i0..i0+4G-1, all of which
// every reflector covers; four rows to a vector (AVX).  Along a run of
// reflectors on consecutive columns the two columns shared with the next
// reflector stay in registers: each reflector loads one column and stores
// one.
template <int G>
__attribute__((target("avx"))) void col_ops_roll_avx(Mat a, long i0, const Refl* R, int nr) {
    const long o = i0 - 1;
    bool live = false;  // columns k+1, k+2 of the previous reflector are in e1, e2
    long lk = 0;
    __m256d e1[G], e2[G];
    for (int b = 0; b < nr; ++b) {
        const Refl& f = R[b];
        if (live && !(f.three && f.k == lk + 1)) {
            for (int g = 0; g < G; ++g) {
                _mm256_storeu_pd(a.col(lk + 1) + o + 4 * g, e1[g]);
                _mm256_storeu_pd(a.col(lk + 2) + o + 4 * g, e2[g]);
            }
            live = false;
        }
        const __m256d x = _mm256_set1_pd(f.x), y = _mm256_set1_pd(f.y), zz = _mm256_set1_pd(f.zz),
                      q = _mm256_set1_pd(f.q), r = _mm256_set1_pd(f.r);
        double* c0 = a.col(f.k) + o;
        double* c1 = a.col(f.k + 1) + o;
        if (f.three) {
            double* c2 = a.col(f.k + 2) + o;
            // The next blocks of rows of the column loaded here: the block
            // order defeats the hardware's stream detection.
            _mm_prefetch(reinterpret_cast<const char*>(c2 + kAhead), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(c2 + kAhead + 8), _MM_HINT_T0);
            if (!live) {
                _mm_prefetch(reinterpret_cast<const char*>(c0 + kAhead), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(c0 + kAhead + 8), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(c1 + kAhead), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(c1 + kAhead + 8), _MM_HINT_T0);
            }
            for (int g = 0; g < G; ++g) {
                const __m256d a0 = live ? e1[g] : _mm256_loadu_pd(c0 + 4 * g);
                const __m256d a1 = live ? e2[g] : _mm256_loadu_pd(c1 + 4 * g);
                const __m256d a2 = _mm256_loadu_pd(c2 + 4 * g);
                const __m256d p = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, a0), _mm256_mul_pd(y, a1)),
                                                _mm256_mul_pd(zz, a2));
                _mm256_storeu_pd(c0 + 4 * g, _mm256_sub_pd(a0, p));
                e1[g] = _mm256_sub_pd(a1, _mm256_mul_pd(p, q));
                e2[g] = _mm256_sub_pd(a2, _mm256_mul_pd(p, r));
            }
            live = true;
            lk = f.k;
        } else {
            for (int g = 0; g < G; ++g) {
                const __m256d a0 = _mm256_loadu_pd(c0 + 4 * g);
                const __m256d a1 = _mm256_loadu_pd(c1 + 4 * g);
                const __m256d p = _mm256_add_pd(_mm256_mul_pd(x, a0), _mm256_mul_pd(y, a1));
                _mm256_storeu_pd(c0 + 4 * g, _mm256_sub_pd(a0, p));
                _mm256_storeu_pd(c1 + 4 * g, _mm256_sub_pd(a1, _mm256_mul_pd(p, q)));
            }
        }
    }
    if (live) {
        for (int g = 0; g < G; ++g) {
            _mm256_storeu_pd(a.col(lk + 1) + o + 4 * g, e1[g]);
            _mm256_storeu_pd(a.col(lk + 2) + o + 4 * g, e2[g]);
        }
    }
}

// Column operations of R[0..nr) on rows r0..r1 (limited to rows <= k of
// each reflector when kLimitByK), strip by strip.
template <bool kLimitByK>
void col_ops(Mat a, long r0, long r1, const Refl* R, int nr) {
    if (nr == 0) return;
    if (g_avx) {
        // Rows that every reflector of the batch covers, in blocks of 16.
        const long full = (kLimitByK && R[0].k < r1) ? R[0].k : r1;
        for (; r0 + 15 <= full; r0 += 16) col_ops_roll_avx<4>(a, r0, R, nr);
    }
    for (long s0 = r0; s0 <= r1; s0 += kStrip) {
        const long s1 = (s0 + kStrip - 1 < r1) ? s0 + kStrip - 1 : r1;
        if (g_avx)
            col_ops_strip_avx<kLimitByK>(a, s0, s1, R, nr);
        else
            col_ops_strip_sse2<kLimitByK>(a, s0, s1, R, nr);
    }
}

}  // namespace

void F02APZ(double* A, int IA, int m, int l, int en, int COLMAX, int ROWMIN, double p, double q,
            double r, double* V, int IV, int LO, int HI) {
    Mat a(A, IA);
    Mat v(V, IV);
    const int na = en - 1;
    Refl R[kChunk];
    int nr = 0;
    long ready = 0;  // columns up to here have had every row operation so far
    double x = 0, y = 0, zz = 0, s = 0;
    for (int k = m; k <= na; ++k) {
        if (nr == 0) ready = (k + 2 < COLMAX) ? k + 2 : COLMAX;
        const bool notlast = (k != na);
        if (k != m) {
            p = a(k, k - 1);
            q = a(k + 1, k - 1);
            r = notlast ? a(k + 2, k - 1) : 0.0;
            x = std::fabs(p) + std::fabs(q) + std::fabs(r);
            if (x == 0.0) continue;
            p = p / x;
            q = q / x;
            r = r / x;
        }
        s = std::sqrt(p * p + q * q + r * r);
        if (p < 0.0) s = -s;
        if (k != m) {
            a(k, k - 1) = -s * x;
        } else if (l != m) {
            a(k, k - 1) = -a(k, k - 1);
        }
        p = p + s;
        x = p / s;
        y = q / s;
        zz = r / s;
        q = q / p;
        r = r / p;
        const Refl f{k, x, y, zz, q, r, notlast};

        // Columns touched by this step's column operation must be up to date.
        const long need = notlast ? k + 2 : k + 1;
        if (ready < need) {
            long nready = ready + kCatchUp;
            if (nready < need) nready = need;
            if (nready > COLMAX) nready = COLMAX;
            row_ops(a, ready + 1, nready, R, nr);
            ready = nready;
        }
        // Row operation on the columns next to the bulge.
        row_ops(a, k, ready, &f, 1);
        // Column operation on rows k+1..min(en, k+3), read by the next steps.
        const long ie = (en < k + 3) ? en : k + 3;
        col_op_scalar(a.col(k), a.col(k + 1), notlast ? a.col(k + 2) : a.col(k + 1), f, k + 1, ie);
        R[nr++] = f;

        if (nr == kChunk || k == na) {
            // The postponed work of the batch.
            row_ops(a, ready + 1, COLMAX, R, nr);
            col_ops<true>(a, ROWMIN, k, R, nr);
            if (V != nullptr) col_ops<false>(v, LO, HI, R, nr);
            nr = 0;
        }
    }
    // A batch cut short by skipped steps at the end.
    if (nr > 0) {
        row_ops(a, ready + 1, COLMAX, R, nr);
        col_ops<true>(a, ROWMIN, na, R, nr);
        if (V != nullptr) col_ops<false>(v, LO, HI, R, nr);
    }
}

}  // namespace orven
