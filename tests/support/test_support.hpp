// Support shared by the library's unit tests: seeded random data (with exact
// zeros, infinities and NaNs when asked), matrices inside padded arrays,
// bit-for-bit comparison, and runs of a test on every instruction-set path.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "isa.hpp"

namespace orven_test {

inline const double kInf = std::numeric_limits<double>::infinity();
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------- paths

inline const char* isa_name(orven::Isa level) {
    switch (level) {
        case orven::Isa::Avx512: return "AVX-512 path";
        case orven::Isa::Avx2: return "AVX2 path";
        default: return "baseline path";
    }
}

// Runs f once on every instruction-set level the processor supports, the
// widest first, and leaves the widest in use.
template <class F>
void on_every_isa(F f) {
    const orven::Isa top = orven::isa_supported();
    for (int level = static_cast<int>(top); level >= 0; --level) {
        const orven::Isa now = orven::force_isa(static_cast<orven::Isa>(level));
        SCOPED_TRACE(isa_name(now));
        f();
    }
    orven::force_isa(top);
}

// ---------------------------------------------------------------- bits

// The same bits, except that any two NaNs count as equal: which NaN an
// operation on two NaN operands returns depends on the order in which the
// compiler hands them to the processor.
inline bool same(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Element by element; names the first element that differs.
template <class T>
::testing::AssertionResult same_bits(const std::vector<T>& got, const std::vector<T>& want) {
    static_assert(sizeof(T) % sizeof(double) == 0, "arrays of doubles or of complex numbers");
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size();
    const double* g = reinterpret_cast<const double*>(got.data());
    const double* w = reinterpret_cast<const double*>(want.data());
    const std::size_t n = got.size() * sizeof(T) / sizeof(double);
    for (std::size_t i = 0; i < n; ++i)
        if (!same(g[i], w[i]))
            return ::testing::AssertionFailure() << "double " << i << ": " << g[i] << " vs " << w[i];
    return ::testing::AssertionSuccess();
}

}  // namespace orven_test
