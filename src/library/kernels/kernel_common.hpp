// Helpers shared by the kernel sources: option letters and vector offsets.
#pragma once

namespace orven::kern {

// Upper-case form of an option letter (ASCII only, as the options are).
inline char up(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Array offset of element 1 of an N-vector with increment INC: the vector
// starts at the far end of the array when INC is negative.
inline long first(int N, int INC) { return INC < 0 ? -long(N - 1) * INC : 0L; }

inline int imax(int a, int b) { return a > b ? a : b; }

}  // namespace orven::kern
