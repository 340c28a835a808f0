// Captures the library's message lines for the duration of a test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orven/services.hpp"

namespace orven_test {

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

}  // namespace orven_test
