// Helpers shared by the LU and Cholesky sources.
#pragma once

#include <cmath>

namespace orven::lu {

// Upper-case form of an option letter (ASCII only, as the options are).
inline char up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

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

// Pivot row held as a real: its nearest integer, halves away from zero.
// Callers make sure that the value lies in the range of the rows.
inline int pivot_row(double r) { return int(std::lround(r)); }

// Whether a pivot held as a real names a row in 1..N (false for NaN).
inline bool pivot_in_range(double r, int N) { return r >= 0.5 && r < double(N) + 0.5; }

}  // namespace orven::lu
