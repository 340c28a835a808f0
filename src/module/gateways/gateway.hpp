// SPDX-License-Identifier: BSD-3-Clause
// Gateways as data: the vocabulary a gateway is written in.
//
// A gateway turns one MATLAB call into one call of a library routine.  It is
// written as tables that read like its call form, and run by one engine
// (engine.cpp, class Engine) whose run() takes the steps in a fixed order:
//
//   store the parameter list          size the workspace (the size
//   check the argument counts           scalars; each supplied array
//   read the shapes (no empty           must fit its workspace)
//     numeric argument)               check the needs that follow from
//   convert the early integers          the shapes
//   check the shapes against the      allocate
//     expected ones                   convert the other arguments
//                                     check the remaining needs
//                                     create the results, call the
//                                       routine, copy the results out
//
// Every check that does not need the workspace comes before it is taken, so
// an inconsistent call is refused at once and never allocates; what is left
// is a genuine request, refused with one clear message when the memory
// available now cannot hold it.
//
// A gateway file looks like this (names are those of the call form):
//
//   namespace orvenf::gateways::f02aaf {
//   using namespace gw;
//   ORVENF_ARGUMENTS(a, ia, n, ifail);      // call order; the parameter list
//   ORVENF_WORK(EVAL, WORK);                // the gateway's own arrays
//   constexpr Argument kArguments[] = {
//       {a, Real, matrix(ia, n)}, {ia, Int, early}, {n, Int, early}, {ifail, Int}};
//   constexpr WorkArray kWork[] = {{EVAL, Real, Sz<n>}, {WORK, Real, Sz<n>}};
//   constexpr Result kResults[] = {{EVAL, Val<n>, one}, {ifail}};
//   void call(const Workspace& w) { orven::F02AAF(w.r(a), ...); }
//   ORVENF_GATEWAY(f02aaf);
//   }
//
// Formulas are small expressions over argument names: Sz<k> is the scalar
// read before any check (it sizes workspace only), Val<k> the converted
// value of integer argument k (it sizes results and needs), rows<k>,
// cols<k> and numel<k> the supplied shape, Lit<c> a constant (one for 1),
// with +, -, *, min, max and max1.  Sz and Val cannot meet in one formula, a workspace size cannot read a
// converted value and a result cannot read an unchecked scalar: each is a
// compile-time error.  Static checks make sure the arguments are listed in
// call order, every name is declared exactly once, shapes read only early
// integer scalars, and results and needs name declared entries.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/host.hpp"
#include "marshal/callee.hpp"

namespace orvenf {

// Function: a MATLAB function, named by a string or given as a handle.
enum class Kind : unsigned char { Integer, Real, Complex, Logical, String, Function };

class Engine;

namespace gw {

inline constexpr Kind Int = Kind::Integer;
inline constexpr Kind Real = Kind::Real;
inline constexpr Kind Cplx = Kind::Complex;
inline constexpr Kind Logical = Kind::Logical;
inline constexpr Kind Text = Kind::String;
inline constexpr Kind Fn = Kind::Function;

// Arguments and workspace arrays of one gateway, together.
inline constexpr int kMaxNames = 32;

// ------------------------------------------------------------ frames

struct FrameData {
    std::int64_t scalar[kMaxNames] = {};  // read before any check, truncated
    std::int64_t value[kMaxNames] = {};   // converted integer scalars
    std::int64_t rows[kMaxNames] = {};    // supplied shapes
    std::int64_t cols[kMaxNames] = {};
};

// The supplied shapes, which every formula may read.
class Shapes {
public:
    explicit Shapes(const FrameData& f) : f_(f) {}
    std::int64_t rows(int k) const { return f_.rows[k]; }
    std::int64_t cols(int k) const { return f_.cols[k]; }
    std::int64_t numel(int k) const { return f_.rows[k] * f_.cols[k]; }

protected:
    const FrameData& f_;
};

// What a workspace formula may read: the scalars read before any check.
// A negative scalar sizes nothing: read as 0, so that a product of two
// negative sizes (a leading dimension of -2^31 squared) cannot become a
// huge positive size.
class Sizes : public Shapes {
public:
    using Shapes::Shapes;
    std::int64_t s(int k) const { return f_.scalar[k] > 0 ? f_.scalar[k] : 0; }
};

// What a result shape or a need may read: the converted integers.
class Values : public Shapes {
public:
    using Shapes::Shapes;
    std::int64_t v(int k) const { return f_.value[k]; }
    // The same as the library receives it: a 4-byte integer (the
    // conversion refuses values outside its range).
    int integer(int k) const { return static_cast<int>(f_.value[k]); }
};

// ------------------------------------------------------------ formulas

enum class Phase : unsigned char { Any, Sizes, Values };

constexpr Phase join(Phase a, Phase b) {
    return a == Phase::Any ? b : (b == Phase::Any || b == a) ? a : throw "a formula mixes Sz<> and Val<>";
}

// A formula: its phase, and `uses`, the integer arguments it reads (by
// Sz<> or Val<>).
template <class X>
concept Formula = requires {
    { X::phase } -> std::convertible_to<Phase>;
    { X::uses } -> std::convertible_to<std::uint64_t>;
};

template <int K>
struct ScalarOf {
    static constexpr Phase phase = Phase::Sizes;
    static constexpr std::uint64_t uses = std::uint64_t{1} << K;
    static std::int64_t eval(const Sizes& z) { return z.s(K); }
};
template <int K>
struct ValueOf {
    static constexpr Phase phase = Phase::Values;
    static constexpr std::uint64_t uses = std::uint64_t{1} << K;
    static std::int64_t eval(const Values& z) { return z.v(K); }
};
template <int K>
struct RowsOf {
    static constexpr Phase phase = Phase::Any;
    static constexpr std::uint64_t uses = 0;
    static std::int64_t eval(const auto& z) { return z.rows(K); }
};
template <int K>
struct ColsOf {
    static constexpr Phase phase = Phase::Any;
    static constexpr std::uint64_t uses = 0;
    static std::int64_t eval(const auto& z) { return z.cols(K); }
};
template <int K>
struct NumelOf {
    static constexpr Phase phase = Phase::Any;
    static constexpr std::uint64_t uses = 0;
    static std::int64_t eval(const auto& z) { return z.numel(K); }
};
template <std::int64_t C>
struct Const {
    static constexpr Phase phase = Phase::Any;
    static constexpr std::uint64_t uses = 0;
    static std::int64_t eval(const auto&) { return C; }
};

template <class A, class B, class Op>
struct Binary {
    static constexpr Phase phase = join(A::phase, B::phase);
    static constexpr std::uint64_t uses = A::uses | B::uses;
    static std::int64_t eval(const auto& z) { return Op{}(A::eval(z), B::eval(z)); }
};
struct OpAdd {
    constexpr std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a + b; }
};
struct OpSub {
    constexpr std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a - b; }
};
struct OpMul {
    constexpr std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a * b; }
};
struct OpMin {
    constexpr std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a < b ? a : b; }
};
struct OpMax {
    constexpr std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a > b ? a : b; }
};

template <auto K>
inline constexpr ScalarOf<static_cast<int>(K)> Sz{};
template <auto K>
inline constexpr ValueOf<static_cast<int>(K)> Val{};
template <auto K>
inline constexpr RowsOf<static_cast<int>(K)> rows{};
template <auto K>
inline constexpr ColsOf<static_cast<int>(K)> cols{};
template <auto K>
inline constexpr NumelOf<static_cast<int>(K)> numel{};
template <std::int64_t C>
inline constexpr Const<C> Lit{};
inline constexpr Const<1> one{};

template <Formula A, Formula B>
constexpr Binary<A, B, OpAdd> operator+(A, B) {
    return {};
}
template <Formula A, Formula B>
constexpr Binary<A, B, OpSub> operator-(A, B) {
    return {};
}
template <Formula A, Formula B>
constexpr Binary<A, B, OpMul> operator*(A, B) {
    return {};
}
template <Formula A, Formula B>
constexpr Binary<A, B, OpMin> min(A, B) {
    return {};
}
template <Formula A, Formula B>
constexpr Binary<A, B, OpMax> max(A, B) {
    return {};
}
template <Formula A>
constexpr Binary<A, Const<1>, OpMax> max1(A) {
    return {};
}

using SizeFn = std::int64_t (*)(const Sizes&);
using ValueFn = std::int64_t (*)(const Values&);

// A formula of the workspace phase, type-erased, with the size arguments
// it reads (a request too large for the memory names one of them).
struct SizeFormula {
    SizeFn fn = nullptr;
    // Whether a formula was given: the static checks ask this, not fn, since
    // a function's address is no constant to compare once the sanitizers
    // keep null-pointer checks.
    bool given = false;
    std::uint64_t uses = 0;
    constexpr SizeFormula() = default;
    template <Formula X>
    requires(X::phase != Phase::Values) constexpr SizeFormula(X)
        : fn([](const Sizes& z) { return X::eval(z); }), given(true), uses(X::uses) {}
};

// A formula of the values phase, type-erased, with the integer arguments
// it reads (a need that reads only early ones is checked before the
// workspace exists).
struct ValueFormula {
    ValueFn fn = nullptr;
    std::uint64_t uses = 0;
    constexpr ValueFormula() = default;
    template <Formula X>
    requires(X::phase != Phase::Sizes) constexpr ValueFormula(X)
        : fn([](const Values& z) { return X::eval(z); }), uses(X::uses) {}
};

// ------------------------------------------------------------ shapes

// One expected dimension: the converted value of an early integer argument,
// or a constant (0 = free).
struct Dim {
    int arg = -1;
    std::int64_t value = 0;
};
constexpr Dim by(int k) { return Dim{k, 0}; }
constexpr Dim exactly(std::int64_t v) { return Dim{-1, v}; }
inline constexpr Dim any{};

struct Shape {
    Dim rows, cols;
};
constexpr Shape shape(Dim r, Dim c) { return Shape{r, c}; }
// IA x N: exactly that many rows and columns.
constexpr Shape matrix(int r, int c) { return Shape{by(r), by(c)}; }
// LDA x free: exactly that many rows, any number of columns.
constexpr Shape rows_by(int r) { return Shape{by(r), any}; }
inline constexpr Shape scalar{exactly(1), exactly(1)};
inline constexpr Shape vector{any, exactly(1)};
inline constexpr Shape free_shape{any, any};

struct EarlyTag {};
// An integer scalar converted before the shape check (it sizes shapes).
inline constexpr EarlyTag early{};

struct ReadOnlyTag {};
// A real array the routine only reads (its parameter is const): it reads
// the caller's values where they are when the host holds them as they
// stand, and the gateway passes it with Workspace::in.
inline constexpr ReadOnlyTag read_only{};

// ------------------------------------------------------------ rows

// One MATLAB argument, in call order: its name, kind and expected shape.
// Its workspace holds the expected shape (S of the integers the shape
// names, the supplied rows or columns where the shape is free) unless a
// size is given.
struct Argument {
    int name;
    Kind kind;
    Shape shape = scalar;
    bool is_early = false;
    SizeFormula size{};
    bool is_read_only = false;

    constexpr Argument(int k, Kind kd, Shape sh = scalar) : name(k), kind(kd), shape(sh) {}
    constexpr Argument(int k, Kind kd, Shape sh, ReadOnlyTag)
        : name(k), kind(kd), shape(sh), is_read_only(true) {}
    constexpr Argument(int k, Kind kd, EarlyTag) : name(k), kind(kd), is_early(true) {}
    constexpr Argument(int k, Kind kd, Shape sh, SizeFormula sz) : name(k), kind(kd), shape(sh), size(sz) {}
};

// One workspace array of the gateway's own: name, kind, size in elements.
struct WorkArray {
    int name;
    Kind kind;
    SizeFormula size;
};

// One result: the argument or array it is copied from (its kind is that
// entry's kind) and its shape.  A name alone is a 1 x 1 result.
struct Result {
    int name;
    ValueFormula rows{Const<1>{}};
    ValueFormula cols{Const<1>{}};
};

// A size the routine needs of argument `arg`, checked after the shapes: its
// rows, columns or length at least `least`; a leading dimension at least
// `least` (Leading, for the leading dimension of an output); the elements
// 1..least of an integer array within 1..least (Indices); or a check of the
// gateway's own over the converted contents (Content).
struct Need;
class Workspace;
using ContentCheck = void (*)(const Values&, const Workspace&, std::string_view rname);

struct Need {
    enum What : unsigned char { Rows, Cols, Length, Leading, Indices, Content };
    int arg;
    What what;
    ValueFormula least{};
    ContentCheck check = nullptr;
};
constexpr Need rows_at_least(int k, ValueFormula f) { return {k, Need::Rows, f}; }
constexpr Need cols_at_least(int k, ValueFormula f) { return {k, Need::Cols, f}; }
constexpr Need length_at_least(int k, ValueFormula f) { return {k, Need::Length, f}; }
constexpr Need leading_at_least(int k, ValueFormula f) { return {k, Need::Leading, f}; }
constexpr Need indices_within(int k, ValueFormula f) { return {k, Need::Indices, f}; }
constexpr Need content(int k, ContentCheck c) { return {k, Need::Content, {}, c}; }

// ------------------------------------------------------------ workspace

// The workspace of one call, as the library call sees it, by name.  An
// accessor of the wrong kind for its entry is a fault of the gateway and
// ends the call as an internal error, and so is r() of a read-only array
// (in() reads it).
class Workspace {
public:
    double* r(int k) const { return static_cast<double*>(writable(k, Kind::Real)); }
    const double* in(int k) const { return static_cast<const double*>(at(k, Kind::Real)); }
    double* c(int k) const { return static_cast<double*>(at(k, Kind::Complex)); }
    int* i(int k) const { return static_cast<int*>(at(k, Kind::Integer)); }
    int& iv(int k) const { return *static_cast<int*>(at(k, Kind::Integer)); }
    int* l(int k) const { return static_cast<int*>(at(k, Kind::Logical)); }
    int& lv(int k) const { return *static_cast<int*>(at(k, Kind::Logical)); }
    char* text(int k) const { return static_cast<char*>(at(k, Kind::String)); }
    // The function an argument of kind Function names.
    Callee function(int k) const;
    int text_length(int k) const { return static_cast<int>(size_[k]); }
    std::int64_t size(int k) const { return size_[k]; }

private:
    friend class ::orvenf::Engine;
    void* at(int k, Kind kind) const;
    void* writable(int k, Kind kind) const;
    void* ptr_[kMaxNames] = {};
    bool read_only_[kMaxNames] = {};
    std::int64_t size_[kMaxNames] = {};
    Kind kind_[kMaxNames] = {};
    Array handle_[kMaxNames] = {};  // a function handle given for a Function
};

// ------------------------------------------------------------ the gateway

struct Gateway {
    std::string_view name;   // six lower-case characters
    std::string_view plist;  // comma-separated argument names, one blank after the last
    std::span<const Argument> args;
    std::span<const WorkArray> work;
    std::span<const Result> results;
    std::span<const Need> needs;
    void (*call)(const Workspace&);
};

// The parameter list "a,ia,n,ifail " made from the names as written.
template <std::size_t N>
struct ParameterList {
    char text[N + 1] = {};
    std::size_t length = 0;
    constexpr explicit ParameterList(const char (&names)[N]) {
        for (std::size_t i = 0; i + 1 < N; ++i)
            if (names[i] != ' ') text[length++] = names[i];
        text[length++] = ' ';
    }
    constexpr std::string_view view() const { return {text, length}; }
};

// Defaults for a gateway without arrays of its own or needs.
inline constexpr std::span<const WorkArray> kWork{};
inline constexpr std::span<const Need> kNeeds{};

// ------------------------------------------------------------ static checks

constexpr bool in_call_order(std::span<const Argument> args) {
    for (std::size_t k = 0; k < args.size(); ++k)
        if (args[k].name != static_cast<int>(k)) return false;
    return true;
}

constexpr bool shapes_read_early_integers(std::span<const Argument> args) {
    auto ok = [&](Dim d) {
        if (d.arg < 0) return true;
        if (d.arg >= static_cast<int>(args.size())) return false;
        const Argument& a = args[d.arg];
        return a.is_early && a.kind == Kind::Integer;
    };
    for (const Argument& a : args) {
        if (!ok(a.shape.rows) || !ok(a.shape.cols)) return false;
        if (a.is_early && a.kind != Kind::Integer) return false;
        if (a.is_read_only && a.kind != Kind::Real) return false;
    }
    return true;
}

constexpr bool every_name_declared_once(std::span<const Argument> args, std::span<const WorkArray> work,
                                        int count) {
    if (count > kMaxNames) return false;
    for (int k = 0; k < count; ++k) {
        int seen = 0;
        for (const Argument& a : args) seen += a.name == k;
        for (const WorkArray& w : work) seen += w.name == k;
        if (seen != 1) return false;
    }
    for (const WorkArray& w : work)
        if (w.name < static_cast<int>(args.size()) || w.name >= count || !w.size.given) return false;
    return true;
}

constexpr bool names_declared(std::span<const Result> results, std::span<const Need> needs, int nargs,
                              int count) {
    for (const Result& r : results)
        if (r.name < 0 || r.name >= count) return false;
    for (const Need& n : needs)
        if (n.arg < 0 || n.arg >= nargs) return false;
    return true;
}

}  // namespace gw

// Runs a gateway for one MATLAB call (arguments after the routine name).
void run_gateway(const gw::Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs);

namespace gw {

// The refusals a content check makes, of the argument `name` (0-based, as
// the gateway names it): its incorrect dimension, the supplied and
// expected dimensions shown first; or its contents out of range, `why`
// shown first (which element, and the range it must lie in).
[[noreturn]] void incorrect_dimension(std::string_view rname, int name, std::int64_t supplied_rows,
                                      std::int64_t supplied_cols, std::int64_t expected_rows,
                                      std::int64_t expected_cols);
[[noreturn]] void out_of_range(std::string_view rname, int name, std::string_view why);

}  // namespace gw

// ------------------------------------------------------------ results of a callback

// What a MATLAB function called back must return in one position: kind,
// expected rows and columns (0 = free), and where its converted values go
// (`capacity` elements).
struct Expected {
    Kind kind;
    std::int64_t rows;
    std::int64_t cols;
    void* dest;
    std::int64_t capacity;
};

// Checks and converts the results a MATLAB function returned to the module,
// in the results direction ("LHS argument (k) ..."): none empty, each of its
// expected shape and kind.  `fname` names the function in messages.
void take_results(std::string_view fname, const Array* results, std::span<const Expected> expected);

}  // namespace orvenf

// Declares the arguments of a gateway, in call order, and its parameter list.
#define ORVENF_ARGUMENTS(...)                                \
    enum ArgumentName : int { __VA_ARGS__, kArgumentCount }; \
    inline constexpr ::orvenf::gw::ParameterList kParameterList { #__VA_ARGS__ }

// Declares the gateway's own workspace arrays (after the arguments).
#define ORVENF_WORK(...) \
    enum WorkName : int { kWorkBefore_ = kArgumentCount - 1, __VA_OPT__(__VA_ARGS__, ) kNameCount }

// Checks the tables and defines the gateway `name` of this namespace.
#define ORVENF_GATEWAY(routine)                                                                       \
    static_assert(::orvenf::gw::in_call_order(kArguments), "arguments must be listed in call order"); \
    static_assert(::orvenf::gw::shapes_read_early_integers(kArguments),                               \
                  "shapes may read only early integers; read_only is for real arrays");               \
    static_assert(::orvenf::gw::every_name_declared_once(kArguments, kWork, kNameCount),              \
                  "every argument and array must be declared exactly once");                          \
    static_assert(::orvenf::gw::names_declared(kResults, kNeeds, kArgumentCount, kNameCount),         \
                  "results and needs must name declared entries");                                    \
    extern const ::orvenf::gw::Gateway gateway;                                                       \
    const ::orvenf::gw::Gateway gateway {                                                             \
#routine, kParameterList.view(), kArguments, kWork, kResults, kNeeds, call                    \
    }
