// SPDX-License-Identifier: BSD-3-Clause
// Option letters ("N", "T", "U", ...): only the first character of an
// option argument counts, and it is compared without regard to case.
#pragma once

#include <string_view>

namespace orven::detail {

// The option letter in upper case (the letters are plain ASCII).
inline constexpr char option_letter(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Whether the option letter c is one of LETTERS (given in upper case).
inline constexpr bool option_in(char c, std::string_view letters) {
    return c != '\0' && letters.find(option_letter(c)) != std::string_view::npos;
}

}  // namespace orven::detail
