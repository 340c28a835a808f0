// SPDX-License-Identifier: BSD-3-Clause
// Marshalling between the MATLAB host and the library: argument checks and
// their messages, conversions both ways, workspace, line output and calls
// back into MATLAB.  Everything here talks to the host of the current call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.hpp"

namespace orvenf {

// ------------------------------------------------------------ current host

Host& host();

// Makes h the host of the current call and routes the library's message
// lines to its command window; restores the previous state when it ends.
class HostScope {
public:
    explicit HostScope(Host& h);
    ~HostScope();
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;

private:
    Host* previous_;
};

// ------------------------------------------------------------ errors

// A MATLAB-side error: carried up to the entry point, which shows the text
// as the error of the statement.
struct CallError {
    std::string text;
};

// Length of a composed message: longer messages are cut, shorter padded.
inline constexpr std::size_t kMessageLength = 72;

// Ends the call with the text as the MATLAB error.
[[noreturn]] void ZERROR(std::string_view text);

// ------------------------------------------------------------ text routines

// Number of leading characters before the first one whose code is 32 or less.
int ZLEN(std::string_view text);

// Writes the decimal digits of a non-negative number from the start of buf
// (len characters, blank-filled first); returns the digit count.
int ZITOC(long long number, char* buf, int len);

// 1 when the argument is not a string (buf unchanged); otherwise reads it
// into buf, at most len characters, and returns 0.
int ZGETS(Array a, char* buf, int len);

// Stores the parameter list and the tag of the routine now running, for as
// long as the scope lives; the list of an outer call (one that called back
// into MATLAB, which called the module again) comes back when it ends.
class ParameterListScope {
public:
    ParameterListScope(std::string_view plist, std::string_view ptag);
    ~ParameterListScope();
    ParameterListScope(const ParameterListScope&) = delete;
    ParameterListScope& operator=(const ParameterListScope&) = delete;

private:
    std::string_view plist_, ptag_;
};

// Name of argument `index` of routine `rname` for messages, at most
// `maxlen` characters; its digits when the list does not name it.
std::string ZARGNM(int index, int maxlen, std::string_view rname);

// ------------------------------------------------------------ positions

// A 1-based position in a list of arguments or results: how the messages
// and the argument and result tables count.  A gateway names its
// arguments 0-based, in call order; Position::of_name is the one
// conversion between the two.
struct Position {
    int value;
    constexpr explicit Position(int one_based) : value(one_based) {}
    static constexpr Position of_name(int name) { return Position(name + 1); }
    constexpr int name() const { return value - 1; }
    friend constexpr bool operator==(Position, Position) = default;
};

// Positions 1..count, in order: for (Position k : positions(count)).
class positions {
public:
    constexpr explicit positions(int count) : count_(count) {}
    struct iterator {
        int value;
        constexpr Position operator*() const { return Position(value); }
        constexpr iterator& operator++() {
            ++value;
            return *this;
        }
        friend constexpr bool operator==(iterator, iterator) = default;
    };
    constexpr iterator begin() const { return {1}; }
    constexpr iterator end() const { return {count_ + 1}; }

private:
    int count_;
};

// Rows held by the caller (on its stack: a call of the module that calls
// back into MATLAB may be entered again), one for each position 1..n;
// rows[0] is never used.
template <class Row>
class PositionTable {
public:
    template <std::size_t N>
    constexpr PositionTable(Row (&rows)[N]) : rows_(rows) {}
    constexpr Row& operator[](Position k) const { return rows_[static_cast<std::size_t>(k.value)]; }
    // The positions the table has room for.
    constexpr int size() const { return static_cast<int>(rows_.size()) - 1; }

private:
    std::span<Row> rows_;
};

// ------------------------------------------------------------ argument table

inline constexpr Data kStringMarker = -1010;

struct ArgRow {
    Data pr = 0;
    Data pi = 0;
    std::int64_t rows = 0;
    std::int64_t cols = 0;
    std::int64_t count = 0;
    bool sparse = false;  // a sparse array (no data handles): its refusal says so
};

using ArgTable = PositionTable<ArgRow>;
// Expected rows or columns by position; 0 is free.
using DimTable = PositionTable<std::int64_t>;

// Direction of a check: the arguments a MATLAB caller passed to a gateway
// (named by their names, "RHS argument (a)"), or the results a MATLAB
// function the module called returned (named by position, "LHS argument (1)").
enum class Direction { Arguments, Results };

void ZNARGS(std::string_view rname, int nlhs, int nrhs, int req_lhs, int req_rhs);
void ZINPUT(std::string_view rname, Direction dir, const Array* args, ArgTable table, int count);

// Checks the supplied shapes of positions 1..count against the expected
// ones and fixes the free dimensions.
void ZDIMS(std::string_view rname, Direction dir, ArgTable table, DimTable er, DimTable ec, int count);

// The standard-output prefix written before a check's message.
void write_prefix(std::string_view rname);

// Reports argument k as of incorrect dimension (supplied and expected
// dimensions on standard output first) and ends the call.
[[noreturn]] void dimension_error(std::string_view rname, Direction dir, Position k, std::int64_t sr,
                                  std::int64_t sc, std::int64_t er, std::int64_t ec);

// Reports argument k as out of range (after the prefix, `why` on standard
// output: which element, and the range it must lie in) and ends the call.
[[noreturn]] void out_of_range_error(std::string_view rname, Direction dir, Position k, std::string_view why);

// Refusals of a request that cannot be served, naming the argument k that
// asks for it, before any memory is taken: an array of more elements than
// an array may hold (`most`: the library counts its 8-byte values in 4-byte
// integers), or more memory than is free now.  The numbers go to standard
// output first.
[[noreturn]] void array_size_error(std::string_view rname, Position k, std::int64_t elements,
                                   std::int64_t most);
[[noreturn]] void memory_error(std::string_view rname, Position k, std::int64_t needed,
                               std::int64_t available);

// Most 8-byte values one array may hold.
inline constexpr std::int64_t kMaxElements = 2147483647;

// ------------------------------------------------------------ conversions

// Each converts argument k of the table into dest, which holds `capacity`
// elements; only min(count, capacity) elements are touched.  A value of
// the wrong kind ends the call with the kind's message.
void ZTOINT(std::string_view rname, Direction dir, Position k, int* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer);
void ZTOREA(std::string_view rname, Direction dir, Position k, double* dest, std::int64_t capacity,
            const ArgTable& table);
void ZTOCPX(std::string_view rname, Direction dir, Position k, double* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer);
void ZTOLOG(std::string_view rname, Direction dir, Position k, int* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer);
void ZTOSTR(std::string_view rname, Direction dir, Position k, char* dest, int len, const ArgTable& table,
            const Array* args);

// The caller's own values of real argument k, when a routine that only
// reads them can read them where they are: 8-byte reals without an
// imaginary part, `elements` of them exactly.  nullptr otherwise (the
// argument is then converted into workspace, and ZTOREA reports what it
// finds wrong).
const double* real_in_place(const ArgTable& table, Position k, std::int64_t elements);

// Whether converting the argument or filling the result needs the
// conversion buffer: the host cannot show its data as 8-byte reals.
bool staging_needed(const ArgRow& row);

struct ResultRow {
    Array handle = nullptr;
    Data pr = 0;
    Data pi = 0;
    std::int64_t rows = 0;
    std::int64_t cols = 0;
    std::int64_t count = 0;
    int complex_flag = 0;
};

using ResultTable = PositionTable<ResultRow>;

void ZCREAT(Array* plhs, ResultTable results, int count);
bool staging_needed(const ResultRow& row);
// Each copies the first min(count, capacity) elements of src, which holds
// `capacity`, into result k; a longer result keeps its zeros beyond them.
void ZFRINT(const int* src, std::int64_t capacity, Position k, const ResultTable& results,
            std::span<double> buffer);
void ZFRREA(const double* src, std::int64_t capacity, Position k, const ResultTable& results);
void ZFRCPX(const double* src, std::int64_t capacity, Position k, const ResultTable& results,
            std::span<double> buffer);
void ZFRLOG(const int* src, std::int64_t capacity, Position k, const ResultTable& results,
            std::span<double> buffer);

// ------------------------------------------------------------ services

// Workspace of max(count, 1) zero-filled units of 8 bytes for this call.
void* ZALLOC(std::int64_t count);
// The same, or nullptr when the host cannot provide it.
void* try_alloc(std::int64_t count);
// The same without the zeros, for memory written before it is read.
void* try_alloc_unfilled(std::int64_t count);
void ZSIZE(Array a, std::int64_t& rows, std::int64_t& cols);
double ZSCALR(Array a);
// One line in the command window; nothing for a negative unit.
void ZDISP(int unit, std::string_view text);
int ZCALL(int nlhs, Array* plhs, int nrhs, Array* prhs, std::string_view name);
int ZGLOBL(std::string_view rname, std::string_view variable);
void ZVERSN();

}  // namespace orvenf
