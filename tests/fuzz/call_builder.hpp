// SPDX-License-Identifier: BSD-3-Clause
// Calls of the module built from each gateway's own tables, for fuzzing.
//
// A call starts valid: one common order n for every size-like integer,
// arrays of exactly the shapes the argument table and the needs ask for,
// option letters from the set the routine accepts, IFAIL in each of its
// modes.  Its arrays then receive hostile values (NaN, infinities, -0,
// denormals, 1e+-300, exact zeros, graded and repeated entries), and at
// most one perturbation follows: a size of 0 or 1 or another order, a
// leading dimension larger than needed, an array one element short, a size
// off by one, an option outside the set, a non-integer or out-of-range
// integer, an empty, 3-D or wrongly kinded array, a wrong result count.
//
// Everything is derived from the tables (gateway.hpp), so a new gateway is
// fuzzed with no new code.  Integer arguments are classified as sizes (early
// ones, and those the needs or result shapes read), status (ifail, info)
// and options (the rest).  A few argument names carry structure that the
// tables cannot state (pivots, envelope row widths, a sparse factorization):
// for them the builder knows how to make valid contents, so the routines are
// reached past the gateway's content checks.
//
// Every choice comes from a Choices source: a seeded generator in the
// in-process driver, the input bytes in the coverage-guided one.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gateways/gateway.hpp"
#include "gateways/table.hpp"
#include "host/test_host.hpp"

namespace orvenf::fuzz {

// ------------------------------------------------------------ choices

class Choices {
public:
    virtual ~Choices() = default;
    // At least `bytes` bytes' worth of fresh bits.
    virtual std::uint64_t bits(int bytes) = 0;

    std::uint64_t below(std::uint64_t n) {
        if (n <= 1) return 0;
        const int bytes = n <= 256 ? 1 : n <= 65536 ? 2 : 8;
        return bits(bytes) % n;
    }
    bool chance(unsigned one_in) { return below(one_in) == 0; }
    template <class T, std::size_t N>
    const T& pick(const T (&v)[N]) {
        return v[below(N)];
    }
    double uniform() { return static_cast<double>(bits(8) >> 11) * 0x1p-53; }  // [0, 1)
};

class SeededChoices final : public Choices {
public:
    explicit SeededChoices(std::uint64_t seed) : rng_(seed) {}
    std::uint64_t bits(int) override { return rng_(); }

private:
    std::mt19937_64 rng_;
};

// The fuzzer's input, little-endian; zeros once it runs out, so every input
// makes a call.
class ByteChoices final : public Choices {
public:
    ByteChoices(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    std::uint64_t bits(int bytes) override {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes && n_ > 0; ++i, --n_) v |= std::uint64_t{*p_++} << (8 * i);
        return v;
    }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

inline std::uint64_t mix(std::uint64_t x) {  // splitmix64 finaliser
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The seed of call `index` of routine `name` in a run seeded with `seed`.
inline std::uint64_t call_seed(std::uint64_t seed, std::string_view name, std::uint64_t index) {
    std::uint64_t h = 1469598103934665603ULL;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return mix(mix(seed) ^ h ^ mix(index + 0x51ed27));
}

// ------------------------------------------------------------ what a gateway takes

enum class Role : unsigned char {
    Array,     // real or complex array
    IntArray,  // integer array (pivots, row widths, indices)
    Size,      // integer that sizes something: one common order n
    Option,    // integer option (JOB, ISELCT, MTYPE)
    Status,    // IFAIL / INFO
    Scalar,    // real or complex scalar (a tolerance, a bound)
    Logical,
    Text,      // option letter
    Function,  // a MATLAB function the routine calls back, by name or handle
};

struct Routine {
    const gw::Gateway* g = nullptr;
    std::string name;
    std::vector<std::string> names;  // argument names, from the parameter list
    std::vector<Role> roles;

    int find(std::string_view arg) const {
        for (std::size_t k = 0; k < names.size(); ++k)
            if (names[k] == arg) return static_cast<int>(k);
        return -1;
    }
};

inline bool is_scalar_shape(const gw::Shape& s) {
    return s.rows.arg < 0 && s.rows.value == 1 && s.cols.arg < 0 && s.cols.value == 1;
}

inline Routine describe(const RoutineEntry& e) {
    Routine r;
    r.g = e.gateway;
    r.name = e.name;
    std::string cur;
    for (char c : e.gateway->plist) {
        if (c == ',' || c == ' ') {
            if (!cur.empty()) r.names.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) r.names.push_back(cur);
    r.names.resize(e.gateway->args.size());
    // Integers that a need or a result shape reads are sizes.
    std::uint64_t read = 0;
    for (const gw::Need& nd : e.gateway->needs) read |= nd.least.uses;
    for (const gw::Result& res : e.gateway->results) read |= res.rows.uses | res.cols.uses;
    for (const gw::Argument& a : e.gateway->args) {
        const std::string& nm = r.names[a.name];
        const bool scalar = is_scalar_shape(a.shape);
        Role role;
        switch (a.kind) {
            case Kind::Integer:
                if (!scalar && !a.is_early)
                    role = Role::IntArray;
                else if (nm == "ifail" || nm == "info")
                    role = Role::Status;
                else if (a.is_early || (read >> a.name & 1) || nm == "n" || nm == "m")
                    role = Role::Size;
                else
                    role = Role::Option;
                break;
            case Kind::Real:
            case Kind::Complex:
                role = scalar ? Role::Scalar : Role::Array;
                break;
            case Kind::Logical:
                role = Role::Logical;
                break;
            case Kind::Function:
                role = Role::Function;
                break;
            default:
                role = Role::Text;
                break;
        }
        r.roles.push_back(role);
    }
    return r;
}

// The routines of the name table that have a gateway, in table order.
inline const std::vector<Routine>& routines() {
    static const std::vector<Routine> all = [] {
        std::vector<Routine> v;
        for (const RoutineEntry& e : routine_table())
            if (e.gateway) v.push_back(describe(e));
        return v;
    }();
    return all;
}

// ------------------------------------------------------------ a call

// One argument as the caller passes it.
struct Value {
    enum Type : unsigned char { Numeric, String, Cell, Handle } type = Numeric;
    std::int64_t m = 1, n = 1;  // n counts every page of a 3-D array
    int pages = 1;              // > 1: shown to MATLAB as m x n/pages x pages
    bool complex = false;
    std::vector<double> re, im;
    std::string text;  // a string, column-major; rows = m
};

struct Call {
    const Routine* routine = nullptr;
    int nlhs = 0;
    std::vector<Value> args;
    const char* perturbation = "none";
    int callbacks = 0;  // how the functions called back behave (see define_callbacks)
    // Valid: sizes agree with the arrays, no array empty, IFAIL soft (or no
    // IFAIL).  Such a call must return every result.
    bool valid = false;
};

// ------------------------------------------------------------ hostile values

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline constexpr double kSpecial[] = {
    kNaN,
    kInf,
    -kInf,
    -0.0,
    0.0,
    4.9406564584124654e-324,
    2.2250738585072014e-308,
    1e-300,
    -1e-300,
    1e300,
    -1e300,
    1.7976931348623157e308,
    -1.7976931348623157e308,
    1.0,
    -1.0,
    0.5,
    4503599627370496.0,
    1.1102230246251565e-16,
    1e154,
    1e-154,
};

// How the entries of a call's arrays are drawn.
enum class Fill : unsigned char {
    Uniform,
    Symmetric,
    Definite,
    Integers,
    Special,
    Sprinkled,
    Graded,
    Constant,
    Zero,
    Identity,
    Triangular,
    RawBits,
    Huge,
    Tiny,
    Count
};

inline const char* data_name(Fill d) {
    static const char* const names[] = {"uniform",    "symmetric", "definite", "integers", "special",
                                        "sprinkled",  "graded",    "constant", "zero",     "identity",
                                        "triangular", "raw-bits",  "huge",     "tiny"};
    return names[static_cast<int>(d)];
}

// ------------------------------------------------------------ the builder

class Builder {
public:
    Builder(const Routine& r, Choices& c) : r_(r), c_(c) {}

    Call build() {
        const std::size_t na = r_.g->args.size();
        call_.routine = &r_;
        call_.args.assign(na, Value{});
        ints_.assign(na, 0);
        data_ = static_cast<Fill>(c_.below(static_cast<int>(Fill::Count)));
        choose_order();
        choose_integers();
        grade_ = c_.pick(kGrades);
        // Half the calls stay valid; the others get one perturbation.
        const int perturb = static_cast<int>(c_.below(16));
        if (perturb == 1) resize_one();
        fill_structured();
        shape_and_fill();
        call_.nlhs = static_cast<int>(r_.g->results.size());
        call_.valid = (perturb == 0 || perturb >= 8) && looks_valid() && call_.callbacks == 0;
        perturb_one(perturb);
        return call_;
    }

    Fill data() const { return data_; }

private:
    const Routine& r_;
    Choices& c_;
    Call call_;
    std::vector<std::int64_t> ints_;  // values of the integer scalars
    std::int64_t n_ = 0;
    Fill data_ = Fill::Uniform;
    int grade_ = 4;
    static constexpr int kGrades[] = {4, 16, 60, -4, -16, -60};

    const gw::Argument& arg(int k) const { return r_.g->args[k]; }
    Role role(int k) const { return r_.roles[k]; }
    const std::string& name(int k) const { return r_.names[k]; }
    int nargs() const { return static_cast<int>(r_.g->args.size()); }

    void choose_order() {
        static const std::int64_t small[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8};
        switch (c_.below(8)) {
            case 0:
                n_ = 9 + static_cast<std::int64_t>(c_.below(24));
                break;  // blocks, vector paths
            default:
                n_ = c_.pick(small);
                break;
        }
    }

    void choose_integers() {
        for (int k = 0; k < nargs(); ++k) {
            switch (role(k)) {
                case Role::Size:
                    ints_[k] = n_;
                    break;
                case Role::Status: {
                    static const std::int64_t modes[] = {0, 1, -1};
                    ints_[k] = c_.pick(modes);
                    break;
                }
                case Role::Option: {
                    static const std::int64_t options[] = {0, 1, 1, 2, 0, 1, 2, 3, 4, 5, 6, -1, 7};
                    ints_[k] = c_.pick(options);
                    break;
                }
                default:
                    break;
            }
        }
    }

    // A size integer set to another order, the arrays following it: sizes
    // of 0 and 1, a leading dimension larger than needed, m != n.
    void resize_one() {
        std::vector<int> sizes;
        for (int k = 0; k < nargs(); ++k)
            if (role(k) == Role::Size) sizes.push_back(k);
        if (sizes.empty()) return;
        const int k = sizes[c_.below(sizes.size())];
        static const std::int64_t delta[] = {1, 2, 3, -1, -2};
        ints_[k] = c_.chance(3) ? static_cast<std::int64_t>(c_.below(2))
                                : std::max<std::int64_t>(0, n_ + c_.pick(delta));
        call_.perturbation = "resized";
    }

    // ---------------------------------------------------------- shapes

    gw::FrameData frame() const {
        gw::FrameData f;
        for (int k = 0; k < nargs(); ++k) {
            f.value[k] = ints_[k];
            f.scalar[k] = ints_[k];
            f.rows[k] = call_.args[k].m;
            f.cols[k] = call_.args[k].n;
        }
        return f;
    }

    std::int64_t fixed_dim(gw::Dim d) const { return d.arg >= 0 ? ints_[d.arg] : d.value; }

    bool is_vector(int k) const {
        const gw::Shape& s = arg(k).shape;
        return s.rows.arg < 0 && s.rows.value == 0 && s.cols.arg < 0 && s.cols.value == 1;
    }

    // Sets every array's shape: fixed dimensions from the integers, free
    // ones (and vector lengths) at least what the needs ask, at most what
    // the argument's workspace holds.
    void set_shapes() {
        const std::int64_t free0 = std::max<std::int64_t>(n_, 1);
        for (int k = 0; k < nargs(); ++k) {
            Value& v = call_.args[k];
            if (role(k) != Role::Array && role(k) != Role::IntArray) continue;
            if (!v.re.empty() || !v.text.empty()) continue;  // made by a structure hint
            const gw::Shape& s = arg(k).shape;
            v.m = s.rows.arg >= 0 || s.rows.value > 0 ? fixed_dim(s.rows) : free0;
            v.n = s.cols.arg >= 0 || s.cols.value > 0 ? fixed_dim(s.cols) : free0;
        }
        for (int pass = 0; pass < 3; ++pass) {
            const gw::FrameData f = frame();
            const gw::Values vals(f);
            for (const gw::Need& nd : r_.g->needs) {
                const int k = nd.arg;
                if (role(k) != Role::Array && role(k) != Role::IntArray) continue;
                Value& v = call_.args[k];
                if (!v.re.empty()) continue;
                const gw::Shape& s = arg(k).shape;
                const std::int64_t least = nd.least.fn ? nd.least.fn(vals) : 0;
                const bool rows_free = s.rows.arg < 0 && s.rows.value == 0;
                const bool cols_free = s.cols.arg < 0 && s.cols.value == 0;
                switch (nd.what) {
                    case gw::Need::Rows:
                        if (rows_free) v.m = std::max(v.m, least);
                        break;
                    case gw::Need::Cols:
                        if (cols_free) v.n = std::max(v.n, least);
                        break;
                    case gw::Need::Length:
                        if (is_vector(k))
                            v.m = std::max(v.m, least);
                        else if (cols_free)
                            v.n = std::max(v.n, (least + std::max<std::int64_t>(v.m, 1) - 1) /
                                                    std::max<std::int64_t>(v.m, 1));
                        break;
                    case gw::Need::Leading:
                        if (role(k) == Role::Size) ints_[k] = std::max(ints_[k], least);
                        break;
                    default:
                        break;
                }
            }
        }
        // Leading-dimension needs of integers (outputs): raise the integer.
        const gw::FrameData f = frame();
        const gw::Values vals(f);
        for (const gw::Need& nd : r_.g->needs)
            if (nd.what == gw::Need::Leading && role(nd.arg) == Role::Size && nd.least.fn)
                ints_[nd.arg] = std::max(ints_[nd.arg], nd.least.fn(vals));
        // No more than the argument's workspace holds.
        const gw::FrameData g = frame();
        for (int k = 0; k < nargs(); ++k) {
            Value& v = call_.args[k];
            if ((role(k) != Role::Array && role(k) != Role::IntArray) || !arg(k).size.fn) continue;
            const std::int64_t cap = std::max<std::int64_t>(arg(k).size.fn(gw::Sizes(g)), 1);
            if (v.m * v.n > cap) {
                if (is_vector(k))
                    v.m = cap;
                else
                    v.n = cap / std::max<std::int64_t>(v.m, 1);
            }
        }
        // A vector comes as a row now and then: 1 by R is taken where R by 1 is.
        for (int k = 0; k < nargs(); ++k)
            if (is_vector(k) && call_.args[k].re.empty() && c_.chance(4))
                std::swap(call_.args[k].m, call_.args[k].n);
    }

    // ---------------------------------------------------------- contents

    double entry(Fill d, std::int64_t i, std::int64_t j) {
        switch (d) {
            case Fill::Uniform:
            case Fill::Symmetric:
            case Fill::Triangular:
                return 2.0 * c_.uniform() - 1.0;
            case Fill::Definite:
                return i == j ? 4.0 + static_cast<double>(n_) : 2.0 * c_.uniform() - 1.0;
            case Fill::Integers:
                return static_cast<double>(static_cast<std::int64_t>(c_.below(7)) - 3);
            case Fill::Special:
                return c_.pick(kSpecial);
            case Fill::Sprinkled:
                return c_.chance(6) ? c_.pick(kSpecial) : 2.0 * c_.uniform() - 1.0;
            case Fill::Graded:
                return std::ldexp(1.0 + c_.uniform(), static_cast<int>((i + j) * grade_));
            case Fill::Constant:
                return 3.0;
            case Fill::Zero:
                return 0.0;
            case Fill::Identity:
                return i == j ? 1.0 : 0.0;
            case Fill::RawBits: {
                const std::uint64_t b = c_.bits(8);
                double x;
                std::memcpy(&x, &b, sizeof x);
                return x;
            }
            case Fill::Huge:
                return (c_.chance(2) ? 1.0 : -1.0) *
                       std::ldexp(1.0 + c_.uniform(), 1000 + static_cast<int>(c_.below(23)));
            case Fill::Tiny:
                return (c_.chance(2) ? 1.0 : -1.0) *
                       std::ldexp(1.0 + c_.uniform(), -1074 + static_cast<int>(c_.below(60)));
            default:
                return 0.0;
        }
    }

    // m x n column-major entries in the call's data mode; the leading
    // square block made symmetric, definite or triangular where asked.
    std::vector<double> fill(std::int64_t m, std::int64_t n) {
        std::vector<double> v(static_cast<std::size_t>(m * n));
        for (std::int64_t j = 0; j < n; ++j)
            for (std::int64_t i = 0; i < m; ++i) v[i + j * m] = entry(data_, i, j);
        const std::int64_t b = std::min(m, n);
        if (data_ == Fill::Symmetric || data_ == Fill::Definite)
            for (std::int64_t j = 0; j < b; ++j)
                for (std::int64_t i = j + 1; i < b; ++i) v[i + j * m] = v[j + i * m];
        if (data_ == Fill::Triangular)
            for (std::int64_t j = 0; j < b; ++j)
                for (std::int64_t i = j + 1; i < b; ++i) v[i + j * m] = 0.0;
        return v;
    }

    // Integer contents where the name says what they are; otherwise indices
    // within 1..n.
    void fill_ints(int k) {
        Value& v = call_.args[k];
        const std::int64_t len = v.m * v.n;
        v.re.assign(static_cast<std::size_t>(len), 1.0);
        const std::int64_t top = std::max<std::int64_t>(n_, 1);
        for (std::int64_t i = 0; i < len; ++i) {
            if (name(k) == "ipiv")
                v.re[i] = static_cast<double>(
                    std::min(top, i + 1 + static_cast<std::int64_t>(c_.below(top - std::min(i, top - 1)))));
            else
                v.re[i] = static_cast<double>(1 + c_.below(top));
        }
    }

    // Structures the tables cannot state, made valid so the routine runs.
    void fill_structured() {
        if (n_ < 1) return;  // the generic contents will do: some array is empty
        const int nrow = r_.find("nrow"), lal = r_.find("lal");
        if (nrow >= 0 && role(nrow) == Role::IntArray) {
            // Envelope row widths: row i holds 1..i entries, LAL in all.
            Value& v = call_.args[nrow];
            v.m = std::max<std::int64_t>(n_, 1);
            v.n = 1;
            v.re.resize(static_cast<std::size_t>(v.m));
            std::int64_t total = 0;
            for (std::int64_t i = 0; i < v.m; ++i) {
                const std::int64_t w = c_.chance(3) ? i + 1 : 1 + static_cast<std::int64_t>(c_.below(i + 1));
                v.re[i] = static_cast<double>(w);
                total += w;
            }
            if (lal >= 0) ints_[lal] = total;
        }
        if (r_.find("ikeep") >= 0 && r_.find("icn") >= 0 && r_.find("idisp") >= 0 && r_.find("licn") >= 0)
            sparse_factorization();
    }

    // An LU factorization in the row-packed layout of the sparse solve:
    // permutations, block ends, rows without a pivot ending their block,
    // L entries, diagonals, U entries and off-diagonal-block entries.
    void sparse_factorization() {
        const std::int64_t N = n_;
        if (N < 1) return;
        const int ikeep = r_.find("ikeep"), icn = r_.find("icn"), idisp = r_.find("idisp"),
                  licn = r_.find("licn");
        std::vector<std::int64_t> lenr(N), ip(N), iq(N), lenrl(N), lenoff(N);
        const bool blocks = c_.chance(2);
        for (std::int64_t i = 0; i < N; ++i) ip[i] = iq[i] = i + 1;
        for (std::int64_t i = N - 1; i > 0; --i) {
            std::swap(ip[i], ip[c_.below(i + 1)]);
            std::swap(iq[i], iq[c_.below(i + 1)]);
        }
        std::int64_t start = 0, off = 0, lu = 0;
        for (std::int64_t i = 0; i < N; ++i) {
            const bool end = i == N - 1 || c_.chance(3);
            if (end && i < N - 1) ip[i] = -ip[i];
            // Rows without a pivot only at the end of a block.
            const bool singular = end && c_.chance(4);
            if (singular) iq[i] = -iq[i];
            lenrl[i] = static_cast<std::int64_t>(c_.below(std::min<std::int64_t>(i - start, 2) + 1));
            lenr[i] = lenrl[i] + (singular && c_.chance(2) ? 0 : 1 + static_cast<std::int64_t>(c_.below(3)));
            lenoff[i] = blocks ? static_cast<std::int64_t>(c_.below(3)) : 0;
            lu += lenr[i];
            off += lenoff[i];
            if (end) start = i + 1;
        }
        // A singular row above a pivot row of the same block is refused:
        // only trailing rows of a block may lack a pivot.
        for (std::int64_t i = N - 1, in_tail = 1; i >= 0; --i) {
            const bool block_end = i == N - 1 || ip[i] < 0;
            if (block_end) in_tail = 1;
            if (iq[i] > 0)
                in_tail = 0;
            else if (!in_tail)
                iq[i] = -iq[i];
        }
        if (!blocks) lenoff[0] = -1;
        const std::int64_t first = blocks ? off + 1 : 1 + static_cast<std::int64_t>(c_.below(2));
        const std::int64_t last = first + lu - 1;
        const std::int64_t L = std::max<std::int64_t>(last + static_cast<std::int64_t>(c_.below(3)), 1);
        ints_[licn] = L;
        Value& k5 = call_.args[ikeep];
        k5.m = 5 * N;
        k5.n = 1;
        for (const auto* col : {&lenr, &ip, &iq, &lenrl, &lenoff})
            for (std::int64_t x : *col) k5.re.push_back(static_cast<double>(x));
        Value& ic = call_.args[icn];
        ic.m = L;
        ic.n = 1;
        for (std::int64_t p = 0; p < L; ++p) ic.re.push_back(static_cast<double>(1 + c_.below(N)));
        Value& d = call_.args[idisp];
        d.m = 2;
        d.n = 1;
        d.re = {static_cast<double>(first), static_cast<double>(last)};
    }

    void shape_and_fill() {
        set_shapes();
        for (int k = 0; k < nargs(); ++k) {
            Value& v = call_.args[k];
            const gw::Argument& a = arg(k);
            switch (role(k)) {
                case Role::Array:
                    v.re = fill(v.m, v.n);
                    if (a.kind == Kind::Complex) {
                        v.complex = true;
                        v.im = fill(v.m, v.n);
                    }
                    break;
                case Role::IntArray:
                    if (v.re.empty()) fill_ints(k);
                    break;
                case Role::Size:
                case Role::Option:
                case Role::Status:
                    v.re = {static_cast<double>(ints_[k])};
                    break;
                case Role::Scalar: {
                    static const double pool[] = {0.0, 1e-10, 0.5, -1.0, 1.0, 10.0, 2.2e-16, -5.0, 100.0};
                    v.re = {c_.chance(5) ? c_.pick(kSpecial) : c_.pick(pool)};
                    if (a.kind == Kind::Complex) {
                        v.complex = true;
                        v.im = {0.0};
                    }
                    break;
                }
                case Role::Logical:
                    v.re = {static_cast<double>(c_.below(2))};
                    break;
                case Role::Text:
                    v.type = Value::String;
                    v.text = std::string(1, letter(k, true));
                    break;
                case Role::Function:
                    // The functions of define_callbacks, by the roles their
                    // names give; by name or as a handle.
                    v.type = c_.chance(2) ? Value::Handle : Value::String;
                    v.text = name(k) == "dot" || name(k) == "image" || name(k) == "monit" ? "fuzz_" + name(k)
                                                                                          : "fuzz_none";
                    v.n = static_cast<std::int64_t>(v.text.size());
                    if (v.text == "fuzz_none") call_.valid = false;
                    call_.callbacks = c_.chance(2) ? 0 : static_cast<int>(c_.below(6));
                    break;
            }
        }
    }

    // An option letter the routine accepts (valid) or one it does not.
    char letter(int k, bool valid) {
        struct Letters {
            const char* name;
            const char* accepted;
        };
        static const Letters known[] = {
            {"trans", "NTCntc"}, {"uplo", "ULul"}, {"wheret", "ISis"}, {"side", "LRlr"}, {"diag", "UNun"},
        };
        const char* accepted = "NTCULISntculis";
        for (const Letters& l : known)
            if (name(k) == l.name) accepted = l.accepted;
        if (valid) return accepted[c_.below(std::strlen(accepted))];
        static const char others[] = "ABDEFGHJKMOPQRSVWXYZabxyz0 ?";
        for (;;) {
            const char c = others[c_.below(sizeof others - 1)];
            if (!std::strchr(accepted, c)) return c;
        }
    }

    bool looks_valid() const {
        for (int k = 0; k < nargs(); ++k) {
            const Value& v = call_.args[k];
            if (v.type == Value::Numeric && v.m * v.n == 0) return false;
            if (v.text == "fuzz_none") return false;                     // a function the host does not know
            if (role(k) == Role::Status && ints_[k] == 0) return false;  // a failure may end the call
        }
        return true;
    }

    // ---------------------------------------------------------- perturbations

    int any_arg(bool (*want)(Role)) {
        std::vector<int> ks;
        for (int k = 0; k < nargs(); ++k)
            if (want(role(k))) ks.push_back(k);
        return ks.empty() ? -1 : ks[c_.below(ks.size())];
    }

    void perturb_one(int which) {
        switch (which) {
            case 1:
                break;  // resized above
            case 2: {   // an array one element, row or column short (or long)
                const int k = any_arg([](Role r) { return r == Role::Array || r == Role::IntArray; });
                if (k < 0) break;
                Value& v = call_.args[k];
                const bool grow = c_.chance(4);
                if (c_.chance(2) && v.m > 0) {
                    const std::int64_t m = grow ? v.m + 1 : v.m - 1;
                    std::vector<double> re(static_cast<std::size_t>(m * v.n), 1.0);
                    for (std::int64_t j = 0; j < v.n; ++j)
                        for (std::int64_t i = 0; i < std::min(m, v.m); ++i) re[i + j * m] = v.re[i + j * v.m];
                    v.re = re;
                    if (v.complex) v.im.assign(re.size(), 0.0);
                    v.m = m;
                } else if (v.n > 0) {
                    v.n = grow ? v.n + 1 : v.n - 1;
                    v.re.resize(static_cast<std::size_t>(v.m * v.n), 1.0);
                    if (v.complex) v.im.resize(v.re.size(), 0.0);
                }
                call_.perturbation = grow ? "array-larger" : "array-short";
                break;
            }
            case 3: {  // a size off by one, arrays as they were
                const int k = any_arg([](Role r) { return r == Role::Size; });
                if (k < 0) break;
                call_.args[k].re[0] += c_.chance(2) ? 1.0 : -1.0;
                call_.perturbation = "size-off-by-one";
                break;
            }
            case 4: {  // an option outside the set
                const int k = any_arg([](Role r) {
                    return r == Role::Text || r == Role::Option || r == Role::Logical || r == Role::Status;
                });
                if (k < 0) break;
                Value& v = call_.args[k];
                if (role(k) == Role::Text) {
                    static const char* const texts[] = {"", "Upper", "NT", "x"};
                    if (c_.chance(2))
                        v.text = std::string(1, letter(k, false));
                    else
                        v.text = c_.pick(texts);
                    v.m = v.text.empty() ? 0 : 1;
                    v.n = static_cast<std::int64_t>(v.text.size());
                    if (v.text.size() == 2 && c_.chance(2)) {
                        v.m = 2;
                        v.n = 1;
                    }  // a char column
                } else {
                    static const double odd[] = {
                        -1, 2, 3, 8, 10, 11, 100, 111, -2, -11, 2147483647.0, -2147483648.0, 1e9};
                    v.re[0] = c_.pick(odd);
                }
                call_.perturbation = "option-outside";
                break;
            }
            case 5: {  // a non-integer, out-of-range or non-finite integer; an integer-valued real
                const int k = any_arg([](Role r) { return r != Role::Array && r != Role::Text; });
                if (k < 0) break;
                static const double odd[] = {2.5,          -0.0,          kNaN, kInf,  -kInf,  1e10,
                                             2147483648.0, -2147483649.0, 0.5,  1e300, -1e-300};
                Value& v = call_.args[k];
                if (v.re.empty()) break;
                v.re[c_.below(v.re.size())] = c_.pick(odd);
                call_.perturbation = "odd-integer";
                break;
            }
            case 6: {  // empty, 3-D, complex, string or cell where another kind is due
                const int k = static_cast<int>(c_.below(nargs()));
                Value& v = call_.args[k];
                switch (c_.below(5)) {
                    case 0:
                        v = Value{};
                        v.m = c_.below(2);
                        v.n = v.m ? 0 : c_.below(3);
                        call_.perturbation = "empty";
                        break;
                    case 1:
                        if (v.type != Value::Numeric) break;
                        v.pages = 2;
                        v.n *= 2;
                        v.re.resize(static_cast<std::size_t>(v.m * v.n), 0.5);
                        if (v.complex) v.im.resize(v.re.size(), 0.0);
                        call_.perturbation = "3-D";
                        break;
                    case 2:
                        if (v.type != Value::Numeric) break;
                        v.complex = true;
                        v.im.assign(v.re.size(), c_.chance(2) ? 0.0 : 1.0);
                        call_.perturbation = "complex";
                        break;
                    case 3:
                        v = Value{};
                        v.type = Value::String;
                        v.text = c_.chance(2) ? "N" : "abc";
                        v.n = static_cast<std::int64_t>(v.text.size());
                        call_.perturbation = "string";
                        break;
                    default:
                        v = Value{};
                        v.type = Value::Cell;
                        call_.perturbation = "cell";
                        break;
                }
                break;
            }
            case 7: {  // a result count other than the required one
                const int nres = static_cast<int>(r_.g->results.size());
                call_.nlhs = static_cast<int>(c_.below(nres + 2));
                call_.perturbation = "result-count";
                break;
            }
            default:
                break;
        }
    }
};

// ------------------------------------------------------------ running a call

// The functions a routine calls back (f02fjf: dot, image, monit), on the
// test host: the inner product, the operator diag(1, 2, ..., n) and a
// silent monitor; `kind` 1 to 5 makes them hostile (NaN or a negative inner
// product, NaN, infinite or zero images, an image one element long, a
// negative flag asking the routine to stop).
inline void define_callbacks(TestHost& h, int kind) {
    auto arg = [](Array* prhs, int nrhs, int k) -> const std::vector<double>& {
        static const std::vector<double> none(1, 0.0);
        return k < nrhs && prhs[k] ? TestHost::of(prhs[k]).re : none;
    };
    h.define("fuzz_dot", [&h, kind, arg](int nlhs, Array* plhs, int nrhs, Array* prhs) {
        const std::vector<double>& z = arg(prhs, nrhs, 2);
        const std::vector<double>& w = arg(prhs, nrhs, 3);
        double s = 0.0;
        for (std::size_t i = 0; i < std::min(z.size(), w.size()); ++i) s += z[i] * w[i];
        if (kind == 1) s = kNaN;
        if (kind == 2) s = -1.0;
        if (nlhs > 0) plhs[0] = h.scalar(s);
        if (nlhs > 1) plhs[1] = h.scalar(arg(prhs, nrhs, 0)[0]);
    });
    h.define("fuzz_image", [&h, kind, arg](int nlhs, Array* plhs, int nrhs, Array* prhs) {
        std::vector<double> w = arg(prhs, nrhs, 2);
        for (std::size_t i = 0; i < w.size(); ++i) w[i] *= static_cast<double>(i + 1);
        if (kind == 1) std::fill(w.begin(), w.end(), kNaN);
        if (kind == 2) std::fill(w.begin(), w.end(), kInf);
        if (kind == 3) std::fill(w.begin(), w.end(), 0.0);
        if (kind == 4) w.push_back(1.0);
        if (nlhs > 0) plhs[0] = h.scalar(kind == 5 ? -1.0 : arg(prhs, nrhs, 0)[0]);
        if (nlhs > 1) plhs[1] = h.real(static_cast<std::int64_t>(w.size()), 1, w);
    });
    h.define("fuzz_monit", [](int, Array*, int, Array*) {});
}

// The same functions in Octave, for a script of calls (the global
// fuzz_kind plays `kind`).
inline const char* octave_callbacks() {
    return R"(global fuzz_kind
function [v, flag] = fuzz_dot (flag, n, z, w)
  global fuzz_kind
  v = z' * w;
  if fuzz_kind == 1, v = NaN; elseif fuzz_kind == 2, v = -1; end
end
function [flag, w] = fuzz_image (flag, n, z)
  global fuzz_kind
  w = (1:numel(z))' .* z(:);
  switch fuzz_kind
    case 1, w(:) = NaN;
    case 2, w(:) = Inf;
    case 3, w(:) = 0;
    case 4, w = [w; 1];
    case 5, flag = -1;
  end
end
function fuzz_monit (varargin)
end
)";
}

inline Array to_host(TestHost& h, const Value& v) {
    switch (v.type) {
        case Value::Handle:
            return h.handle(v.text);
        case Value::String:
            return h.string(v.text, v.text.empty() ? 1 : v.m);
        case Value::Cell:
            return h.non_numeric(1, 1);
        default:
            return v.complex ? h.complex(v.m, v.n, v.re, v.im) : h.real(v.m, v.n, v.re);
    }
}

struct Outcome {
    bool finding = false;
    bool completed = false;  // all results returned
    std::string what;        // why it is a finding, or the error text
};

// Runs the call on the host and checks what must hold whatever the data:
// the call ends with all its results or with an error; the error is never
// an internal fault; the caller's arrays are unchanged; a valid call runs
// to the end.
inline Outcome run_call(TestHost& h, const Call& c) {
    std::vector<Array> args;
    args.reserve(c.args.size() + 1);
    define_callbacks(h, c.callbacks);
    args.push_back(h.string(c.routine->name));
    for (const Value& v : c.args) args.push_back(to_host(h, v));
    std::vector<TestArray> before;
    before.reserve(args.size());
    for (Array a : args) before.push_back(TestHost::of(a));

    const std::vector<Array> res = h.call(c.nlhs, args);

    Outcome o;
    auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
    };
    for (std::size_t k = 0; k < args.size(); ++k) {
        const TestArray& now = TestHost::of(args[k]);
        const TestArray& was = before[k];
        if (now.m != was.m || now.n != was.n || !same(now.re, was.re) || !same(now.im, was.im) ||
            now.text != was.text) {
            o.finding = true;
            o.what = "the call changed the caller's argument " + std::to_string(k);
            return o;
        }
    }
    if (h.error) {
        o.what = *h.error;
        static const char* const faults[] = {"internal error", "the call was interrupted", "out of memory"};
        for (const char* f : faults)
            if (o.what.rfind(f, 0) == 0) o.finding = true;
        if (o.what.empty()) {
            o.finding = true;
            o.what = "an error without a message";
        }
        if (!o.finding && c.valid) {
            o.finding = true;
            o.what = "a valid call was refused: " + o.what;
        }
        return o;
    }
    if (static_cast<int>(res.size()) != c.nlhs) {
        o.finding = true;
        o.what = "the call returned " + std::to_string(res.size()) + " results for " + std::to_string(c.nlhs);
        return o;
    }
    for (std::size_t i = 0; i < res.size(); ++i)
        if (!res[i]) {
            o.finding = true;
            o.what = "result " + std::to_string(i + 1) + " was not set";
            return o;
        }
    o.completed = true;
    return o;
}

// Runs a call as run_call does; a valid call refused for the dimension of
// an argument whose size only a content check of the gateway knows (a work
// array whose length follows from the options, the columns of b for NCOLB)
// first takes the size
// the refusal names, up to three times.  Every other refusal of a valid
// call stays a finding.
inline Outcome run_settled(TestHost& h, Call& c) {
    Outcome o = run_call(h, c);
    for (int tries = 0; tries < 3 && c.valid && o.finding && h.error; ++tries) {
        const std::string& e = *h.error;
        const std::size_t open = e.find("RHS argument ("), close = e.find(") has incorrect dimension");
        if (open == std::string::npos || close == std::string::npos || close < open) break;
        const int k = c.routine->find(e.substr(open + 14, close - open - 14));
        bool computed = false;  // the gateway checks contents, which may fix any size
        for (const gw::Need& nd : c.routine->g->needs) computed |= nd.what == gw::Need::Content;
        if (k < 0 || !computed) break;
        std::int64_t rows = -1, cols = 1;
        for (const std::string& l : h.stdout_lines) {
            if (l.rfind("Expected first dimension", 0) == 0) rows = std::atoll(l.c_str() + l.find(':') + 1);
            if (l.rfind("Expected second dimension", 0) == 0) cols = std::atoll(l.c_str() + l.find(':') + 1);
        }
        Value& v = c.args[k];
        if (rows < 1 || cols < 1 || v.type != Value::Numeric || rows * cols > (std::int64_t{1} << 22)) break;
        std::vector<double> re(static_cast<std::size_t>(rows * cols), 1.0);
        for (std::int64_t j = 0; j < std::min(cols, v.n); ++j)
            for (std::int64_t i = 0; i < std::min(rows, v.m); ++i) re[i + j * rows] = v.re[i + j * v.m];
        v.re = std::move(re);
        if (v.complex) v.im.assign(v.re.size(), 0.0);
        v.m = rows;
        v.n = cols;
        v.pages = 1;
        o = run_call(h, c);
    }
    return o;
}

// ------------------------------------------------------------ the call as Octave code

inline std::string number(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
    if (x == 0.0) return std::signbit(x) ? "-0" : "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

inline std::string octave_value(const Value& v) {
    if (v.type == Value::Cell) return "{1}";
    if (v.type == Value::Handle) return "@" + v.text;
    if (v.type == Value::String) {
        if (v.text.empty()) return "''";
        std::string rows;
        const std::int64_t m = std::max<std::int64_t>(v.m, 1),
                           n = static_cast<std::int64_t>(v.text.size()) / m;
        for (std::int64_t i = 0; i < m; ++i) {
            rows += i ? ";'" : "'";
            for (std::int64_t j = 0; j < n; ++j) {
                const char ch = v.text[i + j * m];
                rows += ch == '\'' ? std::string("''") : std::string(1, ch);
            }
            rows += "'";
        }
        return m > 1 ? "[" + rows + "]" : rows;
    }
    auto list = [&](const std::vector<double>& x) {
        std::string s = "[";
        for (std::size_t i = 0; i < x.size(); ++i) s += (i ? " " : "") + number(x[i]);
        return s + "]";
    };
    const std::int64_t count = v.m * v.n;
    std::string body;
    if (count == 0)
        body = "zeros(" + std::to_string(v.m) + "," + std::to_string(v.n) + ")";
    else if (count == 1 && !v.complex)
        return number(v.re[0]);
    else
        body = list(v.re);
    if (v.complex) body = "complex(" + body + "," + (count ? list(v.im) : body) + ")";
    if (count > 1) {
        const std::string dims = v.pages > 1 ? std::to_string(v.m) + "," + std::to_string(v.n / v.pages) +
                                                   "," + std::to_string(v.pages)
                                             : std::to_string(v.m) + "," + std::to_string(v.n);
        body = "reshape(" + body + "," + dims + ")";
    }
    return body;
}

// [r1, ..., rk] = orvenf('name', ...);
inline std::string octave_call(const Call& c) {
    std::string s;
    for (const Value& v : c.args)
        if (v.text.rfind("fuzz_", 0) == 0) {
            s = "fuzz_kind = " + std::to_string(c.callbacks) + "; ";
            break;
        }
    if (c.nlhs > 0) {
        s = "[";
        for (int i = 1; i <= c.nlhs; ++i) s += (i > 1 ? ", r" : "r") + std::to_string(i);
        s += "] = ";
    }
    s += "orvenf('" + c.routine->name + "'";
    for (const Value& v : c.args) s += ", " + octave_value(v);
    return s + ");";
}

}  // namespace orvenf::fuzz
