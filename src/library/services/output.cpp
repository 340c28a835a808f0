// SPDX-License-Identifier: BSD-3-Clause
// Line output of the library and formatting of message records.
#include "orven/services.hpp"

#include <cstdio>

namespace orven {
namespace {

// Default sink: writes the line and a newline to standard output; lines for a negative unit are
// dropped.
void stdout_sink(int unit, std::string_view line) {
    if (unit < 0) return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

LineSink g_sink = stdout_sink;

}  // namespace

// A null sink restores the standard-output one, so write_line always has a sink to call.
void set_line_sink(LineSink sink) { g_sink = sink ? sink : stdout_sink; }

void write_line(int unit, std::string_view line) { g_sink(unit, line); }

std::string fmt_int(long long v, int width) {
    std::string digits = std::to_string(v);
    // A number wider than the field becomes WIDTH asterisks, e.g. fmt_int(1234567, 6) gives
    // "******".
    if (static_cast<int>(digits.size()) > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

// Cuts TEXT to LEN characters or pads it with blanks to exactly LEN.
std::string fixed(std::string_view text, std::size_t len) {
    std::string out(text.substr(0, len));
    out.resize(len, ' ');
    return out;
}

}  // namespace orven
