// SPDX-License-Identifier: BSD-3-Clause
// The one list of routines (gateways/routines.def) against everything else
// that names routines: the name table binds each name to the gateway of
// that name; every routine has its page and one line in the index of
// 'help orvenf', and no page, index line or benchmark names a routine the
// module does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "gateways/table.hpp"

using namespace orvenf;

namespace {

namespace fs = std::filesystem;

// The source tree: this file is tests/module/routine_list_test.cpp in it.
const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// How often each name of a routine's form (f, two digits, two letters, f)
// matches `pattern`'s first group in `text`.
std::map<std::string, int> names_in(const std::string& text, const std::regex& pattern) {
    std::map<std::string, int> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) ++found[(*it)[1]];
    return found;
}

std::set<std::string> listed() {
    std::set<std::string> names;
    for (const RoutineEntry& e : routine_table()) names.insert(e.name);
    return names;
}

TEST(RoutineList, TheTableBindsEachNameToItsGateway) {
    const std::string def = read(kRoot / "src/module/gateways/routines.def");
    ASSERT_FALSE(def.empty());
    const auto in_file = names_in(def, std::regex(R"(ORVENF_ROUTINE\((\w+)\))"));
    EXPECT_EQ(in_file.size(), routine_table().size());
    for (const RoutineEntry& e : routine_table()) {
        EXPECT_EQ(e.gateway->name, e.name);
        EXPECT_EQ(in_file.count(e.name), 1u) << e.name;
    }
    EXPECT_EQ(listed().size(), routine_table().size()) << "a name is listed twice";
}

TEST(RoutineList, EachRoutineHasItsPageAndIndexLine) {
    const std::set<std::string> names = listed();
    for (const std::string& name : names)
        EXPECT_TRUE(fs::exists(kRoot / "octave" / (name + ".m")))
            << name << " has no page octave/" << name << ".m";
    // No page of a routine the module does not have.
    const std::regex page(R"(f\d\d[a-z]{2}f)");
    for (const auto& f : fs::directory_iterator(kRoot / "octave")) {
        const std::string stem = f.path().stem().string();
        if (f.path().extension() == ".m" && std::regex_match(stem, page)) {
            EXPECT_TRUE(names.count(stem)) << "octave/" << stem << ".m is the page of no routine";
        }
    }
    // The index: the comment lines of orvenf.m that start with a name.
    const std::string help = read(kRoot / "octave/orvenf.m");
    ASSERT_FALSE(help.empty());
    const auto index = names_in(help, std::regex(R"((?:^|\n)%\s+(f\d\d[a-z]{2}f)\s)"));
    for (const std::string& name : names) {
        const auto it = index.find(name);
        EXPECT_TRUE(it != index.end() && it->second == 1)
            << name << " needs one line in the index of orvenf.m";
    }
    for (const auto& [name, count] : index) EXPECT_TRUE(names.count(name)) << "the index names " << name;
}

TEST(RoutineList, BenchmarksNameOnlyRoutinesOfTheModule) {
    const std::set<std::string> names = listed();
    const std::regex quoted(R"(["'](f\d\d[a-z]{2}f)["'])");
    int files = 0;
    for (const auto& f : fs::directory_iterator(kRoot / "bench/octave")) {
        if (f.path().extension() != ".m") continue;
        ++files;
        for (const auto& [name, count] : names_in(read(f.path()), quoted))
            EXPECT_TRUE(names.count(name) || name == "f00aaf")  // the unknown name timed on purpose
                << f.path().filename() << " names " << name;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
