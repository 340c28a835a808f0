// SPDX-License-Identifier: BSD-3-Clause
// Householder reflectors applied to groups of columns held row by row.
//
// The plain loops apply one reflector I - g*u*u^H to all the columns it
// acts on with two kernel calls: the dot products w(j) = A(k..M, j)^H*u
// (F06PAF "T" or F06SAF "C", from zero in increasing row order, then
// 0 + 1*w) and the rank-one update A(i, j) := A(i, j) + u(i)*(-g*conj(w(j)))
// for the columns with w(j) /= 0 (F06PMF or F06SNF).  Each pass reads and
// writes the whole trailing matrix, which is far bigger than any cache, once
// per reflector.
//
// Here a group of W columns is copied into a buffer in which row i of the
// group is W consecutive elements (real: W doubles, W = 8, 16 or 32;
// complex: the W real parts, then the W imaginary parts, W = 8 or 16).  All
// the reflectors the group receives are applied to it while it stays in the
// cache, each in one pass over its rows that also accumulates the dot
// products of the next reflector from the rows just updated.  Lane v of a
// vector holds column v of the group: every sum is a sum of one column,
// taken in increasing row order, and every element receives exactly the
// multiplications and additions of the kernel pair, in the same order.  The
// columns of a group never meet those of another; only the order of visits
// changes.  A complex phase (a unit factor of one row) is applied where the
// plain order allows: no reflector after it in the sequence touches its
// row.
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
#include <atomic>
#include <cstring>
#include <thread>
#include <type_traits>
#include <vector>

#include "householder.hpp"
#include "orven/detail/isa.hpp"
#include "orven/detail/parallel.hpp"
#include "scratch.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "orven/detail/target.hpp"
#include "orven/detail/orthogonal.hpp"

namespace orven::orth {

namespace {

// Doubles per element.
template <class T>
constexpr int kParts = sizeof(T) / sizeof(double);

// ---------------------------------------------------------------- buffers

// The group (row-major, W elements per row) and two reflector vectors, in
// the family's scratch area.
constexpr long kBufDoubles = 1L << 19;
constexpr long kMaxRows = 1L << 16;
constexpr long kVecDoubles = 2 * (kMaxRows + 1);  // one complex vector of kMaxRows + 1
static_assert(kBufDoubles + 3 * kVecDoubles <= kScratchDoubles);
double* group_area() { return scratch(kScratchDoubles); }
double* u_area(int slot) { return group_area() + kBufDoubles + slot * kVecDoubles; }
double* zeta_area() { return group_area() + kBufDoubles + 2 * kVecDoubles; }  // the scalars, read once

// Lane count for M rows and NCOL columns of type T: no wider than the
// columns need, and the widest group that stays within about 640 KB (a
// second-level cache), else the narrowest; 0 (the plain loop) when even that
// does not fit the buffer, or for fewer than MINCOL columns, where the lanes
// left empty would cost more than the plain loop.
template <class T>
int lanes_for(long M, long NCOL, long MINCOL) {
    constexpr long P = kParts<T>;
    constexpr int widest = P == 1 ? 32 : 16;
    if (M > kMaxRows || NCOL < MINCOL) return 0;
    const int need = NCOL <= 8 ? 8 : (NCOL <= 16 ? 16 : 32);
    if (widest >= 32 && need >= 32 && M * 32 * 8 * P <= 640 * 1024) return 32;
    if (need >= 16 && M * 16 * 8 * P <= 640 * 1024) return 16;
    return M * 8 * P <= kBufDoubles ? 8 : 0;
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
// p + W*parts, ...): UPD the update of the current reflector with the
// per-lane factors t where the mask is set, DOT the accumulation of the next
// reflector's dot products into acc.  uu and ud are the two reflectors'
// elements for the same rows.  Complex factors and sums hold their W real
// parts, then their W imaginary parts.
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
ORVEN_INLINE void rows_impl(const PassArgs& a) {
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

// The complex pass: NV vectors of real parts, NV of imaginary parts.  The
// update is F06SNF's a + u(i)*t (t = alpha*conj(w(j))); the dot product is
// F06SAF "C"'s sum + conj(a)*u, whose parts are ar*ur + ai*ui and
// ar*ui - ai*ur exactly.
template <class V, int NV, bool UPD, bool DOT>
ORVEN_INLINE void rows_complex(const PassArgs& a) {
    using MV = typename MaskOf<V>::type;
    constexpr int L = sizeof(V) / sizeof(double);
    const long W = a.W;
    V tr[NV], ti[NV], accr[NV], acci[NV];
    MV m[NV];
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) {
        if constexpr (UPD) {
            std::memcpy(&tr[v], a.t + v * L, sizeof(V));
            std::memcpy(&ti[v], a.t + W + v * L, sizeof(V));
            std::memcpy(&m[v], a.mask + v * L, sizeof(V));
        }
        if constexpr (DOT) {
            std::memcpy(&accr[v], a.acc + v * L, sizeof(V));
            std::memcpy(&acci[v], a.acc + W + v * L, sizeof(V));
        }
    }
    double* row = a.p;
    const long n = a.n;
    const double* const uu = a.uu;
    const double* const ud = a.ud;
    for (long r = 0; r < n; ++r, row += 2 * W) {
        V xr[NV], xi[NV];
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            std::memcpy(&xr[v], row + v * L, sizeof(V));
            std::memcpy(&xi[v], row + W + v * L, sizeof(V));
        }
        if constexpr (UPD) {
            const double ur = uu[2 * r], ui = uu[2 * r + 1];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                const V nr = xr[v] + (ur * tr[v] - ui * ti[v]);
                const V ni = xi[v] + (ur * ti[v] + ui * tr[v]);
                xr[v] = m[v] ? nr : xr[v];
                xi[v] = m[v] ? ni : xi[v];
                std::memcpy(row + v * L, &xr[v], sizeof(V));
                std::memcpy(row + W + v * L, &xi[v], sizeof(V));
            }
        }
        if constexpr (DOT) {
            const double dr = ud[2 * r], di = ud[2 * r + 1];
#pragma GCC unroll 8
            for (int v = 0; v < NV; ++v) {
                accr[v] = accr[v] + (xr[v] * dr + xi[v] * di);
                acci[v] = acci[v] + (xr[v] * di - xi[v] * dr);
            }
        }
    }
    if constexpr (DOT) {
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) {
            std::memcpy(a.acc + v * L, &accr[v], sizeof(V));
            std::memcpy(a.acc + W + v * L, &acci[v], sizeof(V));
        }
    }
}

using RowsFn = void (*)(const PassArgs&);

// The passes of one instruction set: [kind][upd][dot] for W = 8, 16, 32,
// kind 0 Householder, 1 scaled, 2 complex (W = 8 and 16 only).
struct PassTable {
    RowsFn fn[3][3][2][2];
};

#define ORVEN_ROWS_FNS(TARGET, NAME, V, L)                \
    template <int NV, bool S, bool U, bool D>             \
    TARGET void NAME(const PassArgs& a) {                 \
        rows_impl<V, NV, S, U, D>(a);                     \
    }                                                     \
    template <int NV, bool U, bool D>                     \
    TARGET void NAME##_complex(const PassArgs& a) {       \
        rows_complex<V, NV, U, D>(a);                     \
    }                                                     \
    template <int NV>                                     \
    void fill_##NAME(RowsFn(&f)[3][2][2], bool complex) { \
        f[0][1][0] = NAME<NV, false, true, false>;        \
        f[0][0][1] = NAME<NV, false, false, true>;        \
        f[0][1][1] = NAME<NV, false, true, true>;         \
        f[1][1][0] = NAME<NV, true, true, false>;         \
        f[1][0][1] = NAME<NV, true, false, true>;         \
        f[1][1][1] = NAME<NV, true, true, true>;          \
        if (complex) {                                    \
            f[2][1][0] = NAME##_complex<NV, true, false>; \
            f[2][0][1] = NAME##_complex<NV, false, true>; \
            f[2][1][1] = NAME##_complex<NV, true, true>;  \
        }                                                 \
    }

ORVEN_ROWS_FNS(ORVEN_TARGET_AVX2, rows_avx2, v4d, 4)
ORVEN_ROWS_FNS(ORVEN_TARGET_AVX512, rows_avx512, v8d, 8)
#undef ORVEN_ROWS_FNS

const PassTable& table_avx2() {
    static const PassTable t = [] {
        PassTable p{};
        fill_rows_avx2<2>(p.fn[0], true);
        fill_rows_avx2<4>(p.fn[1], true);
        fill_rows_avx2<8>(p.fn[2], false);
        return p;
    }();
    return t;
}

const PassTable& table_avx512() {
    static const PassTable t = [] {
        PassTable p{};
        fill_rows_avx512<1>(p.fn[0], true);
        fill_rows_avx512<2>(p.fn[1], true);
        fill_rows_avx512<4>(p.fn[2], false);
        return p;
    }();
    return t;
}

// ---------------------------------------------------------------- a group

// A group of w <= W columns of element type T held in group_area(), rows 1..M:
// row i at p + (i - 1)*W*parts, lane v for column c0 + v.  A reflector
// comes as a vector u with u[i-1] its element in row i (i >= k): u[k-1] =
// head(s_k) (zeta_k for the scaled ones).
template <class T>
class Group {
public:
    static constexpr int P = kParts<T>;

    Group(int W, long M, bool scaled)
        : W_(W),
          M_(M),
          kind_(P == 2 ? 2 : (scaled ? 1 : 0)),
          p_(group_area()),
          fns_((detail::isa() == detail::Isa::Avx512 ? table_avx512() : table_avx2())
                   .fn[W == 8 ? 0 : (W == 16 ? 1 : 2)][kind_]) {
        std::fill(acc_, acc_ + P * W, 0.0);
    }

    int width() const { return W_; }
    double* row(long i) const { return p_ + (i - 1) * W_ * P; }
    // Element (i, v) of a real group, in place.
    double& at(long i, int v) const { return p_[(i - 1) * W_ + v]; }
    T get(long i, int v) const {
        if constexpr (P == 1)
            return at(i, v);
        else
            return T{row(i)[v], row(i)[W_ + v]};
    }
    void put(long i, int v, T x) const {
        if constexpr (P == 1) {
            at(i, v) = x;
        } else {
            row(i)[v] = x.re;
            row(i)[W_ + v] = x.im;
        }
    }

    // Columns c0.. (w of them, rows 1..M) of X in and out; unused lanes 0.
    void load(const T* X, long ldx, int w) {
        w_ = w;
        for (long i = 1; i <= M_; ++i) {
            for (int v = 0; v < w; ++v) put(i, v, X[(i - 1) + v * ldx]);
            for (int v = w; v < W_; ++v) put(i, v, T{});
        }
    }
    void store(T* X, long ldx) const {
        for (long i = 1; i <= M_; ++i)
            for (int v = 0; v < w_; ++v) X[(i - 1) + v * ldx] = get(i, v);
    }

    // Lane v, rows k..M, out to u (u[i-1] for row i) and back.
    void lane_out(int v, long k, T* u) const {
        for (long i = k; i <= M_; ++i) u[i - 1] = get(i, v);
    }
    void lane_in(int v, long k, const T* u) const {
        for (long i = k; i <= M_; ++i) put(i, v, u[i - 1]);
    }
    // Row i times s in the lanes from FIRST on, as F06GDF (s /= 0).
    void scale_row(long i, int first, T s) const {
        for (int v = first; v < w_; ++v) put(i, v, s * get(i, v));
    }

    // The dot products of reflector k (rows k..M) into acc_, alone.
    void dot(long k, const T* u) {
        if (kind_ == 1) {
            init_scaled_dot(k, real(u[k - 1]));
            run(false, true, k + 1, M_, nullptr, u);
        } else {
            std::fill(acc_, acc_ + P * W_, 0.0);
            run(false, true, k, M_, nullptr, u);
        }
    }

    // Turns the dot products of reflector k into the factors of its update
    // of the lanes from FIRST on: Householder: y = 0 + 1*w, t =
    // alpha*conj(y), a lane with y = 0 left alone; scaled: w for row k and
    // w/zeta below, every lane from FIRST on.
    void factors(int first, T alpha, double zeta) {
        for (int v = 0; v < W_; ++v) {
            bool live = v >= first && v < w_;
            if (kind_ == 1) {
                w_row_[v] = acc_[v];
                t_[v] = acc_[v] / zeta;
            } else {
                const T y = T{} + from_real<T>(1.0) * sum(v);
                live = live && !is_zero(y);
                set_t(v, alpha * conj(y));
            }
            mask_[v] = live ? -1 : 0;
        }
    }

    // The update of reflector k (rows k..M) with the factors set, and, when
    // KN > 0, the dot products of reflector KN (rows KN..M) in the same pass
    // (KN > k for the scaled reflectors).
    void update(long k, const T* u, long kn, const T* un) {
        if (kn <= 0) {
            first_row_update(k);
            run(true, false, kind_ == 1 ? k + 1 : k, M_, u, nullptr);
            return;
        }
        if (kn < k) {  // Householder only: rows kn..k-1 are not updated
            std::fill(acc_, acc_ + P * W_, 0.0);
            run(false, true, kn, k - 1, nullptr, un);
            run(true, true, k, M_, u, un);
            return;
        }
        first_row_update(k);
        if (kind_ == 1) {
            run(true, false, k + 1, kn, u, nullptr);
            init_scaled_dot(kn, real(un[kn - 1]));
            run(true, true, kn + 1, M_, u, un);
        } else {
            run(true, false, k, kn - 1, u, nullptr);
            std::fill(acc_, acc_ + P * W_, 0.0);
            run(true, true, kn, M_, u, un);
        }
    }

    static double real(double x) { return x; }
    static double real(Complex x) { return x.re; }

private:
    T sum(int v) const {
        if constexpr (P == 1)
            return acc_[v];
        else
            return T{acc_[v], acc_[W_ + v]};
    }
    void set_t(int v, T x) {
        if constexpr (P == 1) {
            t_[v] = x;
        } else {
            t_[v] = x.re;
            t_[W_ + v] = x.im;
        }
    }
    // Row k of a scaled reflector: y(k) := y(k) - w.
    void first_row_update(long k) {
        if (kind_ != 1) return;
        double* r = row(k);
        for (int v = 0; v < W_; ++v)
            if (mask_[v]) r[v] = r[v] - w_row_[v];
    }
    // w = zeta*y(k), the first term of a scaled dot product.
    void init_scaled_dot(long k, double zeta) {
        const double* r = row(k);
        for (int v = 0; v < W_; ++v) acc_[v] = zeta * r[v];
    }
    void run(bool upd, bool dot, long lo, long hi, const T* u, const T* ud) {
        if (hi < lo) return;
        PassArgs a{row(lo),
                   W_,
                   hi - lo + 1,
                   upd ? reinterpret_cast<const double*>(u + (lo - 1)) : nullptr,
                   t_,
                   mask_,
                   dot ? reinterpret_cast<const double*>(ud + (lo - 1)) : nullptr,
                   acc_};
        fns_[upd][dot](a);
    }

    int W_;
    long M_;
    int kind_;
    double* p_;
    const RowsFn (&fns_)[2][2];
    int w_ = 0;
    alignas(64) double acc_[64];
    alignas(64) double t_[64];
    alignas(64) double w_row_[32];
    alignas(64) long long mask_[32];
};

// The reflectors a group receives, as vectors u with u[i-1] the element of
// row i.  Reflector k stored in column k of A (rows k+1..M) is that column
// itself, with its head lent to the diagonal until it is given back (the
// plain loops lend it the same way); one held in lane v of the group (from
// column FIRST on) is copied out.  Two may be out at once, in two slots.
//
// With LEND false the columns come from a copy of the reflectors (copy_of
// below) whose diagonal already holds each head: nothing is written, so
// several threads may read them at once.
template <class T>
class Reflectors {
public:
    Reflectors(T* A, long lda, long M, const Group<T>& g, int first, bool lend = true)
        : a_(A), lda_(lda), M_(M), g_(g), first_(first), lend_(lend) {}
    ~Reflectors() {
        give_back(0);
        give_back(1);
    }
    const T* take(int slot, int k, T head) {
        give_back(slot);
        if (first_ > 0 && k >= first_) {
            T* buf = reinterpret_cast<T*>(u_area(slot));
            buf[k - 1] = head;
            g_.lane_out(k - first_, k + 1, buf);
            return buf;
        }
        T* col = a_ + (k - 1) * lda_;
        if (!lend_) return col;
        diag_[slot] = col + (k - 1);
        kept_[slot] = *diag_[slot];
        *diag_[slot] = head;
        return col;
    }
    void give_back(int slot) {
        if (diag_[slot]) *diag_[slot] = kept_[slot];
        diag_[slot] = nullptr;
    }

private:
    T* a_;
    long lda_, M_;
    const Group<T>& g_;
    int first_;
    bool lend_;
    T* diag_[2] = {nullptr, nullptr};
    T kept_[2] = {};
};

// Applies the reflectors START, NEXT(START), ... (0 ends the list) to the
// group, each update fused with the next one's dot products.  S(k) is the
// scalar of reflector k, ALPHA(k) the factor of its update (ignored by the
// scaled ones), FIRST(k) the first lane it may update, and FORM(k, next)
// runs before the update of k (for the caller's own columns).
template <class T, class Next, class S, class Alpha, class First, class Form>
void apply_sequence(Group<T>& g, Reflectors<T>& refl, int start, Next next, S s, Alpha alpha, First first,
                    Form form) {
    int slot = 0;
    int cur = start;
    if (!cur) return;
    const T* u = refl.take(slot, cur, head(s(cur)));
    g.dot(cur, u);
    while (cur) {
        const int nxt = next(cur);
        g.factors(first(cur), alpha(cur), Group<T>::real(s(cur)));
        const T* un = nxt ? refl.take(1 - slot, nxt, head(s(nxt))) : nullptr;
        form(cur, nxt);
        g.update(cur, u, nxt, un);
        refl.give_back(slot);
        slot = 1 - slot;
        u = un;
        cur = nxt;
    }
}

// The lane count of a fast path, 0 where the plain loop is the better one.
template <class T>
int lanes(long M, long NCOL, long MINCOL) {
    return detail::isa() >= detail::Isa::Avx2 ? lanes_for<T>(M, NCOL, MINCOL) : 0;
}

// The first reflector after K (K < J <= LAST) that is a full one, or 0.
template <class T>
int next_full(const T* S, int k, int last) {
    for (int j = k + 1; j <= last; ++j)
        if (full(S[j - 1])) return j;
    return 0;
}

// ---------------------------------------------------------------- threads

// Element updates (one reflector on one element of a group) a thread should
// have at least before the groups are shared among threads.
constexpr double kMinPartWork = 1 << 18;

// Reflectors 1..K of A with their heads in place, M by K (leading dimension
// M): the copy the threads read in place of A, whose diagonal the plain
// loops lend the heads to and whose columns they overwrite.
template <class T>
class ReflectorCopy {
public:
    ReflectorCopy(long M, int K) : M_(M), c_(static_cast<std::size_t>(M) * std::max(K, 1)) {}
    T* data() { return c_.data(); }
    // Column k from A (rows k+1..M) with head H at row k.
    void put(int k, const T* A, long LDA, T h) {
        T* c = c_.data() + static_cast<long>(k - 1) * M_;
        const T* a = A + static_cast<long>(k - 1) * LDA;
        c[k - 1] = h;
        std::copy(a + k, a + M_, c + k);
    }

private:
    long M_;
    std::vector<T> c_;
};

// Runs process(g, gi) for the groups gi of TAKE_ORDER (gi = order(0),
// order(1), ... order(NGROUPS-1)) on PARTS parts, each with its own group
// buffer (the scratch area of its thread), a part taking the next group
// that no part has taken yet.
template <class T, class Order, class Process>
void for_groups(int parts, int ngroups, int W, long M, Order order, Process process) {
    std::atomic<int> taken{0};
    detail::parallel_parts(parts, [&](int) {
        Group<T> g(W, M, false);
        for (int t = taken.fetch_add(1); t < ngroups; t = taken.fetch_add(1)) process(g, order(t));
    });
}

// Waits until FLAG reaches at least V (a group published by another part).
inline void wait_for(const std::atomic<int>& flag, int v) {
    for (int spin = 0; flag.load(std::memory_order_acquire) < v; ++spin)
        if (spin >= 64) std::this_thread::yield();
}

// F01QCF, F01RCF: groups from the left; each receives the earlier
// reflectors in order (and the phases of the earlier rows, which no later
// reflector touches), then generates its own and applies each to its later
// lanes.  The group of columns c0..c0+w-1 takes its reflectors from SRC
// (A itself, lending the heads; or the copy), WAIT(k) returning once
// reflector k is there.
template <class T, class Wait>
void qr_group(Group<T>& g, int c0, int M, int N, T* A, int LDA, T* S, const T* src, long ldsrc, bool lend,
              Wait wait) {
    const int W = g.width();
    const int kend = std::min(M - 1, N);
    T* col = reinterpret_cast<T*>(u_area(1));
    const int w = std::min(W, N - c0 + 1);
    g.load(A + static_cast<long>(c0 - 1) * LDA, LDA, w);
    // Reflectors 1..min(c0-1, kend) with a full reflector, in order.
    const int last = std::min(c0 - 1, kend);
    auto next = [&](int k) {
        for (int j = k + 1; j <= last; ++j) {
            wait(j);
            if (full(S[j - 1])) return j;
        }
        return 0;
    };
    {
        Reflectors<T> refl(const_cast<T*>(src), ldsrc, M, g, 0, lend);
        apply_sequence(
            g, refl, next(0), next, [&](int k) { return S[k - 1]; },
            [&](int k) { return -weight(S[k - 1], false); }, [](int) { return 0; }, [](int, int) {});
    }
    for (int k = 1; k <= last; ++k)
        if (phase(S[k - 1])) g.scale_row(k, 0, S[k - 1]);
    // The group's own columns.
    for (int v = 0; v < w; ++v) {
        const int c = c0 + v;
        if (c > kend) break;
        if constexpr (std::is_same_v<T, double>) {
            F06FRF(M - c, g.at(c, v), &g.at(c + 1, v), W, 0.0, S[c - 1]);
        } else {
            // The generator works on a contiguous column: the lane goes
            // out and back.
            g.lane_out(v, c, col);
            generate(M - c, col[c - 1], col + c, 1, S[c - 1]);
            g.lane_in(v, c, col);
        }
        const T s = S[c - 1];
        if (v + 1 >= w) continue;
        if (full(s)) {
            T* u = reinterpret_cast<T*>(u_area(0));
            u[c - 1] = head(s);
            g.lane_out(v, c + 1, u);
            g.dot(c, u);
            g.factors(v + 1, -weight(s, false), 0.0);
            g.update(c, u, 0, nullptr);
        } else if (phase(s)) {
            g.scale_row(c, v + 1, s);
        }
    }
    g.store(A + static_cast<long>(c0 - 1) * LDA, LDA);
}

// On several threads the groups form a pipeline: a part takes the next
// group and applies each earlier reflector once the group that made it has
// been published (stored, its reflectors copied with their heads); each
// group is still worked exactly as on one thread.  A group waits only for
// groups taken before it, so the parts always make progress, also when they
// run one after the other.
template <class T>
bool qr_groups(int M, int N, T* A, int LDA, T* S) {
    const int W = lanes<T>(M, N, 16);
    if (W == 0) return false;
    const int kend = std::min(M - 1, N);
    const int ngroups = (N + W - 1) / W;
    const double work = 0.5 * double(M) * double(N) * double(std::max(kend, 0));
    const int parts = ngroups < 2 ? 1 : detail::parts_for(work, kMinPartWork);
    if (parts <= 1) {
        Group<T> g(W, M, false);
        for (int c0 = 1; c0 <= N; c0 += W) qr_group(g, c0, M, N, A, LDA, S, A, LDA, true, [](int) {});
        return true;
    }
    ReflectorCopy<T> copy(M, std::max(kend, 1));
    std::atomic<int> published{0};  // groups 0..published-1 are out
    for_groups<T>(
        parts, ngroups, W, M, [](int t) { return t; },
        [&](Group<T>& g, int gi) {
            const int c0 = gi * W + 1;
            qr_group(g, c0, M, N, A, LDA, S, copy.data(), M, false,
                     [&](int k) { wait_for(published, (k - 1) / W + 1); });
            for (int c = c0; c <= std::min(c0 + W - 1, kend); ++c) copy.put(c, A, LDA, head(S[c - 1]));
            wait_for(published, gi);
            published.store(gi + 1, std::memory_order_release);
        });
    return true;
}

// F01QDF, F01RDF: each group of columns of B receives the reflectors in
// turn.  A phase multiplies a row that no later reflector of the order
// touches when it comes after all the reflectors that do: at the end of
// the forward order, at the start of the backward one.  The groups never
// meet: on several threads each part takes groups of its own, the
// reflectors read from a copy.
template <class T>
bool apply_groups(bool forward, bool sep, int M, int N, T* A, int LDA, const T* S, int NCOLB, T* B, int LDB) {
    const int W = lanes<T>(M, NCOLB, 4);
    if (W == 0) return false;
    // The scalar of every reflector, read before any head is lent to the
    // diagonal.
    T* const sk = reinterpret_cast<T*>(zeta_area());
    for (int k = 1; k <= N; ++k) sk[k - 1] = sep ? S[k - 1] : A[(k - 1) + static_cast<long>(k - 1) * LDA];
    auto next = [&](int k) {  // the next full reflector in the order, or 0
        for (k += forward ? 1 : -1; k >= 1 && k <= N; k += forward ? 1 : -1)
            if (full(sk[k - 1])) return k;
        return 0;
    };
    auto group = [&](Group<T>& g, int c0, const T* src, long ldsrc, bool lend) {
        auto phases = [&] {
            for (int k = 1; k <= N; ++k)
                if (phase(sk[k - 1])) g.scale_row(k, 0, forward ? sk[k - 1] : conj(sk[k - 1]));
        };
        const int w = std::min(W, NCOLB - c0 + 1);
        g.load(B + static_cast<long>(c0 - 1) * LDB, LDB, w);
        if (!forward) phases();
        {
            Reflectors<T> refl(const_cast<T*>(src), ldsrc, M, g, 0, lend);
            apply_sequence(
                g, refl, next(forward ? 0 : N + 1), next, [&](int k) { return sk[k - 1]; },
                [&](int k) { return -weight(sk[k - 1], !forward); }, [](int) { return 0; }, [](int, int) {});
        }
        if (forward) phases();
        g.store(B + static_cast<long>(c0 - 1) * LDB, LDB);
    };
    const int ngroups = (NCOLB + W - 1) / W;
    const int parts = ngroups < 2 ? 1
                                  : detail::parts_for(double(M) * double(N) * double(NCOLB), kMinPartWork);
    if (parts <= 1) {
        Group<T> g(W, M, false);
        for (int c0 = 1; c0 <= NCOLB; c0 += W) group(g, c0, A, LDA, true);
        return true;
    }
    ReflectorCopy<T> copy(M, N);
    for (int k = 1; k <= std::min(N, M); ++k) copy.put(k, A, LDA, head(sk[k - 1]));
    for_groups<T>(
        parts, ngroups, W, M, [](int t) { return t; },
        [&](Group<T>& g, int gi) { group(g, gi * W + 1, copy.data(), M, false); });
    return true;
}

// F01QEF, F01REF: groups from the right, so that the reflectors a group
// needs (its own and those to its left) are still in A.  Within a group the
// columns without a full reflector are set at once (no reflector touches
// them before their step); each other column is formed at its step, after
// its reflector has updated the columns to its right.  On several threads
// each part takes groups of its own, from the right, and reads the
// reflectors left of its group from a copy made before any is overwritten.
template <class T>
bool form_groups(bool sep, int M, int N, int NCOLQ, T* A, int LDA, const T* S) {
    const int W = lanes<T>(M, NCOLQ, 16);
    if (W == 0) return false;
    const int K = std::min(N, NCOLQ);
    const T one = from_real<T>(1.0);
    MatView<T> a(A, LDA);
    // The scalar of every reflector, read before any write.
    T* const sk = reinterpret_cast<T*>(zeta_area());
    for (int k = 1; k <= K; ++k) sk[k - 1] = sep ? S[k - 1] : a(k, k);
    auto group = [&](Group<T>& g, int gi, const T* src, long ldsrc, bool lend) {
        const int c0 = gi * W + 1;
        const int w = std::min(W, NCOLQ - c0 + 1);
        const int khi = std::min(K, c0 + w - 1);
        g.load(a.col(c0), LDA, w);
        for (int v = 0; v < w; ++v) {
            const int c = c0 + v;
            for (long i = 1; i < std::min<long>(c, M + 1); ++i) g.put(i, v, T{});  // the upper part
            if (c > N) {                                                           // a column of the identity
                for (long i = c; i <= M; ++i) g.put(i, v, i == c ? one : T{});
            } else if (!full(sk[c - 1])) {
                g.put(c, v, phase(sk[c - 1]) ? conj(sk[c - 1]) : one);
                for (long i = c + 1; i <= M; ++i) g.put(i, v, T{});
            }
        }
        auto applies = [&](int k) { return full(sk[k - 1]) && k < M && c0 + w - 1 > k; };
        auto next = [&](int k) {
            for (--k; k >= 1; --k)
                if (applies(k)) return k;
            return 0;
        };
        // Column j's step once its reflector (if any) has been copied or
        // lent out: head(s_j) times the factor of the column, plus 1 on the
        // diagonal.  Only lane j changes.
        auto form = [&](int hi, int lo) {
            for (int j = hi; j > lo; --j)
                if (j >= c0 && full(sk[j - 1])) {
                    const int v = j - c0;
                    const T f = form_factor(sk[j - 1]);
                    g.put(j, v, head(sk[j - 1]));
                    for (long i = j; i <= M; ++i) g.put(i, v, f * g.get(i, v));
                    g.put(j, v, g.get(j, v) + one);
                }
        };
        // The group's own reflectors (copied out of their lanes), then those
        // to its left (lent from A), all in one fused sequence.
        const int cur = next(khi + 1);
        form(khi, cur);  // steps above the first reflector that reaches the group
        Reflectors<T> refl(const_cast<T*>(src), ldsrc, M, g, c0, lend);
        apply_sequence(
            g, refl, cur, next, [&](int k) { return sk[k - 1]; },
            [&](int k) { return -weight(sk[k - 1], true); }, [&](int k) { return std::max(k - c0 + 1, 0); },
            [&](int k, int nxt) { form(k, nxt); });
        g.store(a.col(c0), LDA);
    };
    const int ngroups = (NCOLQ + W - 1) / W;
    const double work = 0.5 * double(M) * double(K) * double(NCOLQ);
    const int parts = ngroups < 2 ? 1 : detail::parts_for(work, kMinPartWork);
    if (parts <= 1) {
        Group<T> g(W, M, false);
        for (int gi = ngroups - 1; gi >= 0; --gi) group(g, gi, A, LDA, true);
        return true;
    }
    ReflectorCopy<T> copy(M, K);
    for (int k = 1; k <= std::min(K, M); ++k) copy.put(k, A, LDA, head(sk[k - 1]));
    for_groups<T>(
        parts, ngroups, W, M, [&](int t) { return ngroups - 1 - t; },
        [&](Group<T>& g, int gi) { group(g, gi, copy.data(), M, false); });
    return true;
}

}  // namespace

bool qr_panels(int M, int N, double* A, int LDA, double* ZETA) { return qr_groups(M, N, A, LDA, ZETA); }
bool qr_panels(int M, int N, Complex* A, int LDA, Complex* THETA) { return qr_groups(M, N, A, LDA, THETA); }
bool apply_q_panels(bool forward, bool sep, int M, int N, double* A, int LDA, const double* ZETA, int NCOLB,
                    double* B, int LDB) {
    return apply_groups(forward, sep, M, N, A, LDA, ZETA, NCOLB, B, LDB);
}
bool apply_q_panels(bool forward, bool sep, int M, int N, Complex* A, int LDA, const Complex* THETA,
                    int NCOLB, Complex* B, int LDB) {
    return apply_groups(forward, sep, M, N, A, LDA, THETA, NCOLB, B, LDB);
}
bool form_q_panels(bool sep, int M, int N, int NCOLQ, double* A, int LDA, const double* ZETA) {
    return form_groups(sep, M, N, NCOLQ, A, LDA, ZETA);
}
bool form_q_panels(bool sep, int M, int N, int NCOLQ, Complex* A, int LDA, const Complex* THETA) {
    return form_groups(sep, M, N, NCOLQ, A, LDA, THETA);
}

// F01QAF: as F01QCF with the scaled reflectors (every one applied).
bool scaled_qr_panels(int M, int N, double* QR, int NRQR, double* ALPHA, double small, double sqrtsmall,
                      double big) {
    const int W = lanes<double>(M, N, 16);
    if (W == 0) return false;
    const int kend = std::min(M - 1, N);
    Group<double> g(W, M, true);
    double* col = u_area(1);
    for (int c0 = 1; c0 <= N; c0 += W) {
        const int w = std::min(W, N - c0 + 1);
        g.load(QR + static_cast<long>(c0 - 1) * NRQR, NRQR, w);
        const int last = std::min(c0 - 1, kend);
        {
            Reflectors<double> refl(QR, NRQR, M, g, 0);
            apply_sequence(
                g, refl, last >= 1 ? 1 : 0, [&](int k) { return k < last ? k + 1 : 0; },
                [&](int k) { return ALPHA[k - 1]; }, [](int) { return 0.0; }, [](int) { return 0; },
                [](int, int) {});
        }
        for (int v = 0; v < w; ++v) {
            const int c = c0 + v;
            if (c > kend) break;
            // F01QAY works on a contiguous vector: the lane goes out and back.
            g.lane_out(v, c, col);
            F01QAY(M - c + 1, col + (c - 1), false, ALPHA[c - 1], small, sqrtsmall, big);
            g.lane_in(v, c, col);
            if (c == N) break;
            if (v + 1 < w) {
                double* u = u_area(0);
                u[c - 1] = ALPHA[c - 1];
                g.lane_out(v, c + 1, u);
                g.dot(c, u);
                g.factors(v + 1, 0.0, ALPHA[c - 1]);
                g.update(c, u, 0, nullptr);
            }
        }
        g.store(QR + static_cast<long>(c0 - 1) * NRQR, NRQR);
    }
    return true;
}

}  // namespace orven::orth
