// Option letters ("N", "T", "U", ...): only the first character of an
// option argument counts, and it is compared without regard to case.
#pragma once

namespace orven {

// The option letter in upper case (the letters are plain ASCII).
inline constexpr char option_letter(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace orven
