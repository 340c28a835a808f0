// Householder reflectors applied to groups of columns held row by row.
//
// The plain loops apply one reflector H_k = I - u*u' to all the columns it
// acts on with two kernel calls: the dot products w(j) = A(k..M, j)'*u
// (F06PAF "T", from +0.0 in increasing row order, then 0 + 1*w) and the
// rank-one update A(i, j) := A(i, j) + u(i)*(-w(j)) for the columns with
// w(j) /= 0 (F06PMF).  Each pass reads and writes the whole trailing matrix,
// which is far bigger than any cache, once per reflector.
//
// Here a group of W columns (W = 8, 16 or 32) is copied into a buffer in
// which row i of the group is W consecutive doubles.  All the reflectors the
// group receives are applied to it while it stays in the cache, each in one
// pass over its rows that also accumulates the dot products of the next
// reflector from the rows just updated.  Lane v of a vector holds column v
// of the group: every sum is a sum of one column, taken in increasing row
// order, and every element receives exactly the multiplications and
// additions of the kernel pair, in the same order.  The columns of a group
// never meet those of another; only the order of visits changes.
//
// The scaled reflectors of F01QAF (H = I - u*u'/zeta) follow the same plan
// with their own two operations: w = zeta*y(k) + sum u(i)*y(i) (F01QAX) and
// y(k) := y(k) - w, y(i) := y(i) - (w/zeta)*u(i) (F01QAW).
//
// The vector code uses separate multiplications and additions (never fused
// ones), AVX2 or AVX-512 as the processor allows; without AVX2 the callers
// run their plain loops.
#include "panels.hpp"

#include <algorithm>
#include <cstring>

#include "isa.hpp"
#include "scratch.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"

namespace orven::orth {

namespace {

// ---------------------------------------------------------------- buffers

// The group (row-major, W doubles per row) and two reflector vectors, in
// the family's scratch area.
constexpr long kBufDoubles = 1L << 19;
constexpr long kMaxRows = 1L << 16;
static_assert(kBufDoubles + 3 * (kMaxRows + 1) <= kScratchDoubles);
double* const g_group = scratch(kScratchDoubles);
double* const g_u[2] = {g_group + kBufDoubles, g_group + kBufDoubles + kMaxRows + 1};
double* const g_zeta = g_group + kBufDoubles + 2 * (kMaxRows + 1);  // zeta_k, read once

// Lane count for M rows and NCOL columns: no wider than the columns need,
// and the widest group that stays within about 640 KB (a second-level
// cache), else the narrowest; 0 (the plain loop) when even that does not
// fit the buffer, or for fewer than MINCOL columns, where the lanes left
// empty would cost more than the plain loop.
int lanes_for(long M, long NCOL, long MINCOL) {
    if (M > kMaxRows || NCOL < MINCOL) return 0;
    const int need = NCOL <= 8 ? 8 : (NCOL <= 16 ? 16 : 32);
    if (need >= 32 && M * 32 * 8 <= 640 * 1024) return 32;
    if (need >= 16 && M * 16 * 8 <= 640 * 1024) return 16;
    return M * 8 <= kBufDoubles ? 8 : 0;
}

// ---------------------------------------------------------------- row passes

typedef double v4d __attribute__((vector_size(32)));
typedef long long v4i __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));
typedef long long v8i __attribute__((vector_size(64)));

template <class V>
struct MaskOf;
template <>
struct MaskOf<v4d> {
    using type = v4i;
};
template <>
struct MaskOf<v8d> {
    using type = v8i;
};

// What one pass does to each row r of the group (the rows being p,
// p + W, ...): UPD the update of the current reflector with the per-lane
// factors t where the mask is set, DOT the accumulation of the next
// reflector's dot products into acc.  uu and ud are the two reflectors'
// elements for the same rows.
struct PassArgs {
    double* p;
    long W;
    long n;
    const double* uu;
    const double* t;
    const long long* mask;
    const double* ud;
    double* acc;
};

template <class V, int NV, bool SCALED, bool UPD, bool DOT>
__attribute__((always_inline)) inline void rows_impl(const PassArgs& a) {
    using MV = typename MaskOf<V>::type;
    constexpr int L = sizeof(V) / sizeof(double);
    V t[NV], acc[NV];
    MV m[NV];
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) {
        if constexpr (UPD) {
            std::memcpy(&t[v], a.t + v * L, sizeof(V));
            std::memcpy(&m[v], a.mask + v * L, sizeof(V));
        }
        if constexpr (DOT) std::memcpy(&acc[v], a.acc + v * L, sizeof(V));
    }
    double* row = a.p;
    const long W = a.W, n = a.n;
    const double* const uu = a.uu;
    const double* const ud = a.ud;
    for (long r = 0; r < n; ++r, row += W) {
        V x[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) std::memcpy(&x[v], row + v * L, sizeof(V));
        if constexpr (UPD) {
            const double u = uu[r];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                // F06PMF: a + x(i)*(alpha*y(j)); F01QAW: y - a*x.
                const V nx = SCALED ? x[v] - t[v] * u : x[v] + u * t[v];
                x[v] = m[v] ? nx : x[v];
                std::memcpy(row + v * L, &x[v], sizeof(V));
            }
        }
        if constexpr (DOT) {
            const double u = ud[r];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) acc[v] = acc[v] + x[v] * u;
        }
    }
    if constexpr (DOT) {
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) std::memcpy(a.acc + v * L, &acc[v], sizeof(V));
    }
}

using RowsFn = void (*)(const PassArgs&);

// The passes of one instruction set: [scaled][upd][dot] for W = 8, 16, 32.
struct PassTable {
    RowsFn fn[3][2][2][2];
};

#define ORVEN_ROWS_FNS(TARGET, NAME, V, L)                                                  \
    template <int NV, bool S, bool U, bool D>                                             \
    __attribute__((target(TARGET))) void NAME(const PassArgs& a) {                       \
        rows_impl<V, NV, S, U, D>(a);                                                     \
    }                                                                                     \
    template <int NV>                                                                     \
    void fill_##NAME(RowsFn (&f)[2][2][2]) {                                              \
        f[0][1][0] = NAME<NV, false, true, false>;                                        \
        f[0][0][1] = NAME<NV, false, false, true>;                                        \
        f[0][1][1] = NAME<NV, false, true, true>;                                         \
        f[1][1][0] = NAME<NV, true, true, false>;                                         \
        f[1][0][1] = NAME<NV, true, false, true>;                                         \
        f[1][1][1] = NAME<NV, true, true, true>;                                          \
        f[0][0][0] = f[1][0][0] = nullptr;                                                \
    }

ORVEN_ROWS_FNS("avx2", rows_avx2, v4d, 4)
ORVEN_ROWS_FNS("avx512f", rows_avx512, v8d, 8)
#undef ORVEN_ROWS_FNS

const PassTable& table_avx2() {
    static const PassTable t = [] {
        PassTable p{};
        fill_rows_avx2<2>(p.fn[0]);
        fill_rows_avx2<4>(p.fn[1]);
        fill_rows_avx2<8>(p.fn[2]);
        return p;
    }();
    return t;
}

const PassTable& table_avx512() {
    static const PassTable t = [] {
        PassTable p{};
        fill_rows_avx512<1>(p.fn[0]);
        fill_rows_avx512<2>(p.fn[1]);
        fill_rows_avx512<4>(p.fn[2]);
        return p;
    }();
    return t;
}

// ---------------------------------------------------------------- a group

// A group of w <= W columns held in g_group, rows 1..M: row i at
// p + (i - 1)*W, lane v for column c0 + v.  A reflector comes as a vector
// u with u[i-1] its element in row i (i >= k): u[k-1] = zeta_k.
class Group {
public:
    Group(int W, long M, bool scaled)
        : W_(W), M_(M), scaled_(scaled), p_(g_group),
          fns_((isa() == Isa::Avx512 ? table_avx512() : table_avx2()).fn[W == 8 ? 0 : (W == 16 ? 1 : 2)]) {
        std::fill(acc_, acc_ + W, 0.0);
    }

    double* row(long i) const { return p_ + (i - 1) * W_; }
    double& at(long i, int v) const { return p_[(i - 1) * W_ + v]; }

    // Columns c0.. (w of them, rows 1..M) of X in and out; unused lanes 0.
    void load(const double* X, long ldx, int w) {
        w_ = w;
        for (long i = 1; i <= M_; ++i) {
            double* r = row(i);
            for (int v = 0; v < w; ++v) r[v] = X[(i - 1) + v * ldx];
            for (int v = w; v < W_; ++v) r[v] = 0.0;
        }
    }
    void store(double* X, long ldx) const {
        for (long i = 1; i <= M_; ++i) {
            const double* r = row(i);
            for (int v = 0; v < w_; ++v) X[(i - 1) + v * ldx] = r[v];
        }
    }

    // The dot products of reflector k (rows k..M) into acc_, alone.
    void dot(long k, const double* u) {
        if (scaled_) {
            init_scaled_dot(k, u[k - 1]);
            run(false, true, k + 1, M_, nullptr, u);
        } else {
            std::fill(acc_, acc_ + W_, 0.0);
            run(false, true, k, M_, nullptr, u);
        }
    }

    // Turns the dot products of reflector k into the factors of its update
    // of the lanes from FIRST on: Householder: y = 0 + 1*w, t = -1*y, a lane
    // with y = 0 left alone; scaled: w for row k and w/zeta below, every
    // lane from FIRST on.
    void factors(int first, double zeta) {
        for (int v = 0; v < W_; ++v) {
            bool live = v >= first && v < w_;
            if (scaled_) {
                w_row_[v] = acc_[v];
                t_[v] = acc_[v] / zeta;
            } else {
                const double y = 0.0 + 1.0 * acc_[v];
                live = live && y != 0.0;
                t_[v] = -1.0 * y;
            }
            mask_[v] = live ? -1 : 0;
        }
    }

    // The update of reflector k (rows k..M) with the factors set, and, when
    // KN > 0, the dot products of reflector KN (rows KN..M) in the same pass
    // (KN > k for the scaled reflectors).
    void update(long k, const double* u, long kn, const double* un) {
        if (kn <= 0) {
            first_row_update(k);
            run(true, false, scaled_ ? k + 1 : k, M_, u, nullptr);
            return;
        }
        if (kn < k) {  // Householder only: rows kn..k-1 are not updated
            std::fill(acc_, acc_ + W_, 0.0);
            run(false, true, kn, k - 1, nullptr, un);
            run(true, true, k, M_, u, un);
            return;
        }
        first_row_update(k);
        if (scaled_) {
            run(true, false, k + 1, kn, u, nullptr);
            init_scaled_dot(kn, un[kn - 1]);
            run(true, true, kn + 1, M_, u, un);
        } else {
            run(true, false, k, kn - 1, u, nullptr);
            std::fill(acc_, acc_ + W_, 0.0);
            run(true, true, kn, M_, u, un);
        }
    }

private:
    // Row k of a scaled reflector: y(k) := y(k) - w.
    void first_row_update(long k) {
        if (!scaled_) return;
        double* r = row(k);
        for (int v = 0; v < W_; ++v)
            if (mask_[v]) r[v] = r[v] - w_row_[v];
    }
    // w = zeta*y(k), the first term of a scaled dot product.
    void init_scaled_dot(long k, double zeta) {
        const double* r = row(k);
        for (int v = 0; v < W_; ++v) acc_[v] = zeta * r[v];
    }
    void run(bool upd, bool dot, long lo, long hi, const double* u, const double* ud) {
        if (hi < lo) return;
        PassArgs a{row(lo), W_, hi - lo + 1, upd ? u + (lo - 1) : nullptr, t_, mask_,
                   dot ? ud + (lo - 1) : nullptr, acc_};
        fns_[scaled_][upd][dot](a);
    }

    int W_;
    long M_;
    bool scaled_;
    double* p_;
    const RowsFn (&fns_)[2][2][2];
    int w_ = 0;
    alignas(64) double acc_[32];
    alignas(64) double t_[32];
    alignas(64) double w_row_[32];
    alignas(64) long long mask_[32];
};

// The reflectors a group receives, as vectors u with u[i-1] the element of
// row i.  Reflector k stored in column k of A (rows k+1..M) is that column
// itself, with zeta_k lent to its diagonal until it is given back (the
// plain loops lend it the same way); one held in lane v of the group (from
// column FIRST on) is copied out.  Two may be out at once, in two slots.
class Reflectors {
public:
    Reflectors(double* A, long lda, long M, const Group& g, int first)
        : a_(A), lda_(lda), M_(M), g_(g), first_(first) {}
    ~Reflectors() {
        give_back(0);
        give_back(1);
    }
    const double* take(int slot, int k, double zeta) {
        give_back(slot);
        if (first_ > 0 && k >= first_) {
            double* buf = g_u[slot];
            buf[k - 1] = zeta;
            for (long i = k + 1; i <= M_; ++i) buf[i - 1] = g_.at(i, k - first_);
            return buf;
        }
        double* col = a_ + (k - 1) * lda_;
        diag_[slot] = col + (k - 1);
        kept_[slot] = *diag_[slot];
        *diag_[slot] = zeta;
        return col;
    }
    void give_back(int slot) {
        if (diag_[slot]) *diag_[slot] = kept_[slot];
        diag_[slot] = nullptr;
    }

private:
    double* a_;
    long lda_, M_;
    const Group& g_;
    int first_;
    double* diag_[2] = {nullptr, nullptr};
    double kept_[2] = {0.0, 0.0};
};

// Applies the reflectors START, NEXT(START), ... (0 ends the list) to the
// group, each update fused with the next one's dot products.  ZETA(k) is
// zeta_k, FIRST(k) the first lane reflector k may update, and FORM(k, next)
// runs before the update of k (for the caller's own columns).
template <class Next, class Zeta, class First, class Form>
void apply_sequence(Group& g, Reflectors& refl, int start, Next next, Zeta zeta, First first, Form form) {
    int slot = 0;
    int cur = start;
    if (!cur) return;
    const double* u = refl.take(slot, cur, zeta(cur));
    g.dot(cur, u);
    while (cur) {
        const int nxt = next(cur);
        g.factors(first(cur), zeta(cur));
        const double* un = nxt ? refl.take(1 - slot, nxt, zeta(nxt)) : nullptr;
        form(cur, nxt);
        g.update(cur, u, nxt, un);
        refl.give_back(slot);
        slot = 1 - slot;
        u = un;
        cur = nxt;
    }
}

// The in-group reflector of lane v (generated, not yet stored in A).
const double* lane_reflector(double* buf, long k, long M, double zeta, const Group& g, int v) {
    buf[k - 1] = zeta;
    for (long i = k + 1; i <= M; ++i) buf[i - 1] = g.at(i, v);
    return buf;
}

// The lane count of a fast path, 0 where the plain loop is the better one.
int lanes(long M, long NCOL, long MINCOL) { return isa() >= Isa::Avx2 ? lanes_for(M, NCOL, MINCOL) : 0; }

}  // namespace

// F01QCF: groups from the left; each receives the earlier reflectors in
// order, then generates its own and applies each to its later lanes.
bool qr_panels(int M, int N, double* A, int LDA, double* ZETA) {
    const int W = lanes(M, N, 16);
    if (W == 0) return false;
    const int kend = std::min(M - 1, N);
    Group g(W, M, false);
    for (int c0 = 1; c0 <= N; c0 += W) {
        const int w = std::min(W, N - c0 + 1);
        g.load(A + static_cast<long>(c0 - 1) * LDA, LDA, w);
        // Reflectors 1..min(c0-1, kend) with zeta > 0, in order.
        const int last = std::min(c0 - 1, kend);
        auto next = [&](int k) {
            for (int j = k + 1; j <= last; ++j)
                if (ZETA[j - 1] > 0.0) return j;
            return 0;
        };
        Reflectors refl(A, LDA, M, g, 0);
        apply_sequence(
            g, refl, next(0), next, [&](int k) { return ZETA[k - 1]; }, [](int) { return 0; },
            [](int, int) {});
        // The group's own columns.
        for (int v = 0; v < w; ++v) {
            const int c = c0 + v;
            if (c > kend) break;
            F06FRF(M - c, g.at(c, v), &g.at(c + 1, v), W, 0.0, ZETA[c - 1]);
            if (ZETA[c - 1] > 0.0 && v + 1 < w) {
                const double* u = lane_reflector(g_u[0], c, M, ZETA[c - 1], g, v);
                g.dot(c, u);
                g.factors(v + 1, 0.0);
                g.update(c, u, 0, nullptr);
            }
        }
        g.store(A + static_cast<long>(c0 - 1) * LDA, LDA);
    }
    return true;
}

// F01QDF: each group of columns of B receives the reflectors in turn.
bool apply_q_panels(bool forward, bool sep, int M, int N, double* A, int LDA, const double* ZETA,
                    int NCOLB, double* B, int LDB) {
    const int W = lanes(M, NCOLB, 4);
    if (W == 0) return false;
    Group g(W, M, false);
    // zeta_k of every reflector, read before any is lent to the diagonal.
    auto zeta = [&](int k) { return sep ? ZETA[k - 1] : A[(k - 1) + static_cast<long>(k - 1) * LDA]; };
    double* const zk = g_zeta;
    for (int k = 1; k <= N; ++k) zk[k - 1] = zeta(k);
    auto next = [&](int k) {  // the next reflector in the order with zeta > 0, or 0
        for (k += forward ? 1 : -1; k >= 1 && k <= N; k += forward ? 1 : -1)
            if (zk[k - 1] > 0.0) return k;
        return 0;
    };
    for (int c0 = 1; c0 <= NCOLB; c0 += W) {
        const int w = std::min(W, NCOLB - c0 + 1);
        g.load(B + static_cast<long>(c0 - 1) * LDB, LDB, w);
        Reflectors refl(A, LDA, M, g, 0);
        apply_sequence(
            g, refl, next(forward ? 0 : N + 1), next, [&](int k) { return zk[k - 1]; }, [](int) { return 0; },
            [](int, int) {});
        g.store(B + static_cast<long>(c0 - 1) * LDB, LDB);
    }
    return true;
}

// F01QEF: groups from the right, so that the reflectors a group needs (its
// own and those to its left) are still in A.  Within a group the columns of
// zeta <= 0 are set to identity columns at once (no reflector touches them
// before their step); each other column is formed at its step, after its
// reflector has updated the columns to its right.
bool form_q_panels(bool sep, int M, int N, int NCOLQ, double* A, int LDA, const double* ZETA) {
    const int W = lanes(M, NCOLQ, 16);
    if (W == 0) return false;
    const int K = std::min(N, NCOLQ);
    Mat a(A, LDA);
    Group g(W, M, false);
    // zeta_k of every reflector, read before any write.
    double* const zk = g_zeta;
    for (int k = 1; k <= K; ++k) zk[k - 1] = sep ? ZETA[k - 1] : a(k, k);
    const int ngroups = (NCOLQ + W - 1) / W;
    for (int gi = ngroups - 1; gi >= 0; --gi) {
        const int c0 = gi * W + 1;
        const int w = std::min(W, NCOLQ - c0 + 1);
        const int khi = std::min(K, c0 + w - 1);
        g.load(a.col(c0), LDA, w);
        for (int v = 0; v < w; ++v) {
            const int c = c0 + v;
            for (long i = 1; i < std::min<long>(c, M + 1); ++i) g.at(i, v) = 0.0;  // the upper part
            if (c > N) {  // a column of the identity
                for (long i = c; i <= M; ++i) g.at(i, v) = i == c ? 1.0 : 0.0;
            } else if (!(zk[c - 1] > 0.0)) {
                g.at(c, v) = 1.0;
                if (c < M) F06FBF(M - c, 0.0, &g.at(c + 1, v), W);
            }
        }
        auto applies = [&](int k) { return zk[k - 1] > 0.0 && k < M && c0 + w - 1 > k; };
        auto next = [&](int k) {
            for (--k; k >= 1; --k)
                if (applies(k)) return k;
            return 0;
        };
        // Column j's step once its reflector (if any) has been copied or
        // lent out: scaled by -zeta_j, plus 1 on the diagonal.  Only lane j
        // changes.
        auto form = [&](int hi, int lo) {
            for (int j = hi; j > lo; --j)
                if (j >= c0 && zk[j - 1] > 0.0) {
                    const int v = j - c0;
                    g.at(j, v) = zk[j - 1];
                    F06EDF(M - j + 1, -zk[j - 1], &g.at(j, v), W);
                    g.at(j, v) = g.at(j, v) + 1.0;
                }
        };
        // The group's own reflectors (copied out of their lanes), then those
        // to its left (lent from A), all in one fused sequence.
        const int cur = next(khi + 1);
        form(khi, cur);  // steps above the first reflector that reaches the group
        Reflectors refl(A, LDA, M, g, c0);
        apply_sequence(
            g, refl, cur, next, [&](int k) { return zk[k - 1]; },
            [&](int k) { return std::max(k - c0 + 1, 0); }, [&](int k, int nxt) { form(k, nxt); });
        g.store(a.col(c0), LDA);
    }
    return true;
}

// F01QAF: as F01QCF with the scaled reflectors (every one applied).
bool scaled_qr_panels(int M, int N, double* QR, int NRQR, double* ALPHA, double small,
                      double sqrtsmall, double big) {
    const int W = lanes(M, N, 16);
    if (W == 0) return false;
    const int kend = std::min(M - 1, N);
    Group g(W, M, true);
    double* col = g_u[1];
    for (int c0 = 1; c0 <= N; c0 += W) {
        const int w = std::min(W, N - c0 + 1);
        g.load(QR + static_cast<long>(c0 - 1) * NRQR, NRQR, w);
        const int last = std::min(c0 - 1, kend);
        Reflectors refl(QR, NRQR, M, g, 0);
        apply_sequence(
            g, refl, last >= 1 ? 1 : 0, [&](int k) { return k < last ? k + 1 : 0; },
            [&](int k) { return ALPHA[k - 1]; }, [](int) { return 0; }, [](int, int) {});
        for (int v = 0; v < w; ++v) {
            const int c = c0 + v;
            if (c > kend) break;
            // F01QAY works on a contiguous vector: the lane goes out and back.
            const long len = M - c + 1;
            for (long i = 0; i < len; ++i) col[i] = g.at(c + i, v);
            F01QAY(static_cast<int>(len), col, false, ALPHA[c - 1], small, sqrtsmall, big);
            for (long i = 0; i < len; ++i) g.at(c + i, v) = col[i];
            if (c == N) break;
            if (v + 1 < w) {
                const double* u = lane_reflector(g_u[0], c, M, ALPHA[c - 1], g, v);
                g.dot(c, u);
                g.factors(v + 1, ALPHA[c - 1]);
                g.update(c, u, 0, nullptr);
            }
        }
        g.store(QR + static_cast<long>(c0 - 1) * NRQR, NRQR);
    }
    return true;
}

}  // namespace orven::orth
