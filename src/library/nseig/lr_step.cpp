// SPDX-License-Identifier: BSD-3-Clause
// The LR step of the complex iteration for eigenvalues (F02ANF), in its
// plain form and organised for the cache and the vector units.
//
// The plain form eliminates row after row across the active columns (a
// strided access) and then recombines column after column.  The organised
// form gives every element the same operations in the same order, grouped
// as the unitary steps are (unitary_step.cpp): the row operations column
// by column, several columns in the lanes of vectors, the element passed
// from one operation to the next held in registers, and the step made
// from each column as soon as the earlier ones have reached it; the column
// operations a vector of consecutive rows at a time.  On the plain paths
// (plain_paths()) the plain form runs, the yardstick of the tests.
#include <cmath>
#include <utility>

#include "by_columns.hpp"
#include "orven/detail/complex_lr.hpp"
#include "orven/detail/isa.hpp"
#include "orven/detail/lanes.hpp"
#include "orven/complex.hpp"
#include "orven/detail/target.hpp"

namespace orven::nseig {

namespace {

using namespace lanes;

void plain_step(int l, int m, int en, Mat ar, Mat ai, Vec evalr) {
    auto A = [&](long i, long j) { return Complex{ar(i, j), ai(i, j)}; };
    auto set = [&](long i, long j, Complex z) {
        ar(i, j) = z.re;
        ai(i, j) = z.im;
    };
    for (int i = m + 1; i <= en; ++i) {
        if (mag(ar(i - 1, i - 1), ai(i - 1, i - 1)) < mag(ar(i, i - 1), ai(i, i - 1))) {
            for (long j = i - 1; j <= en; ++j) {
                std::swap(ar(i - 1, j), ar(i, j));
                std::swap(ai(i - 1, j), ai(i, j));
            }
            evalr(i) = 1.0;
        } else {
            evalr(i) = -1.0;
        }
        const Complex z = A(i, i - 1) / A(i - 1, i - 1);
        set(i, i - 1, z);
        for (long j = i; j <= en; ++j) set(i, j, A(i, j) - z * A(i - 1, j));
    }
    for (int j = m + 1; j <= en; ++j) {
        const Complex x = A(j, j - 1);
        set(j, j - 1, Complex{0.0, 0.0});
        if (evalr(j) > 0.0) {
            for (long i = l; i <= j; ++i) {
                std::swap(ar(i, j - 1), ar(i, j));
                std::swap(ai(i, j - 1), ai(i, j));
            }
        }
        for (long i = l; i <= j; ++i) set(i, j - 1, A(i, j - 1) + x * A(i, j));
    }
}

// ------------------------------------------------------------ organised form

// One elimination: rows i-1 and i interchanged first when swap, then row i
// minus z times row i-1.  In the recombination z is the multiplier x.
struct Elim {
    double zr, zi;
    bool swap;
};
constexpr int kMaxSteps = 4096;

// Eliminations E[i0..i1] on the G*lanes columns cr[], ci[] (0-based rows),
// one column to a lane, the element of row i-1 passed down in registers.
template <class V, int G>
ORVEN_INLINE void eliminate_down(double* const* cr, double* const* ci, long i0, long i1, const Elim* E) {
    if (i0 > i1) return;
    constexpr int W = kLanes<V>;
    V pr[G], pi[G];
    _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
        pr[g] = gather<V>(cr + g * W, i0 - 2);
        pi[g] = gather<V>(ci + g * W, i0 - 2);
    }
    for (long i = i0; i <= i1; ++i) {
        const bool swap = E[i].swap;
        const V zr = splat<V>(E[i].zr), zi = splat<V>(E[i].zi);
        _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
            V yr = gather<V>(cr + g * W, i - 1), yi = gather<V>(ci + g * W, i - 1);
            if (swap) {
                std::swap(yr, pr[g]);
                std::swap(yi, pi[g]);
            }
            scatter(cr + g * W, i - 2, pr[g]);
            scatter(ci + g * W, i - 2, pi[g]);
            const V nr = yr - (zr * pr[g] - zi * pi[g]);
            const V ni = yi - (zr * pi[g] + zi * pr[g]);
            pr[g] = nr;
            pi[g] = ni;
        }
    }
    _Pragma("GCC unroll 4") for (int g = 0; g < G; ++g) {
        scatter(cr + g * W, i1 - 1, pr[g]);
        scatter(ci + g * W, i1 - 1, pi[g]);
    }
}

// The same on one column.
inline void eliminate_column(double* xr, double* xi, long i0, long i1, const Elim* E) {
    double* cr[1] = {xr};
    double* ci[1] = {xi};
    eliminate_down<double, 1>(cr, ci, i0, i1, E);
}

// Elimination j+1 made from column j (0-based rows), which has taken
// eliminations m+1..j: the interchange when |A(j+1, j)| is the larger, the
// multiplier left in its place and the flag in EVALR(j+1).
inline void next_elimination(double* xr, double* xi, long j, Vec evalr, Elim* E) {
    const bool swap = mag(xr[j - 1], xi[j - 1]) < mag(xr[j], xi[j]);
    if (swap) {
        std::swap(xr[j - 1], xr[j]);
        std::swap(xi[j - 1], xi[j]);
    }
    evalr(j + 1) = swap ? 1.0 : -1.0;
    const Complex z = Complex{xr[j], xi[j]} / Complex{xr[j - 1], xi[j - 1]};
    xr[j] = z.re;
    xi[j] = z.im;
    E[j + 1] = Elim{z.re, z.im, swap};
}

// Recombinations E[j0..j1] (E[j].zr + i*E[j].zi the multiplier x of column
// j-1, swap the interchange of columns j-1 and j) on rows k..k+lanes-1
// (0-based k), the rows in the lanes of V, the element of column j-1
// passed along in registers.
template <class V>
ORVEN_INLINE void recombine_across(Mat xr, Mat xi, long k, long j0, long j1, const Elim* E) {
    if (j0 > j1) return;
    V pr = load<V>(xr.col(j0 - 1) + k), pi = load<V>(xi.col(j0 - 1) + k);
    for (long j = j0; j <= j1; ++j) {
        const bool swap = E[j].swap;
        const V x_r = splat<V>(E[j].zr), x_i = splat<V>(E[j].zi);
        double* cr = xr.col(j) + k;
        double* ci = xi.col(j) + k;
        V qr = load<V>(cr), qi = load<V>(ci);
        if (swap) {
            std::swap(pr, qr);
            std::swap(pi, qi);
        }
        store(cr - xr.ld, pr + (x_r * qr - x_i * qi));
        store(ci - xi.ld, pi + (x_r * qi + x_i * qr));
        pr = qr;
        pi = qi;
    }
    store(xr.col(j1) + k, pr);
    store(xi.col(j1) + k, pi);
}

template <class V>
ORVEN_INLINE void organised(int l, int m, int en, Mat ar, Mat ai, Vec evalr, Elim* E) {
    // Eliminations, column by column: column j < en takes eliminations
    // m+1..j and gives elimination j+1; column en takes them all.
    constexpr int G = 2;
    by_columns<G * kLanes<V>>(
        ar, ai, m, en, m + 1, en,
        [&](double* const* cr, double* const* ci, long i0, long i1)
            ORVEN_LAMBDA { eliminate_down<V, G>(cr, ci, i0, i1, E); },
        [&](double* xr, double* xi, long i0, long i1) ORVEN_LAMBDA { eliminate_column(xr, xi, i0, i1, E); },
        [&](double* xr, double* xi, long j) ORVEN_LAMBDA { next_elimination(xr, xi, j, evalr, E); });
    // Recombination, rows l..j taking recombination j: the multipliers
    // out of the matrix first (each row's first one meets a zero there).
    for (long q = m + 1; q <= en; ++q) {
        ar(q, q - 1) = 0.0;
        ai(q, q - 1) = 0.0;
    }
    constexpr long L = kLanes<V>;
    long k = l;               // 1-based row
    const long full = m + 1;  // rows l..m+1 take all of them
    for (; k + L - 1 <= full; k += L) recombine_across<V>(ar, ai, k - 1, m + 1, en, E);
    for (; k <= full; ++k) recombine_across<double>(ar, ai, k - 1, m + 1, en, E);
    for (; k + L - 1 <= en; k += L) {
        for (long r = k; r < k + L - 1; ++r) recombine_across<double>(ar, ai, r - 1, r, k + L - 2, E);
        recombine_across<V>(ar, ai, k - 1, k + L - 1, en, E);
    }
    for (; k <= en; ++k) recombine_across<double>(ar, ai, k - 1, k, en, E);
}

ORVEN_TARGET_AVX2 ORVEN_FLATTEN void organised_avx2(int l, int m, int en, Mat ar, Mat ai, Vec evalr,
                                                    Elim* E) {
    organised<v4d>(l, m, en, ar, ai, evalr, E);
}
void organised_sse2(int l, int m, int en, Mat ar, Mat ai, Vec evalr, Elim* E) {
    organised<v2d>(l, m, en, ar, ai, evalr, E);
}

}  // namespace

void lr_step(int l, int m, int en, Mat ar, Mat ai, double* EVALR) {
    if (detail::plain_paths() || en - m > kMaxSteps) {
        plain_step(l, m, en, ar, ai, Vec(EVALR));
        return;
    }
    Elim store_[kMaxSteps];
    Elim* E = store_ - (m + 1);  // E[i], i = m+1..en
    if (detail::isa() >= detail::Isa::Avx2)
        organised_avx2(l, m, en, ar, ai, Vec(EVALR), E);
    else
        organised_sse2(l, m, en, ar, ai, Vec(EVALR), E);
}

}  // namespace orven::nseig
