// Gateways as data.
//
// A gateway turns one MATLAB call into one call of a library routine.  It is
// described by tables -- its parameter list, argument kinds and shapes,
// workspace formulas, the library call and its results -- and run by one
// engine that performs the steps in a fixed order:
//
//   1 store the parameter list      7 set the expected shapes
//   2 check the argument counts     8 check the shapes
//   3 read the size scalars         9 convert the other arguments
//   4 allocate the workspace       10 create the results
//   5 reject empty arguments       11 call the library routine
//   6 convert the shape integers   12 copy the results out
//
// Between steps 9 and 10 the engine checks the gateway's size needs: no
// library routine may reach past the arrays it is given, so an array (or a
// leading dimension) smaller than the routine's sizes require is refused
// with the incorrect-dimension message before the routine runs.
#pragma once

#include <cstdint>
#include <span>

#include "host/host.hpp"

namespace orvenf {

enum class Kind : unsigned char { Integer, Real, Complex, Logical, String };

// What the formulas of a gateway may read, by argument position 1..n.
class Frame {
public:
    // Step 3: the scalar read before any check, truncated; 0 when it is not
    // a finite value in the range of a 4-byte integer (its conversion will
    // reject it before the workspace is used).
    std::int64_t s(int k) const { return scalar_[k]; }
    // Supplied shape of argument k.
    std::int64_t rows(int k) const { return rows_[k]; }
    std::int64_t cols(int k) const { return cols_[k]; }
    std::int64_t numel(int k) const { return rows_[k] * cols_[k]; }
    // The converted value of integer scalar argument k (steps 6 and 9).
    std::int64_t v(int k) const { return value_[k]; }

private:
    friend class Engine;
    static constexpr int kMax = 24;
    std::int64_t scalar_[kMax] = {};
    std::int64_t rows_[kMax] = {};
    std::int64_t cols_[kMax] = {};
    std::int64_t value_[kMax] = {};
};

using Formula = std::int64_t (*)(const Frame&);

// An expected dimension: a constant (0 = free) or the converted value of an
// integer argument converted before the shape check.
struct Dim {
    int arg = 0;
    std::int64_t value = 0;
};
inline constexpr Dim kFree{};
inline constexpr Dim kOne{0, 1};
constexpr Dim of(int arg) { return Dim{arg, 0}; }

// One workspace array or scalar: its kind and size in elements.
struct Slot {
    Kind kind;
    Formula size;
};

// One MATLAB argument: kind, expected shape, whether it is converted before
// the shape check (it sizes another argument's shape), and its slot.
struct Arg {
    Kind kind;
    Dim rows;
    Dim cols;
    bool early;
    int slot;
};

// One result: kind, shape and the slot it is copied from.
struct Result {
    Kind kind;
    Formula rows;
    Formula cols;
    int slot;
};

// A size the routine needs of argument `arg`, checked after conversion:
// its rows, its columns or its length must be at least `least`, or (Value)
// the converted integer itself.
struct Need {
    // Indices: elements 1..least of the integer argument must lie in
    // 1..least (row interchanges that the routine applies to its arrays).
    enum What : unsigned char { Rows, Cols, Length, Value, Indices };
    int arg;
    What what;
    Formula least;
};

// The workspace of one call, as the library call sees it.
class Workspace {
public:
    double* r(int slot) const { return static_cast<double*>(ptr_[slot]); }
    double* c(int slot) const { return static_cast<double*>(ptr_[slot]); }
    int* i(int slot) const { return static_cast<int*>(ptr_[slot]); }
    int& iv(int slot) const { return *static_cast<int*>(ptr_[slot]); }
    char* text(int slot) const { return static_cast<char*>(ptr_[slot]); }
    int text_length(int slot) const { return static_cast<int>(size_[slot]); }

private:
    friend class Engine;
    static constexpr int kMax = 24;
    void* ptr_[kMax] = {};
    std::int64_t size_[kMax] = {};
};

struct Gateway {
    const char* name;   // six lower-case characters
    const char* plist;  // comma-separated argument names, one blank after the last
    std::span<const Arg> args;
    std::span<const Slot> slots;
    std::span<const Result> results;
    std::span<const Need> needs;
    void (*call)(const Workspace&);
};

// Runs a gateway for one MATLAB call (arguments after the routine name).
void run_gateway(const Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs);

// Formula helpers.
constexpr std::int64_t max1(std::int64_t v) { return v > 1 ? v : 1; }
inline constexpr Formula kUnit = [](const Frame&) -> std::int64_t { return 1; };

}  // namespace orvenf
