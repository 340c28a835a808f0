// SPDX-License-Identifier: BSD-3-Clause
// Captures the library's message lines for the duration of a test, and the
// lines and failure of a call that is to end in a hard failure; the text
// of the error that ended a call of the module.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orven/services.hpp"

namespace orven_test {

// The error that ended a call, without the blanks that pad it to the
// message length; "<no error>" when the call ended normally.
inline std::string trimmed(const std::optional<std::string>& error) {
    std::string s = error.value_or("<no error>");
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct LineCapture {
    static inline std::vector<std::pair<int, std::string>> lines;
    static void sink(int unit, std::string_view line) { lines.emplace_back(unit, std::string(line)); }
    LineCapture() {
        lines.clear();
        orven::set_line_sink(sink);
    }
    ~LineCapture() { orven::set_line_sink(nullptr); }
    // The texts written to non-negative units, trailing blanks removed.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (auto& [unit, text] : lines) {
            if (unit < 0) continue;
            std::string t = text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            out.push_back(t);
        }
        return out;
    }
};

// What a call that is to end in a hard failure did: whether it ended so,
// the failure, and the lines it showed (trailing blanks removed).
struct HardFailureRecord {
    bool ended = false;
    int code = 0;
    std::string routine, variable;
    std::vector<std::string> lines;
    std::string first_line() const { return lines.empty() ? std::string() : lines[0]; }
};

template <class Call>
HardFailureRecord hard_failure(Call call) {
    LineCapture cap;
    HardFailureRecord r;
    try {
        call();
    } catch (const orven::HardFailure& e) {
        r.ended = true;
        r.code = e.code();
        r.routine = e.routine();
        r.variable = e.variable();
    }
    r.lines = cap.shown();
    return r;
}

// The record of an illegal argument: F06AAZ's line for the 13-character
// routine text and the argument number.
inline std::string illegal_argument_record(std::string_view text, int arg) {
    const std::string number = (arg < 10 ? " " : "") + std::to_string(arg);
    return " ** On entry to " + std::string(text) + " parameter number " + number + " had an illegal value";
}

// A call that must be refused: the routine text and the number of the
// argument its record names.
struct IllegalArgumentCase {
    const char* text;
    int arg;
    std::function<void()> call;
};

// Each call ends in a hard failure with code -1 and the record of its
// illegal argument first.
template <class Cases>
void expect_illegal_arguments(const Cases& cases) {
    for (const IllegalArgumentCase& c : cases) {
        const auto f = hard_failure(c.call);
        EXPECT_TRUE(f.ended && f.code == -1) << c.text << c.arg;
        EXPECT_EQ(f.first_line(), illegal_argument_record(c.text, c.arg)) << c.text << c.arg;
    }
}

}  // namespace orven_test
