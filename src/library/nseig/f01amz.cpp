// SPDX-License-Identifier: BSD-3-Clause
// The complex matrix-vector kernels of the elimination Hessenberg reduction
// and of the back-transformation, on separate real and imaginary parts.
//
// Both are sequences of column updates y := y +- x(c) * B(:, c), each
// element of y taking the columns' products in order.  The organised forms
// take several columns in one pass over y, each element still receiving
// the products one after the other in the same order (lanes of a vector
// hold different elements of y, never parts of one sum).

#include "orven/detail/complex_lr.hpp"
#include "orven/detail/isa.hpp"
#include "orven/detail/lanes.hpp"
#include "orven/detail/target.hpp"

namespace orven {

namespace {

using namespace lanes;

// y(0..M) := y +- B(:, c) * x(c) for the K columns c of br/bi in order
// (SUB: minus), the product (br*xr - bi*xi, br*xi + bi*xr).
template <class U, int K, bool SUB>
ORVEN_INLINE void columns_at(long at, const double* const* br, const double* const* bi, const double* xr,
                             const double* xi, double* yr, double* yi) {
    U sr = load<U>(yr + at), si = load<U>(yi + at);
    _Pragma("GCC unroll 8") for (int c = 0; c < K; ++c) {
        const U r = load<U>(br[c] + at), m = load<U>(bi[c] + at);
        const U pr = r * xr[c] - m * xi[c];
        const U pi = r * xi[c] + m * xr[c];
        if constexpr (SUB) {
            sr = sr - pr;
            si = si - pi;
        } else {
            sr = sr + pr;
            si = si + pi;
        }
    }
    store(yr + at, sr);
    store(yi + at, si);
}

// y(0..M) := y +- B(:, c) * x(c) for the K columns c of br/bi in order
// (SUB: minus), the product (br*xr - bi*xi, br*xi + bi*xr).
template <class V, int K, bool SUB>
ORVEN_INLINE void columns(long M, const double* const* br, const double* const* bi, const double* xr,
                          const double* xi, double* yr, double* yi) {
    constexpr long W = kLanes<V>;
    long i = 0;
    for (; i + W <= M; i += W) columns_at<V, K, SUB>(i, br, bi, xr, xi, yr, yi);
    for (; i < M; ++i) columns_at<double, K, SUB>(i, br, bi, xr, xi, yr, yi);
}

template <class V, bool SUB>
ORVEN_INLINE void column_list(long M, int N, const double* BR, long IBR, const double* BI, long IBI,
                              const double* XR, const double* XI, double* YR, double* YI) {
    constexpr int K = 4;
    const double* br[K];
    const double* bi[K];
    int c = 0;
    for (; c + K <= N; c += K) {
        for (int k = 0; k < K; ++k) {
            br[k] = BR + (c + k) * IBR;
            bi[k] = BI + (c + k) * IBI;
        }
        columns<V, K, SUB>(M, br, bi, XR + c, XI + c, YR, YI);
    }
    for (; c < N; ++c) {
        br[0] = BR + c * IBR;
        bi[0] = BI + c * IBI;
        columns<V, 1, SUB>(M, br, bi, XR + c, XI + c, YR, YI);
    }
}

ORVEN_TARGET_AVX2 ORVEN_FLATTEN void amz_avx2(long M, int N, const double* BR, long IBR, const double* BI,
                                              long IBI, const double* XR, const double* XI, double* YR,
                                              double* YI) {
    column_list<v4d, false>(M, N, BR, IBR, BI, IBI, XR, XI, YR, YI);
}

// Step c of F01AMY on rows c+1..L of column J: y(i) -= A(i, c-1) * A(c, J).
// Steps c0..c0+K-1 are fused: the few elements of y that later steps of the
// group read (rows c0+1..c0+K-1) take their earlier steps first, one by
// one; every row below takes the K steps in one pass.
template <class V>
ORVEN_INLINE void amy(int K0, int L, int J, Mat ar, Mat ai) {
    constexpr int K = 4;
    double* yr = ar.col(J);
    double* yi = ai.col(J);
    const long last = J < L - 1 ? J : L - 1;  // steps c = K0+1..last do something
    long c = K0 + 1;
    for (; c + K - 1 <= last; c += K) {
        // Rows c+1..c+K-1: the group's earlier steps, in order.
        for (int k = 0; k < K - 1; ++k) {
            const double xr = yr[c + k - 1], xi = yi[c + k - 1];
            const double* mr = ar.col(c + k - 1);
            const double* mi = ai.col(c + k - 1);
            for (long i = c + k; i < c + K - 1; ++i) {
                const double pr = mr[i] * xr - mi[i] * xi;
                const double pi = mr[i] * xi + mi[i] * xr;
                yr[i] = yr[i] - pr;
                yi[i] = yi[i] - pi;
            }
        }
        const double* br[K];
        const double* bi[K];
        double xr[K], xi[K];
        for (int k = 0; k < K; ++k) {
            br[k] = ar.col(c + k - 1) + (c + K - 1);
            bi[k] = ai.col(c + k - 1) + (c + K - 1);
            xr[k] = yr[c + k - 1];
            xi[k] = yi[c + k - 1];
        }
        columns<V, K, true>(L - (c + K - 1), br, bi, xr, xi, yr + (c + K - 1), yi + (c + K - 1));
    }
    for (; c <= last; ++c) {
        const double* br[1] = {ar.col(c - 1) + c};
        const double* bi[1] = {ai.col(c - 1) + c};
        const double xr[1] = {yr[c - 1]}, xi[1] = {yi[c - 1]};
        columns<V, 1, true>(L - c, br, bi, xr, xi, yr + c, yi + c);
    }
}

ORVEN_TARGET_AVX2 ORVEN_FLATTEN void amy_avx2(int K, int L, int J, Mat ar, Mat ai) {
    amy<v4d>(K, L, J, ar, ai);
}

// Columns j0, j0-1, .., j0-T+1 of V (rows k..k+lanes-1, 0-based k) each
// receive V(:, lo..mm) * A(lo..mm, j), mm = min(j-1, hi), the products
// added column after column; all read before any is written.
template <class U, int T>
ORVEN_INLINE void back_rows(Mat vr, Mat vi, Mat ar, Mat ai, long lo, long hi, long j0, long k) {
    U yr[T], yi[T];
    long mm[T];
    long top = lo - 1;
    _Pragma("GCC unroll 4") for (int t = 0; t < T; ++t) {
        yr[t] = load<U>(vr.col(j0 - t) + k);
        yi[t] = load<U>(vi.col(j0 - t) + k);
        mm[t] = (j0 - t - 1 < hi) ? j0 - t - 1 : hi;
        if (mm[t] > top) top = mm[t];
    }
    for (long c = lo; c <= top; ++c) {
        const U r = load<U>(vr.col(c) + k), m = load<U>(vi.col(c) + k);
        _Pragma("GCC unroll 4") for (int t = 0; t < T; ++t) {
            if (c > mm[t]) continue;
            const double xr = ar(c, j0 - t), xi = ai(c, j0 - t);
            yr[t] = yr[t] + (r * xr - m * xi);
            yi[t] = yi[t] + (r * xi + m * xr);
        }
    }
    _Pragma("GCC unroll 4") for (int t = 0; t < T; ++t) {
        store(vr.col(j0 - t) + k, yr[t]);
        store(vi.col(j0 - t) + k, yi[t]);
    }
}

template <class V>
ORVEN_INLINE void back_transform(Mat vr, Mat vi, Mat ar, Mat ai, long lo, long hi, long N) {
    constexpr long W = kLanes<V>;
    constexpr int T = 4;
    long j = N;
    for (; j - T + 1 >= lo; j -= T) {
        long k = lo - 1;
        for (; k + W <= hi; k += W) back_rows<V, T>(vr, vi, ar, ai, lo, hi, j, k);
        for (; k < hi; ++k) back_rows<double, T>(vr, vi, ar, ai, lo, hi, j, k);
    }
    for (; j >= lo; --j) {
        long k = lo - 1;
        for (; k + W <= hi; k += W) back_rows<V, 1>(vr, vi, ar, ai, lo, hi, j, k);
        for (; k < hi; ++k) back_rows<double, 1>(vr, vi, ar, ai, lo, hi, j, k);
    }
}

ORVEN_TARGET_AVX2 ORVEN_FLATTEN void back_transform_avx2(Mat vr, Mat vi, Mat ar, Mat ai, long lo, long hi,
                                                         long N) {
    back_transform<v4d>(vr, vi, ar, ai, lo, hi, N);
}

}  // namespace

namespace nseig {

void transform_back(int N, int lo, int hi, Mat ar, Mat ai, Mat vr, Mat vi) {
    if (hi < lo) return;
    if (detail::plain_paths()) {
        for (long j = N; j >= lo; --j) {
            const long mm = (j - 1 < hi) ? j - 1 : hi;
            if (mm >= lo)
                F01AMZ(hi - lo + 1, mm - lo + 1, vr.at(lo, lo), vr.ld, vi.at(lo, lo), vi.ld, ar.at(lo, j),
                       ai.at(lo, j), vr.at(lo, j), vi.at(lo, j));
        }
    } else if (detail::isa() >= detail::Isa::Avx2) {
        back_transform_avx2(vr, vi, ar, ai, lo, hi, N);
    } else {
        back_transform<v2d>(vr, vi, ar, ai, lo, hi, N);
    }
}

}  // namespace nseig

// F01AMZ: y := y + B*x column after column (see complex_lr.hpp).  Each
// y(i) receives, for c = 1..N in order, the product (BR*XR - BI*XI,
// BR*XI + BI*XR) of B(i, c) and x(c).
void F01AMZ(int M, int N, const double* BR, int IBR, const double* BI, int IBI, const double* XR,
            const double* XI, double* YR, double* YI) {
    if (M <= 0 || N <= 0) return;
    if (detail::isa() >= detail::Isa::Avx2)
        amz_avx2(M, N, BR, IBR, BI, IBI, XR, XI, YR, YI);
    else
        column_list<v2d, false>(M, N, BR, IBR, BI, IBI, XR, XI, YR, YI);
}

// F01AMY: forward elimination of column J (see complex_lr.hpp).  Step c
// reads A(c, J) as the earlier steps have left it.
void F01AMY(int K, int L, int J, double* AR, int IAR, double* AI, int IAI) {
    if (detail::isa() >= detail::Isa::Avx2)
        amy_avx2(K, L, J, Mat(AR, IAR), Mat(AI, IAI));
    else
        amy<v2d>(K, L, J, Mat(AR, IAR), Mat(AI, IAI));
}

}  // namespace orven
