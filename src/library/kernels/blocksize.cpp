// SPDX-License-Identifier: BSD-3-Clause
// Block-size table of the blocked factorizations: eight tuning parameters
// for each of 48 routine families of chapters F07 and F08, read or replaced
// by F07ZAZ; F07ZAY maps a routine name to the table's name space.
#include <array>

#include "orven/blocksize.hpp"
#include "orven/detail/blocksize.hpp"

namespace orven {

namespace {

using Row = std::array<int, 8>;

constexpr Row kNB1 = {1, 0, 0, 0, 0, 0, 0, 0};
constexpr Row kNB11 = {1, 1, 0, 0, 0, 0, 0, 0};
constexpr Row kNB111 = {1, 1, 1, 0, 0, 0, 0, 0};
constexpr Row kPE = {0, 0, 0, 1, 0, 0, 0, 1};

// Rows 1..48 in order: 1 F07AD, 2 F07AJ, 3 F07AR, 4 F07AW, 5 F07BD, 6 F07BR,
// 7 F07FD, 8 F07FJ, 9 F07FR, 10 F07FW, 11 F07HD, 12 F07HR, 13 F07MD,
// 14 F07MR, 15 F07NR, 16 F07TJ, 17 F07TW, 18 F08AE, 19 F08AF, 20 F08AG,
// 21 F08AH, 22 F08AJ, 23 F08AK, 24 F08AS, 25 F08AT, 26 F08AU, 27 F08AV,
// 28 F08AW, 29 F08AX, 30 F08CF, 31 F08CG, 32 F08CH, 33 F08CK, 34 F08CT,
// 35 F08CU, 36 F08CV, 37 F08CX, 38 F08FE, 39 F08FS, 40 F08JJ, 41 F08KE,
// 42 F08KS, 43 F08NE, 44 F08NS, 45 F08PE, 46 F08PS, 47 F08SE, 48 F08SS.
struct Key {
    char chapter;  // '7' or '8'
    char a, b;
};
constexpr Key kKeys[48] = {
    {'7', 'A', 'D'}, {'7', 'A', 'J'}, {'7', 'A', 'R'}, {'7', 'A', 'W'}, {'7', 'B', 'D'}, {'7', 'B', 'R'},
    {'7', 'F', 'D'}, {'7', 'F', 'J'}, {'7', 'F', 'R'}, {'7', 'F', 'W'}, {'7', 'H', 'D'}, {'7', 'H', 'R'},
    {'7', 'M', 'D'}, {'7', 'M', 'R'}, {'7', 'N', 'R'}, {'7', 'T', 'J'}, {'7', 'T', 'W'}, {'8', 'A', 'E'},
    {'8', 'A', 'F'}, {'8', 'A', 'G'}, {'8', 'A', 'H'}, {'8', 'A', 'J'}, {'8', 'A', 'K'}, {'8', 'A', 'S'},
    {'8', 'A', 'T'}, {'8', 'A', 'U'}, {'8', 'A', 'V'}, {'8', 'A', 'W'}, {'8', 'A', 'X'}, {'8', 'C', 'F'},
    {'8', 'C', 'G'}, {'8', 'C', 'H'}, {'8', 'C', 'K'}, {'8', 'C', 'T'}, {'8', 'C', 'U'}, {'8', 'C', 'V'},
    {'8', 'C', 'X'}, {'8', 'F', 'E'}, {'8', 'F', 'S'}, {'8', 'J', 'J'}, {'8', 'K', 'E'}, {'8', 'K', 'S'},
    {'8', 'N', 'E'}, {'8', 'N', 'S'}, {'8', 'P', 'E'}, {'8', 'P', 'S'}, {'8', 'S', 'E'}, {'8', 'S', 'S'}};

constexpr std::array<Row, 48> initial_table() {
    std::array<Row, 48> t{};
    for (int r = 1; r <= 48; ++r) {
        Row v = kNB1;
        if (r == 2 || r == 4 || (r >= 13 && r <= 15))
            v = kNB11;
        else if (r >= 18 && r <= 44 && r != 40)
            v = (r == 20 || r == 23 || r == 26 || r == 29 || r == 31 || r == 33 || r == 35 || r == 37)
                    ? kNB11
                    : kNB111;
        else if (r == 45 || r == 46)
            v = kPE;
        t[r - 1] = v;
    }
    return t;
}

// The table lives as long as the library is loaded; nothing resets it.
std::array<Row, 48> g_table = initial_table();

constexpr const char* kF07First = "ABFHMNT";
constexpr const char* kF07Second = "DJRW";
constexpr const char* kF08First = "ACFJKNPS";
constexpr const char* kF08Second = "EFGHJKSTUVWX";

int position(const char* seq, char c) {
    for (int i = 0; seq[i] != '\0'; ++i)
        if (seq[i] == c) return i;
    return -1;
}

// Row 1..48 of index 1..124, or 0 when the index has no row.
int row_of(int index) {
    for (int r = 0; r < 48; ++r) {
        const Key& k = kKeys[r];
        const int a = k.chapter == '7' ? position(kF07First, k.a) : position(kF08First, k.a);
        const int b = k.chapter == '7' ? position(kF07Second, k.b) : position(kF08Second, k.b);
        const int idx = k.chapter == '7' ? 1 + 4 * a + b : 29 + 12 * a + b;
        if (idx == index) return r + 1;
    }
    return 0;
}

}  // namespace

// Index of a routine name: if its third character is "7" or "8" the chapter
// is characters 1-3 and the key letters characters 4 and 5, otherwise the
// chapter is characters 4-6 and the key letters characters 1 and 2.  F07:
// 1 + 4a + b with a in "ABFHMNT", b in "DJRW"; F08: 29 + 12a + b with a in
// "ACFJKNPS", b in "EFGHJKSTUVWX"; 0 for any other chapter or letter.
// Letters compare exactly: only upper-case names are known.  A name shorter
// than 6 characters is read as if blank-padded.
int F07ZAY(std::string_view NAME) {
    char s[6];
    for (int i = 0; i < 6; ++i) s[i] = i < int(NAME.size()) ? NAME[i] : ' ';
    char chapter[3], c1, c2;
    if (s[2] == '7' || s[2] == '8') {
        chapter[0] = s[0], chapter[1] = s[1], chapter[2] = s[2];
        c1 = s[3];
        c2 = s[4];
    } else {
        chapter[0] = s[3], chapter[1] = s[4], chapter[2] = s[5];
        c1 = s[0];
        c2 = s[1];
    }
    if (chapter[0] != 'F' || chapter[1] != '0') return 0;
    if (chapter[2] == '7') {
        const int a = position(kF07First, c1), b = position(kF07Second, c2);
        return (a < 0 || b < 0) ? 0 : 1 + 4 * a + b;
    }
    if (chapter[2] == '8') {
        const int a = position(kF08First, c1), b = position(kF08Second, c2);
        return (a < 0 || b < 0) ? 0 : 29 + 12 * a + b;
    }
    return 0;
}

// Reads (RWFLAG = 0) or stores (any other RWFLAG) parameter ISPEC of the row
// of NAME.  IVAL := -1 when ISPEC is outside 1..8 (nothing is stored), -2
// when NAME has no row.
void F07ZAZ(int ISPEC, std::string_view NAME, int& IVAL, int RWFLAG) {
    if (ISPEC < 1 || ISPEC > 8) {
        IVAL = -1;
        return;
    }
    const int row = row_of(F07ZAY(NAME));
    if (row == 0) {
        IVAL = -2;
        return;
    }
    if (RWFLAG == 0)
        IVAL = g_table[row - 1][ISPEC - 1];
    else
        g_table[row - 1][ISPEC - 1] = IVAL;
}

}  // namespace orven
