// SPDX-License-Identifier: BSD-3-Clause
// Helpers shared by the LU and Cholesky sources.
#pragma once

#include <cmath>

#include "orven/detail/option.hpp"
#include "orven/kernels.hpp"
#include "orven/detail/kernels.hpp"
#include "orven/detail/parallel.hpp"

namespace orven::lu {

inline int imin(int a, int b) { return a < b ? a : b; }
inline int imax(int a, int b) { return a > b ? a : b; }

// Width of the column panels in which the unblocked factorizations of a
// large matrix are carried out.  Each element still receives its updates one
// by one in the order of the elimination steps, so the factors are the same
// to the last bit as column-by-column elimination; only updates of different
// elements are reordered so that they run in cache through the Level-3
// kernels.
inline constexpr int PANEL = 48;

// Columns handled together when rows are interchanged or when a block of
// rows of a Cholesky factor is formed by inner products.
inline constexpr int CHUNK = 64;

// Parts to exchange rows across N columns for NSTEPS steps: the chunks of
// columns are independent, and a thread should move at least this many
// elements.
inline int parts_for_swaps(int N, int NSTEPS) {
    constexpr double kMinPartSwaps = 1 << 16;
    return N < 2 * CHUNK ? 1 : detail::parts_for(double(N) * double(NSTEPS), kMinPartSwaps);
}

// Pivot row held as a real: its nearest integer, halves away from zero.
// Callers make sure that the value lies in the range of the rows.
inline int pivot_row(double r) { return int(std::lround(r)); }

// Whether a pivot held as a real names a row in 1..N (false for NaN).
inline bool pivot_in_range(double r, int N) { return r >= 0.5 && r < double(N) + 0.5; }

// Checks M (argument 1), N (2) and LDA (4) of an LU factorization, in that
// order; the first illegal one sets INFO and is reported through F06AAZ
// under the routine's text (a hard failure).
inline void check_m_n_lda(int M, int N, int LDA, int& INFO, const char* text) {
    INFO = 0;
    if (M < 0) {
        INFO = -1;
    } else if (N < 0) {
        INFO = -2;
    } else if (LDA < imax(1, M)) {
        INFO = -4;
    }
    if (INFO != 0) F06AAZ(text, -INFO);
}

// Checks the arguments of a solve, in order: the option letter (argument
// 1, already judged by the caller), N (2), NRHS (3), LDA (5) and LDB
// (argument LDB_POSITION); the first illegal one sets INFO and is reported
// through F06AAZ under the routine's text (a hard failure).
inline void check_solve(bool option_ok, int N, int NRHS, int LDA, int LDB, int LDB_POSITION, int& INFO,
                        const char* text) {
    INFO = 0;
    if (!option_ok) {
        INFO = -1;
    } else if (N < 0) {
        INFO = -2;
    } else if (NRHS < 0) {
        INFO = -3;
    } else if (LDA < imax(1, N)) {
        INFO = -5;
    } else if (LDB < imax(1, N)) {
        INFO = -LDB_POSITION;
    }
    if (INFO != 0) F06AAZ(text, -INFO);
}

}  // namespace orven::lu
