// The double-shift QR sweep, organised for the cache and the vector units.
//
// The plain sweep applies, at each step k, a reflector from the left to
// rows k..k+2 (one element in each of many columns, a strided access) and
// from the right to columns k..k+2.  Here the work of a step is split:
//  - what later steps read at once (rows k+1..k+3 of the three columns,
//    and the row operation on the few columns next to the bulge) is done at
//    once;
//  - the row operation on columns further right is postponed and applied
//    column by column to a batch of reflectors, the columns in the lanes of
//    vectors;
//  - the column operation on rows 1..k, which no later step of the sweep
//    reads or writes before it, is postponed and applied to blocks of rows
//    for a batch of reflectors, four rows to a vector;
//  - for F02AQF, the updates of V and of the columns right of the active
//    block, which the iteration never reads, are postponed over several
//    sweeps (F02APY), so that V is streamed through the cache once per
//    batch instead of once per sweep.
// Each element still receives the same rounded operations in the same
// order: only independent work is reordered.  The vector paths use AVX
// (four doubles, no fused multiply-add) from the AVX2 level of isa() up;
// SSE2 and scalar loops on the baseline.
#include "f02apz.hpp"

#include <immintrin.h>

#include <cmath>

#include "isa.hpp"
#include "orven/matrix.hpp"

namespace orven {

namespace {

using Op = QRUpdate;

constexpr int kChunk = 64;     // reflectors per batch inside a sweep
constexpr int kCatchUp = 8;    // columns brought up to date at a time inside a batch
constexpr long kStrip = 32;    // rows per strip of the non-rolling column operations
constexpr long kAhead = 64;    // rows ahead prefetched by the column operations
constexpr int kGroups = 4;     // 4-wide vectors in flight

// ------------------------------------------------------------ row operations

// Row operation of f on one column c (0-based rows).
inline void row_op(double* c, const Op& f) {
    double* e = c + (f.k - 1);
    if (f.kind == 3) {
        const double p = e[0] + f.q * e[1] + f.r * e[2];
        e[0] -= p * f.x;
        e[1] -= p * f.y;
        e[2] -= p * f.zz;
    } else if (f.kind == 2) {
        const double p = e[0] + f.q * e[1];
        e[0] -= p * f.x;
        e[1] -= p * f.y;
    } else {
        const double zz = e[0];
        e[0] = f.q * zz + f.x * e[1];
        e[1] = f.q * e[1] - f.x * zz;
    }
}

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

// Row operations of R[0..nr) on the 4*G columns c, the columns in the lanes
// of G vectors.  Along a run of three-row reflectors on consecutive rows
// the two rows shared with the next reflector stay in registers.
template <int G>
__attribute__((target("avx"))) void row_ops_avx(double* const* c, const Op* R, int nr) {
    bool live = false;  // rows k+1, k+2 of the previous reflector are in e1, e2
    long lk = 0;        // 0-based index of the row held in e1
    __m256d e1[G], e2[G];
    _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) e1[g] = e2[g] = _mm256_setzero_pd();
    for (int b = 0; b < nr; ++b) {
        const Op& f = R[b];
        const long o = f.k - 1;
        if (live && !(f.kind == 3 && o == lk)) {
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                scatter4(c + 4 * g, lk, e1[g]);
                scatter4(c + 4 * g, lk + 1, e2[g]);
            }
            live = false;
        }
        const __m256d x = _mm256_set1_pd(f.x), q = _mm256_set1_pd(f.q);
        if (f.kind == 3) {
            const __m256d y = _mm256_set1_pd(f.y), zz = _mm256_set1_pd(f.zz), r = _mm256_set1_pd(f.r);
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const __m256d a0 = live ? e1[g] : gather4(c + 4 * g, o);
                const __m256d a1 = live ? e2[g] : gather4(c + 4 * g, o + 1);
                const __m256d a2 = gather4(c + 4 * g, o + 2);
                const __m256d p = _mm256_add_pd(_mm256_add_pd(a0, _mm256_mul_pd(q, a1)), _mm256_mul_pd(r, a2));
                scatter4(c + 4 * g, o, _mm256_sub_pd(a0, _mm256_mul_pd(p, x)));
                e1[g] = _mm256_sub_pd(a1, _mm256_mul_pd(p, y));
                e2[g] = _mm256_sub_pd(a2, _mm256_mul_pd(p, zz));
            }
            live = true;
            lk = o + 1;
        } else if (f.kind == 2) {
            const __m256d y = _mm256_set1_pd(f.y);
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const __m256d a0 = gather4(c + 4 * g, o);
                const __m256d a1 = gather4(c + 4 * g, o + 1);
                const __m256d p = _mm256_add_pd(a0, _mm256_mul_pd(q, a1));
                scatter4(c + 4 * g, o, _mm256_sub_pd(a0, _mm256_mul_pd(p, x)));
                scatter4(c + 4 * g, o + 1, _mm256_sub_pd(a1, _mm256_mul_pd(p, y)));
            }
        } else {
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const __m256d a0 = gather4(c + 4 * g, o);
                const __m256d a1 = gather4(c + 4 * g, o + 1);
                scatter4(c + 4 * g, o, _mm256_add_pd(_mm256_mul_pd(q, a0), _mm256_mul_pd(x, a1)));
                scatter4(c + 4 * g, o + 1, _mm256_sub_pd(_mm256_mul_pd(q, a1), _mm256_mul_pd(x, a0)));
            }
        }
    }
    if (live) {
        _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
            scatter4(c + 4 * g, lk, e1[g]);
            scatter4(c + 4 * g, lk + 1, e2[g]);
        }
    }
}

// Row operations of R[0..nr), all of them, on columns j0..j1 of a.
void row_ops(Mat a, long j0, long j1, const Op* R, int nr) {
    if (nr == 0) return;
    long j = j0;
    if (isa() >= Isa::Avx2) {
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
    for (; j <= j1; ++j) {
        double* c = a.col(j);
        for (int b = 0; b < nr; ++b) row_op(c, R[b]);
    }
}

// ------------------------------------------------------------ column operations

// Column operation of f on rows i0..i1 of a (scalar).
inline void col_op(Mat a, const Op& f, long i0, long i1) {
    double* c0 = a.col(f.k);
    double* c1 = a.col(f.k + 1);
    if (f.kind == 3) {
        double* c2 = a.col(f.k + 2);
        for (long i = i0 - 1; i < i1; ++i) {
            const double p = f.x * c0[i] + f.y * c1[i] + f.zz * c2[i];
            c0[i] -= p;
            c1[i] -= p * f.q;
            c2[i] -= p * f.r;
        }
    } else if (f.kind == 2) {
        for (long i = i0 - 1; i < i1; ++i) {
            const double p = f.x * c0[i] + f.y * c1[i];
            c0[i] -= p;
            c1[i] -= p * f.q;
        }
    } else {
        for (long i = i0 - 1; i < i1; ++i) {
            const double zz = c0[i];
            c0[i] = f.q * zz + f.x * c1[i];
            c1[i] = f.q * c1[i] - f.x * zz;
        }
    }
}

typedef double v2d __attribute__((vector_size(16)));

// Column operation of f on rows i0..i1, two rows per vector operation
// (SSE2, the baseline).
void col_op_sse2(Mat a, const Op& f, long i0, long i1) {
    double* c0 = a.col(f.k);
    double* c1 = a.col(f.k + 1);
    double* c2 = f.kind == 3 ? a.col(f.k + 2) : c1;
    const v2d x = {f.x, f.x}, y = {f.y, f.y}, zz = {f.zz, f.zz}, q = {f.q, f.q}, r = {f.r, f.r};
    long i = i0 - 1;
    for (; i + 2 <= i1; i += 2) {
        v2d a0, a1, a2;
        __builtin_memcpy(&a0, c0 + i, 16);
        __builtin_memcpy(&a1, c1 + i, 16);
        if (f.kind == 3) {
            __builtin_memcpy(&a2, c2 + i, 16);
            const v2d p = x * a0 + y * a1 + zz * a2;
            a0 -= p;
            a1 -= p * q;
            a2 -= p * r;
            __builtin_memcpy(c2 + i, &a2, 16);
        } else if (f.kind == 2) {
            const v2d p = x * a0 + y * a1;
            a0 -= p;
            a1 -= p * q;
        } else {
            const v2d t = a0;
            a0 = q * t + x * a1;
            a1 = q * a1 - x * t;
        }
        __builtin_memcpy(c0 + i, &a0, 16);
        __builtin_memcpy(c1 + i, &a1, 16);
    }
    if (i < i1) col_op(a, f, i + 1, i1);
}

// Column operations of R[0..nr) on the 4*G rows i0..i0+4G-1 of a, all of
// which every operation covers, four rows to a vector.  Along a run of
// three-column reflectors on consecutive columns the two columns shared
// with the next reflector stay in registers: each loads one column and
// stores one.
template <int G>
__attribute__((target("avx"))) void col_ops_roll_avx(Mat a, long i0, const Op* R, int nr) {
    const long o = i0 - 1;
    bool live = false;  // columns k+1, k+2 of the previous reflector are in e1, e2
    long lk = 0;        // the column held in e1
    __m256d e1[G], e2[G];
    _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) e1[g] = e2[g] = _mm256_setzero_pd();
    for (int b = 0; b < nr; ++b) {
        const Op& f = R[b];
        if (live && !(f.kind == 3 && f.k == lk)) {
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                _mm256_storeu_pd(a.col(lk) + o + 4 * g, e1[g]);
                _mm256_storeu_pd(a.col(lk + 1) + o + 4 * g, e2[g]);
            }
            live = false;
        }
        const __m256d x = _mm256_set1_pd(f.x), q = _mm256_set1_pd(f.q);
        double* c0 = a.col(f.k) + o;
        double* c1 = a.col(f.k + 1) + o;
        if (f.kind == 3) {
            const __m256d y = _mm256_set1_pd(f.y), zz = _mm256_set1_pd(f.zz), r = _mm256_set1_pd(f.r);
            double* c2 = a.col(f.k + 2) + o;
            // The next blocks of rows of the columns loaded here: the block
            // order defeats the hardware's stream detection.
            _mm_prefetch(reinterpret_cast<const char*>(c2 + kAhead), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(c2 + kAhead + 8), _MM_HINT_T0);
            if (!live) {
                _mm_prefetch(reinterpret_cast<const char*>(c0 + kAhead), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(c0 + kAhead + 8), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(c1 + kAhead), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(c1 + kAhead + 8), _MM_HINT_T0);
            }
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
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
            lk = f.k + 1;
        } else {
            _mm_prefetch(reinterpret_cast<const char*>(c0 + kAhead), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(c1 + kAhead), _MM_HINT_T0);
            const __m256d y = _mm256_set1_pd(f.y);
            _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
                const __m256d a0 = _mm256_loadu_pd(c0 + 4 * g);
                const __m256d a1 = _mm256_loadu_pd(c1 + 4 * g);
                if (f.kind == 2) {
                    const __m256d p = _mm256_add_pd(_mm256_mul_pd(x, a0), _mm256_mul_pd(y, a1));
                    _mm256_storeu_pd(c0 + 4 * g, _mm256_sub_pd(a0, p));
                    _mm256_storeu_pd(c1 + 4 * g, _mm256_sub_pd(a1, _mm256_mul_pd(p, q)));
                } else {
                    _mm256_storeu_pd(c0 + 4 * g, _mm256_add_pd(_mm256_mul_pd(q, a0), _mm256_mul_pd(x, a1)));
                    _mm256_storeu_pd(c1 + 4 * g, _mm256_sub_pd(_mm256_mul_pd(q, a1), _mm256_mul_pd(x, a0)));
                }
            }
        }
    }
    if (live) {
        _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g) {
            _mm256_storeu_pd(a.col(lk) + o + 4 * g, e1[g]);
            _mm256_storeu_pd(a.col(lk + 1) + o + 4 * g, e2[g]);
        }
    }
}

// Column operations of R[0..nr) on rows r0..r1 of a; with kLimitByK each
// reflector only reaches rows up to its own k.
template <bool kLimitByK>
void col_ops(Mat a, long r0, long r1, const Op* R, int nr) {
    if (nr == 0 || r0 > r1) return;
    if (isa() >= Isa::Avx2) {
        // Rows that every operation of the batch covers, in blocks of 16.
        const long full = (kLimitByK && R[0].k < r1) ? R[0].k : r1;
        for (; r0 + 4 * kGroups - 1 <= full; r0 += 4 * kGroups) col_ops_roll_avx<kGroups>(a, r0, R, nr);
    }
    for (long s0 = r0; s0 <= r1; s0 += kStrip) {
        const long s1 = (s0 + kStrip - 1 < r1) ? s0 + kStrip - 1 : r1;
        for (int b = 0; b < nr; ++b) {
            const long e = (kLimitByK && R[b].k < s1) ? R[b].k : s1;
            if (e >= s0) col_op_sse2(a, R[b], s0, e);
        }
    }
}

}  // namespace

// ------------------------------------------------------------ postponed updates

void F02APY(QRPending& P) {
    const int n = P.n;
    P.n = 0;
    if (n == 0) return;
    const Op* R = P.op;
    // V: the column operations, rows LO..HI.
    if (P.V != nullptr) col_ops<false>(Mat(P.V, P.IV), P.LO, P.HI, R, n);
    // A: the row operations on columns CS..N of each update.  CS never
    // increases along the list (the active block only shrinks), so the
    // updates reaching column j are a tail of the list.
    Mat a(P.A, P.IA);
    auto first = [&](long j) {  // first update whose columns include j
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (R[mid].cs <= j) hi = mid;
            else lo = mid + 1;
        }
        return lo;
    };
    const long N = P.N;
    long j = R[n - 1].cs;
    while (j <= N) {
        // A group of columns sharing the same tail, or a single column.
        const int b = first(j);
        long w = 4 * kGroups;
        if (j + w - 1 > N) w = N - j + 1;
        long jend = j + w - 1;
        const int bend = first(jend);
        if (bend != b) {
            // Columns j..jend start at different updates: take only the
            // columns that share the tail of column j.
            long lo = j, hi = jend;
            while (lo < hi) {
                const long mid = (lo + hi + 1) / 2;
                if (first(mid) == b) lo = mid;
                else hi = mid - 1;
            }
            jend = lo;
        }
        row_ops(a, j, jend, R + b, n - b);
        j = jend + 1;
    }
}

void F02APZ(double* A, int IA, int m, int l, int en, int ROWMIN, double p, double q, double r,
            QRPending* P) {
    Mat a(A, IA);
    const int na = en - 1;
    Op R[kChunk];
    int nr = 0;
    long ready = 0;  // columns up to here have had every row operation so far
    double x = 0, y = 0, zz = 0, s = 0;
    for (int k = m; k <= na; ++k) {
        if (nr == 0) ready = (k + 2 < en) ? k + 2 : en;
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
        const Op f{k, x, y, zz, q, r, notlast ? 3 : 2, en + 1L};

        // The columns of this step's column operation must be up to date.
        const long need = notlast ? k + 2 : k + 1;
        if (ready < need) {
            long nready = ready + kCatchUp;
            if (nready < need) nready = need;
            if (nready > en) nready = en;
            row_ops(a, ready + 1, nready, R, nr);
            ready = nready;
        }
        // Row operation on the columns next to the bulge.
        for (long j = k; j <= ready; ++j) row_op(a.col(j), f);
        // Column operation on rows k+1..min(en, k+3), read by the next steps.
        col_op(a, f, k + 1, (en < k + 3) ? en : k + 3);
        R[nr++] = f;
        if (P != nullptr) {
            if (P->n == QRPending::kMax) F02APY(*P);
            P->op[P->n++] = f;
        }

        if (nr == kChunk || k == na) {
            // The postponed work of the batch.
            row_ops(a, ready + 1, en, R, nr);
            col_ops<true>(a, ROWMIN, k, R, nr);
            nr = 0;
        }
    }
    // A batch cut short by skipped steps at the end.
    if (nr > 0) {
        row_ops(a, ready + 1, en, R, nr);
        col_ops<true>(a, ROWMIN, na, R, nr);
    }
}


int F02APX(double* A, int IA, int l, int en, double x, double y, double w, double EPS, double& p,
           double& q, double& r) {
    Mat a(A, IA);
    int m;
    for (m = en - 2; m >= l; --m) {
        const double zz = a(m, m);
        r = x - zz;
        double s = y - zz;
        p = (r * s - w) / a(m + 1, m) + a(m, m + 1);
        q = a(m + 1, m + 1) - zz - r - s;
        r = a(m + 2, m + 1);
        s = std::fabs(p) + std::fabs(q) + std::fabs(r);
        p = p / s;
        q = q / s;
        r = r / s;
        if (m == l) break;
        if (std::fabs(a(m, m - 1)) * (std::fabs(q) + std::fabs(r)) <=
            EPS * std::fabs(p) * (std::fabs(a(m - 1, m - 1)) + std::fabs(zz) + std::fabs(a(m + 1, m + 1))))
            break;
    }
    for (long i = m + 2; i <= en; ++i) a(i, i - 2) = 0.0;
    for (long i = m + 3; i <= en; ++i) a(i, i - 3) = 0.0;
    return m;
}

}  // namespace orven
