// SPDX-License-Identifier: BSD-3-Clause
// Argument checks, their messages and the small text routines they share.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "marshal/marshal.hpp"
#include "orven/services.hpp"

namespace orvenf {
namespace {

// Parameter list and tag of the routine now running.
constexpr std::size_t kPlistLength = 2048;
// The parameter list is a blank-padded buffer of fixed length. ZARGNM splits it at commas, and the
// first blank after the last comma ends the last name.
std::string g_plist(kPlistLength, ' ');
// The first character of the tag is a digit one more than the length of the routine name that
// follows it. For example, "4FOO" names FOO.
std::string g_ptag(30, ' ');

std::string digits(long long n) { return std::to_string(n); }

// Keeps the routine name up to its first blank or control character.
std::string name_part(std::string_view rname) { return std::string(rname.substr(0, ZLEN(rname))); }

}  // namespace

void ZERROR(std::string_view text) { throw CallError{std::string(text)}; }

// Counts the characters before the first one with code 32 or below. For example, "ABC  " gives 3.
int ZLEN(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) <= 32) return static_cast<int>(i);
    return static_cast<int>(text.size());
}

// Blank-fills buf, then writes the digits left-aligned, most significant first, and returns the
// digit count. For example, 1234 with len 3 writes "123", prints the warning and returns 4.
int ZITOC(long long number, char* buf, int len) {
    std::fill(buf, buf + std::max(len, 0), ' ');
    int ndig = 1;
    for (long long q = number / 10; q >= 1; q /= 10) ++ndig;
    long long rest = number;
    long long scale = 1;
    for (int i = 1; i < ndig; ++i) scale *= 10;
    for (int i = 1; i <= ndig; ++i) {
        if (i > len) {
            host().print_stdout("(ZITOC) WARNING : INTEGER LONGER THAN STRING");
            host().print_stdout("");
            return ndig;
        }
        buf[i - 1] = static_cast<char>('0' + rest / scale);
        rest %= scale;
        scale /= 10;
    }
    return ndig;
}

// A non-string returns 1 and leaves buf untouched. A string has up to len characters copied, with
// no blank fill.
int ZGETS(Array a, char* buf, int len) {
    if (host().is_string(a) != 1) return 1;
    host().get_string(a, buf, len, len);
    return 0;
}

namespace {

// The rest of each buffer is blanked, so a shorter list leaves nothing of a longer earlier one for
// ZARGNM to find.
void store_parameter_list(std::string_view plist, std::string_view ptag) {
    // Rewritten in place: no allocation on the call path.
    const std::size_t np = std::min(plist.size(), kPlistLength);
    g_plist.replace(0, np, plist.substr(0, np));
    std::fill(g_plist.begin() + np, g_plist.end(), ' ');
    const std::size_t nt = std::min<std::size_t>(ptag.size(), 30);
    g_ptag.replace(0, nt, ptag.substr(0, nt));
    std::fill(g_ptag.begin() + nt, g_ptag.end(), ' ');
}

// The list and tag in force, as views of the gateways' constant texts.
std::string_view g_current_plist, g_current_ptag;

}  // namespace

// The views in force are saved and the new ones installed; the destructor puts the saved ones
// back. When scopes nest, the outer routine's list therefore returns once the inner scope ends.
ParameterListScope::ParameterListScope(std::string_view plist, std::string_view ptag)
    : plist_(g_current_plist), ptag_(g_current_ptag) {
    g_current_plist = plist;
    g_current_ptag = ptag;
    store_parameter_list(plist, ptag);
}

ParameterListScope::~ParameterListScope() {
    g_current_plist = plist_;
    g_current_ptag = ptag_;
    store_parameter_list(plist_, ptag_);
}

// Returns the index-th name, cut to maxlen. If the tag names another routine or the list is too
// short, it returns the index in digits instead, such as "3". For the list "N,X,INCX", index 2
// ends at the comma and gives "X". Index 3 has no comma after it, ends at the padding blank and
// gives "INCX".
std::string ZARGNM(int index, int maxlen, std::string_view rname) {
    std::string fallback = digits(index).substr(0, std::max(maxlen, 0));
    // The list belongs to the routine whose name the tag carries.
    int n = g_ptag[0] - '0' - 1;
    if (n < 0 || n > 29) return fallback;
    std::string tag_name = g_ptag.substr(1, n);
    std::string own = name_part(rname);
    std::size_t width = std::max(tag_name.size(), own.size());
    if (orven::fixed(tag_name, width) != orven::fixed(own, width)) return fallback;

    std::size_t start = 0;
    for (int k = 1; k < index; ++k) {
        std::size_t comma = g_plist.find(',', start);
        if (comma == std::string::npos) return fallback;
        start = comma + 1;
    }
    // A comma in the buffer's last position leaves no name after it.
    if (start >= kPlistLength) return fallback;
    std::size_t comma = g_plist.find(',', start);
    std::size_t end = comma;
    if (comma == std::string::npos) {
        end = g_plist.find(' ', start);
        if (end == std::string::npos) end = kPlistLength;
    }
    return g_plist.substr(start, std::min<std::size_t>(end - start, std::max(maxlen, 0)));
}

// An empty name prints nothing.
void write_prefix(std::string_view rname) {
    int L = ZLEN(rname);
    if (L <= 0) return;
    host().print_stdout("??? Error using ==> " + name_part(rname) + ".m");
    host().print_stdout("");
}

namespace {

// "RHS argument (name" or, for results, "LHS argument (position".
std::string argument_label(std::string_view rname, Direction dir, Position k, int maxlen) {
    // Results are given by position, since the parameter list names only arguments.
    if (dir == Direction::Results) return "LHS argument (" + digits(k.value);
    return "RHS argument (" + ZARGNM(k.value, maxlen, rname);
}

// The table must hold rows 1..count.
void check_room(int count, int room) {
    // A table too small is an error in the module itself, not in the user's call, hence
    // logic_error rather than CallError.
    if (count > room) throw std::logic_error("an argument table too small for its positions");
}

// The text is fitted to kMessageLength by orven::fixed before it is thrown as a CallError.
[[noreturn]] void fail(std::string text) { ZERROR(orven::fixed(text, kMessageLength)); }

}  // namespace

// The argument count is checked first, so when both counts are wrong the message is about the RHS.
void ZNARGS(std::string_view rname, int nlhs, int nrhs, int req_lhs, int req_rhs) {
    if (nrhs != req_rhs) fail(name_part(rname) + " requires " + digits(req_rhs) + " RHS arguments");
    if (nlhs != req_lhs) fail(name_part(rname) + " requires " + digits(req_lhs) + " LHS arguments");
}

// Rows are reset first so nothing from an earlier call lingers. Strings skip the empty check, so
// an empty string passes, but any other argument with zero elements fails as undefined. Data
// handles are fetched only after every argument has passed.
void ZINPUT(std::string_view rname, Direction dir, const Array* args, ArgTable table, int count) {
    check_room(count, table.size());
    for (Position k : positions(count)) table[k] = ArgRow{};
    for (Position k : positions(count)) {
        ArgRow& row = table[k];
        Array a = args[k.name()];
        // A string is only marked here: its text is read by its conversion.
        bool is_string = host().is_string(a) == 1;
        ZSIZE(a, row.rows, row.cols);
        row.count = row.rows * row.cols;
        if (is_string) {
            row.pr = kStringMarker;
            continue;
        }
        if (row.count == 0) {
            write_prefix(rname);
            fail(argument_label(rname, dir, k, 1024) + ") is undefined");
        }
    }
    for (Position k : positions(count))
        if (table[k].pr != kStringMarker) table[k].pr = host().get_pr(args[k.name()]);
    for (Position k : positions(count)) table[k].pi = host().get_pi(args[k.name()]);
    // An array without numeric data may be sparse: its conversion says so.
    for (Position k : positions(count))
        if (table[k].pr == 0) table[k].sparse = host().is_sparse(args[k.name()]) == 1;
}

// The second dimensions are printed only when either one exceeds 1, so a column vector shows only
// its first dimension.
void dimension_error(std::string_view rname, Direction dir, Position k, std::int64_t sr, std::int64_t sc,
                     std::int64_t er, std::int64_t ec) {
    write_prefix(rname);
    host().print_stdout("Supplied first dimension : " + digits(sr));
    host().print_stdout("Expected first dimension : " + digits(er));
    if (sc > 1 || ec > 1) {
        host().print_stdout("Supplied second dimension: " + digits(sc));
        host().print_stdout("Expected second dimension: " + digits(ec));
    }
    fail(argument_label(rname, dir, k, 15) + ") has incorrect dimension");
}

void out_of_range_error(std::string_view rname, Direction dir, Position k, std::string_view why) {
    write_prefix(rname);
    host().print_stdout(why);
    fail(argument_label(rname, dir, k, 15) + ") is out of range");
}

namespace {

std::string gigabytes(std::int64_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f GB", static_cast<double>(bytes) / 1e9);
    return buf;
}

}  // namespace

// The messages fit the message length for any argument name of 15
// characters, the longest ZARGNM gives.
void array_size_error(std::string_view rname, Position k, std::int64_t elements, std::int64_t most) {
    write_prefix(rname);
    host().print_stdout("Elements of the array asked for: " + digits(elements));
    host().print_stdout("Most elements an array may hold: " + digits(most));
    fail(argument_label(rname, Direction::Arguments, k, 15) + ") asks for an array beyond the size limit");
}

void memory_error(std::string_view rname, Position k, std::int64_t needed, std::int64_t available) {
    write_prefix(rname);
    host().print_stdout("Memory the call's arrays need: " + gigabytes(needed));
    host().print_stdout("Memory free now              : " + gigabytes(std::max<std::int64_t>(available, 0)));
    fail(argument_label(rname, Direction::Arguments, k, 15) + ") asks for more memory than is free");
}

// An expected dimension of 0 means "take what is supplied", and it is written back into er or ec
// for the caller. When ec is 0, the rows must match. When er is 0, any vector passes and er gets
// its length, so 1x5 gives 5. When both are set, an exact match passes, and so does a 1 x er row
// vector where an er x 1 column is expected.
void ZDIMS(std::string_view rname, Direction dir, ArgTable table, DimTable er, DimTable ec, int count) {
    check_room(count, std::min({table.size(), er.size(), ec.size()}));
    for (Position k : positions(count)) {
        ArgRow& row = table[k];
        const std::int64_t sr = row.rows, sc = row.cols;
        bool ok;
        if (er[k] == 0 && ec[k] == 0) {
            ok = true;
            er[k] = sr;
            ec[k] = sc;
        } else if (ec[k] == 0) {
            ok = sr == er[k];
            if (ok) ec[k] = sc;
        } else if (er[k] == 0) {
            ok = sc == 1 || sr == 1;
            if (ok) er[k] = sc == 1 ? sr : sc;
        } else {
            ok = (sr == er[k] && sc == ec[k]) || (ec[k] == 1 && sr == 1 && sc == er[k]);
            if (!ok) dimension_error(rname, dir, k, sr, sc, er[k], ec[k]);
            continue;  // the count stays the expected product
        }
        if (!ok) dimension_error(rname, dir, k, sr, sc, er[k], ec[k]);
        row.count = sr * sc;
    }
}

}  // namespace orvenf
