// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "capture.hpp"
#include "orven/services.hpp"
#include "orven/detail/services.hpp"

using namespace orven;
using orven_test::LineCapture;

namespace {

// Tests the error-reporting services: P01ABF and P01ACF map an IFAIL value and error code to
// silence, printed summary lines and a thrown HardFailure, with any caller records written first.
// P01ABY and P01ABW report one invalid parameter and count it in NERR. The machine constants, the
// MCONST table and the fixed-width formatters are also checked. X04AAF sets a message unit shared
// by the whole process, so any test that changes it must set 6 back before it ends.
const char* kSummary2 = " ** ABNORMAL EXIT from ORVEN Library routine F02AAF: IFAIL =     2";

TEST(P01ABF, ZeroCodeIsSilent) {
    LineCapture cap;
    // A zero error code returns 0 and writes nothing for every IFAIL, even for values that are
    // noisy or hard once the code is nonzero.
    for (int ifail : {0, 1, -1, -13, 10}) EXPECT_EQ(P01ABF(ifail, 0, "F02AAF", 0, nullptr), 0);
    EXPECT_TRUE(cap.lines.empty());
}

TEST(P01ABF, ModesOfTheCommonValues) {
    struct Case {
        int ifail;
        bool noisy;
        bool hard;
    };
    // The table gives, for each IFAIL, whether the two summary lines appear and whether
    // HardFailure is thrown: 10 and 110 throw, 11 and 21 print and return, and 2, 9 and -11 stay
    // silent.
    const Case cases[] = {{0, true, true},   {1, false, false}, {-1, true, false}, {10, true, true},
                          {11, true, false}, {2, false, false}, {9, false, false}, {-11, false, false},
                          {21, true, false}, {110, true, true}};
    for (const Case& c : cases) {
        LineCapture cap;
        bool threw = false;
        // In a hard case the call throws, so the return-value check is skipped; the exception
        // carries the routine name and the code 2.
        try {
            EXPECT_EQ(P01ABF(c.ifail, 2, "F02AAF", 0, nullptr), 2);
        } catch (const HardFailure& e) {
            threw = true;
            EXPECT_EQ(e.routine(), "F02AAF");
            EXPECT_EQ(e.code(), 2);
        }
        EXPECT_EQ(threw, c.hard) << c.ifail;
        auto shown = cap.shown();
        if (!c.noisy) {
            EXPECT_TRUE(shown.empty()) << c.ifail;
            continue;
        }
        ASSERT_EQ(shown.size(), 2u) << c.ifail;
        EXPECT_EQ(shown[0], kSummary2);
        EXPECT_EQ(shown[1], c.hard ? " ** ORVEN hard failure - execution terminated"
                                   : " ** ORVEN soft failure - control returned");
    }
}

TEST(P01ABF, RecordsComeFirstAndMinus13WritesOnlyThem) {
    // The records are padded to 40 characters, but shown() is compared against the unpadded text.
    const std::string recs[] = {fixed(" first", 40), fixed(" second", 40)};
    {
        LineCapture cap;
        EXPECT_EQ(P01ABF(-13, 5, "F02AAF", 2, recs), 5);
        EXPECT_EQ(cap.shown(), (std::vector<std::string>{" first", " second"}));
    }
    {
        LineCapture cap;
        // With -1 the two records come first, then the summary and the soft-failure line, four
        // lines in all.
        EXPECT_EQ(P01ABF(-1, 5, "F02AAF", 2, recs), 5);
        auto shown = cap.shown();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0], " first");
        EXPECT_EQ(shown[3], " ** ORVEN soft failure - control returned");
    }
}

TEST(P01ABF, NegativeUnitSilencesButHardFailureStillEnds) {
    LineCapture cap;
    int unit = -1;
    // Unit -1 suppresses every line, yet mode 0 still throws; the unit is set back to 6 so later
    // tests write again.
    X04AAF(1, unit);
    EXPECT_THROW(P01ABF(0, 3, "F02AAF", 0, nullptr), HardFailure);
    unit = 6;
    X04AAF(1, unit);
    EXPECT_TRUE(cap.shown().empty());
}

TEST(P01ACF, SummaryNamesTheVariableOrNothing) {
    {
        LineCapture cap;
        EXPECT_THROW(P01ACF(0, -4, "F07ADF", "INFO", 0, nullptr), HardFailure);
        EXPECT_EQ(cap.shown().at(0), " ** ABNORMAL EXIT from ORVEN Library routine F07ADF: INFO =    -4");
    }
    {
        LineCapture cap;
        // A blank variable name leaves the summary without its "NAME = value" part.
        EXPECT_EQ(P01ACF(-1, -1, "F06PAF", "    ", 0, nullptr), -1);
        EXPECT_EQ(cap.shown().at(0), " ** ABNORMAL EXIT from ORVEN Library routine F06PAF");
    }
}

TEST(P01ABY, ReportsUnlessIfailIsOne) {
    {
        LineCapture cap;
        int nerr = 0;
        // With IFAIL 1 the error is counted but nothing is written.
        P01ABY(-3, "LDA", 1, nerr, "F01QCF");
        EXPECT_EQ(nerr, 1);
        EXPECT_TRUE(cap.lines.empty());
    }
    for (int ifail : {0, 2, -1, 11}) {
        LineCapture cap;
        int nerr = 4;
        P01ABY(-3, "LDA", ifail, nerr, "F01QCF");
        EXPECT_EQ(nerr, 5);
        // Each report is three 65-character records: a blank line, the parameter line and the
        // value line.
        ASSERT_EQ(cap.lines.size(), 3u);
        EXPECT_EQ(cap.lines[0].second, " ");
        EXPECT_EQ(cap.lines[1].second,
                  fixed(" *****  Parameter  LDA  is invalid in routine  F01QCF  ***** ", 65));
        EXPECT_EQ(cap.lines[2].second, fixed("        Value supplied is     -3", 65));
    }
    LineCapture cap;
    int nerr = 0;
    // A character value goes on a fourth record of its own, below the "Value supplied is" record.
    P01ABW("X", "TRANS", 0, nerr, "F01QDF");
    ASSERT_EQ(cap.lines.size(), 4u);
    EXPECT_EQ(cap.lines[2].second, fixed("        Value supplied is", 65));
    EXPECT_EQ(cap.lines[3].second, fixed("        X", 65));
}

TEST(MachineConstants, BitPatterns) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(X02AJF()), 0x3CA0040000000020u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(X02AMF()), 0x0010000000000011u);
    EXPECT_EQ(X02AKF(), X02AMF());
    EXPECT_EQ(X02BHF(), 2);
    EXPECT_EQ(X02BJF(), 53);
    EXPECT_FALSE(X02DAF(1.0));
}

TEST(MessageUnits, GetSetAndTable) {
    int u = 0;
    // Mode 0 reads the unit, mode 1 sets it, and any other mode leaves U as it is.
    X04AAF(0, u);
    EXPECT_EQ(u, 6);
    u = 42;
    X04AAF(2, u);  // any other mode does nothing
    EXPECT_EQ(u, 42);
    X04AAF(0, u);
    EXPECT_EQ(u, 6);

    // X02ZAZ rebuilds MCONST, so after the unit is set to 9, entry 11 follows it while entry 2
    // stays unchanged.
    X02ZAZ();
    const double eps = MCONST[2];
    u = 9;
    X04AAF(1, u);
    X02ZAZ();
    EXPECT_EQ(MCONST[11], 9.0);
    EXPECT_EQ(MCONST[10], 6.0);
    EXPECT_EQ(MCONST[9], 5.0);
    EXPECT_EQ(MCONST[2], eps);
    EXPECT_EQ(MCONST[6], 1.0 / X02AMF());
    EXPECT_EQ(MCONST[7], std::sqrt(1.0 / X02AMF()));
    u = 6;
    X04AAF(1, u);
}

TEST(Format, IntegerFieldsAndFixedText) {
    EXPECT_EQ(fmt_int(6, 2), " 6");
    EXPECT_EQ(fmt_int(-4, 6), "    -4");
    // A number too wide for its field fills the field with asterisks.
    EXPECT_EQ(fmt_int(123, 2), "**");
    EXPECT_EQ(fixed("abc", 5), "abc  ");
    EXPECT_EQ(fixed("abcdef", 3), "abc");
}

}  // namespace
