// SPDX-License-Identifier: BSD-3-Clause
// Block-size table: name index, initial rows, the -1 and -2 answers, stores.
#include <gtest/gtest.h>

#include "orven/blocksize.hpp"
#include "orven/detail/blocksize.hpp"
#include "orven/detail/lu.hpp"

using namespace orven;

namespace {

int read(int ispec, const char* name) {
    // v starts at 12345 so that a call writing nothing shows; a last argument of 0 reads.
    int v = 12345;
    F07ZAZ(ispec, name, v, 0);
    return v;
}

TEST(F07ZAY, NameIndex) {
    struct Case {
        const char* name;
        int index;
    };
    // F07ADF and F07ADG share row 1; lowercase, unknown and empty names give 0.
    const Case cases[] = {
        {"F07ADF", 1}, {"F07ADG", 1},  {"F07AWF", 4},   {"F07TWF", 1 + 4 * 6 + 3},
        {"F07FDF", 9}, {"F08AEF", 29}, {"F08SXF", 124}, {"F08PEF", 29 + 12 * 6},
        {"f07adf", 0}, {"F07ZZF", 0},  {"F07AEF", 0},   {"F09ADF", 0},
        {"ADXF07", 1}, {"AEXF08", 29}, {"", 0},         {"F07", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(F07ZAY(c.name), c.index) << c.name;
}

TEST(F07ZAZ, InitialValuesAndAnswers) {
    for (const char* name : {"F07ADF", "F07ADG", "F07FDF", "F07ARG"}) EXPECT_EQ(read(1, name), 1) << name;
    EXPECT_EQ(read(2, "F07ADF"), 0);
    EXPECT_EQ(read(2, "F07AJF"), 1);
    EXPECT_EQ(read(2, "F07NRF"), 1);
    EXPECT_EQ(read(3, "F08AEF"), 1);
    EXPECT_EQ(read(3, "F08AGF"), 0);
    EXPECT_EQ(read(2, "F08AGF"), 1);
    EXPECT_EQ(read(2, "F08JJF"), 0);
    EXPECT_EQ(read(3, "F08NSF"), 1);
    EXPECT_EQ(read(1, "F08PEF"), 0);
    EXPECT_EQ(read(4, "F08PEF"), 1);
    EXPECT_EQ(read(8, "F08PSF"), 1);
    EXPECT_EQ(read(1, "F08SSF"), 1);
    EXPECT_EQ(read(2, "F08SSF"), 0);
    // Unknown parameter number first, then unknown name.
    EXPECT_EQ(read(0, "F07ADF"), -1);
    EXPECT_EQ(read(9, "F07ADF"), -1);
    EXPECT_EQ(read(9, "XXXXXX"), -1);
    EXPECT_EQ(read(1, "F07AEF"), -2);  // letters in the sequences, but no row
    EXPECT_EQ(read(1, "F07QDF"), -2);
    EXPECT_EQ(read(1, "f07adf"), -2);
    EXPECT_EQ(read(1, "F08ZEF"), -2);
}

TEST(F07ZAZ, StoreLastsAndIsSharedByTheRow) {
    // The table is shared state: a store here is seen by later reads and by other tests, hence the
    // reset at the end.
    int v = 32;
    F07ZAZ(1, "F07ADF", v, 1);
    EXPECT_EQ(read(1, "F07ADG"), 32);
    EXPECT_EQ(read(1, "F07ADF"), 32);
    // An unknown parameter number sets v to -1 even on a store.
    v = 7;
    F07ZAZ(9, "F07ADF", v, 1);  // not stored
    EXPECT_EQ(v, -1);
    v = 5;
    F07ZAZ(1, "F07XXF", v, -3);  // no row: nothing stored
    EXPECT_EQ(v, -2);
    EXPECT_EQ(read(1, "F07ADF"), 32);
    v = 1;
    F07ZAZ(1, "F07ADG", v, 2);  // restore for other tests
    EXPECT_EQ(read(1, "F07ADF"), 1);
}

}  // namespace
