// SPDX-License-Identifier: BSD-3-Clause
// The one engine that runs every gateway's tables.
//
// Everything of one call lives in its Engine, on the stack, so a call that
// calls back into MATLAB may be entered again without harm to its tables.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "gateways/gateway.hpp"
#include "gateways/stages.hpp"
#include "marshal/marshal.hpp"
#include "orven/services.hpp"

namespace orvenf {

using gw::Argument;
using gw::FrameData;
using gw::kMaxNames;
using gw::Need;
using gw::Workspace;

void* Workspace::at(int k, Kind kind) const {
    if (k < 0 || k >= kMaxNames || kind_[k] != kind || !ptr_[k])
        throw std::logic_error("a gateway reads workspace entry " + std::to_string(k) + " as the wrong kind");
    return ptr_[k];
}

void* Workspace::writable(int k, Kind kind) const {
    void* p = at(k, kind);
    if (read_only_[k]) throw std::logic_error("a gateway asks to write read-only entry " + std::to_string(k));
    return p;
}

Callee Workspace::function(int k) const {
    const char* text = static_cast<const char*>(at(k, Kind::Function));
    if (handle_[k]) return Callee{{}, handle_[k], {}};
    const std::string_view all(text, static_cast<std::size_t>(size_[k]));
    return Callee{all.substr(0, ZLEN(all)), nullptr, {}};
}

namespace {

// Requests up to this size are taken without asking how much memory is
// free: asking costs more than a small call itself.
constexpr std::int64_t kAskAbove = std::int64_t{64} << 20;

constexpr std::size_t kMaxNeeds = 64;

std::int64_t truncated_size(double x) {
    if (!(std::fabs(x) < 2147483648.0)) return 0;  // NaN, infinite or out of range
    return static_cast<std::int64_t>(std::trunc(x));
}

std::int64_t units_of(Kind kind, std::int64_t elements) {
    switch (kind) {
        // Past the limit already, the size is refused as it stands: doubling
        // it could overflow.
        case Kind::Complex:
            return elements > kMaxElements ? elements : 2 * elements;
        case Kind::String:
        case Kind::Function:
            return (elements + 7) / 8;
        // Two 4-byte integers or logicals to a unit.
        case Kind::Integer:
        case Kind::Logical:
            return (elements + 1) / 2;
        default:
            return elements;
    }
}

// Bytes of one element of the kind in workspace.
std::int64_t element_bytes(Kind kind) {
    switch (kind) {
        case Kind::Complex:
            return 16;
        case Kind::Real:
            return 8;
        case Kind::Integer:
        case Kind::Logical:
            return 4;
        default:
            return 1;
    }
}

// Most elements an array of the kind may hold: the library indexes the
// 8-byte values of its arrays with 4-byte integers.
std::int64_t most_elements(Kind kind) { return kind == Kind::Complex ? kMaxElements / 2 : kMaxElements; }

bool staged(Kind kind) { return kind == Kind::Integer || kind == Kind::Complex || kind == Kind::Logical; }

// One expected dimension of the workspace of an argument: the scalar the
// shape names, its constant, or what was supplied where it is free.
std::int64_t workspace_dim(gw::Dim d, const FrameData& f, std::int64_t supplied) {
    if (d.arg >= 0) return f.scalar[d.arg];
    return d.value > 0 ? d.value : supplied;
}

std::int64_t argument_size(const Argument& a, const FrameData& f) {
    const int k = a.name;
    if (a.size.fn) return a.size.fn(gw::Sizes(f));
    const std::int64_t numel = f.rows[k] * f.cols[k];
    if (a.kind == Kind::String || a.kind == Kind::Function) return numel;
    const gw::Shape s = a.shape;
    // A vector of free length is taken as a row or a column.
    if (s.rows.arg < 0 && s.rows.value == 0 && s.cols.arg < 0 && s.cols.value == 1) return numel;
    return workspace_dim(s.rows, f, f.rows[k]) * workspace_dim(s.cols, f, f.cols[k]);
}

// Whether a need can be checked before the workspace exists: it looks at
// shapes only, through early integers only.
bool checked_early(const Need& need, std::uint64_t early_mask) {
    if (need.what == Need::Indices || need.what == Need::Content) return false;
    if (need.what == Need::Leading && !(early_mask >> need.arg & 1)) return false;
    return (need.least.uses & ~early_mask) == 0;
}

}  // namespace

// One call of one gateway: the template's steps, each a member, run in
// their fixed order.  Arguments are named 0-based by the gateway (the
// frame and the workspace are indexed by name); the argument and result
// tables of the marshalling layer count positions from 1.
class Engine {
public:
    Engine(const gw::Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs);
    void run();

private:
    void check_counts();
    void read_shapes();
    void convert_early_scalars();
    void check_shapes();
    void size_workspace();
    void check_early_needs();
    void allocate();
    void convert_the_rest();
    void check_late_needs();
    void create_results();
    void call_routine();
    void copy_out();

    void make_results();
    void place(int name);
    std::int64_t unfilled_bytes(int name) const;
    std::span<double> staging();
    std::span<double> staging_for(const ArgRow& row) {
        return staging_needed(row) ? staging() : std::span<double>{};
    }
    std::span<double> staging_for(const ResultRow& row) {
        return staging_needed(row) ? staging() : std::span<double>{};
    }

    void size_entry(int name, Kind kind, std::int64_t n, std::uint64_t uses);
    std::int64_t capacity(int name) const { return std::max<std::int64_t>(ws_.size_[name], 1); }
    void check_need(const Need& need, bool workspace_ready);
    std::int64_t result_bytes(const FrameData& f);
    Position asking(std::uint64_t uses, int name) const;

    // An array of the call that asks for memory: its bytes, the integer
    // arguments its size reads, and its own name (an argument's copy, or
    // the array a result is copied from).
    struct Request {
        std::int64_t bytes = 0;
        std::uint64_t uses = 0;
        int name = -1;
    };
    void consider(const Request& r) {
        if (r.bytes > largest_.bytes) largest_ = r;
    }

    const gw::Gateway& g_;
    const std::string_view rname_;
    const int nlhs_, nrhs_, nargs_, nres_;
    Array* const plhs_;
    const Array* const prhs_;
    char tag_[8] = {'7'};  // "7" and the routine's name
    std::size_t tag_length_ = 1;

    ArgRow rows_[kMaxNames + 1];  // by position
    ArgTable table_{rows_};
    std::int64_t er_[kMaxNames + 1] = {}, ec_[kMaxNames + 1] = {};    // as the shape check fixed them
    std::int64_t er0_[kMaxNames + 1] = {}, ec0_[kMaxNames + 1] = {};  // as the argument table states them
    FrameData f_;                                                     // by name
    std::uint64_t early_mask_ = 0;                                    // names converted early
    Workspace ws_;                                                    // by name
    std::int64_t units_[kMaxNames] = {};                              // by name
    std::int64_t buffer_size_ = 1;
    std::int64_t needed_ = 0;  // bytes of workspace and results
    Request largest_;          // the largest array asked for
    std::span<double> buffer_;
    bool need_done_[kMaxNeeds] = {};
    ResultRow result_rows_[kMaxNames + 1];  // by position
    ResultTable results_{result_rows_};
    Array made_[kMaxNames] = {};  // the results, handed over when the call ends well
    bool results_made_ = false;

    // Where the array of a name lives: in the call's workspace block; in
    // the memory of the result copied from it (a real result of the same
    // length: the routine works in the result, which the host made zero);
    // or, for a read-only argument, in the caller's own array.
    enum class Home : unsigned char { Block, Result, Caller };
    Home home_[kMaxNames] = {};
};

Engine::Engine(const gw::Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs)
    : g_(g),
      rname_(g.name),
      nlhs_(nlhs),
      nrhs_(nrhs),
      nargs_(static_cast<int>(g.args.size())),
      nres_(static_cast<int>(g.results.size())),
      plhs_(plhs),
      prhs_(prhs) {
    if (nargs_ + static_cast<int>(g.work.size()) > kMaxNames || nres_ > kMaxNames ||
        g.needs.size() > kMaxNeeds)
        throw std::logic_error("gateway tables too large in " + std::string(rname_));
    const std::size_t n = std::min<std::size_t>(rname_.size(), 6);
    std::copy_n(rname_.begin(), n, tag_ + 1);
    tag_length_ = 1 + n;
}

void Engine::run() {
    // The parameter list names the arguments in the messages of every step.
    ParameterListScope plist(g_.plist, std::string_view(tag_, tag_length_));
    check_counts();
    read_shapes();
    convert_early_scalars();
    check_shapes();
    size_workspace();
    check_early_needs();
    stages::mark(stages::Checks);
    allocate();
    stages::mark(stages::Allocation);
    convert_the_rest();
    check_late_needs();
    stages::mark(stages::Conversions);
    create_results();
    stages::mark(stages::Results);
    call_routine();
    stages::mark(stages::Routine);
    copy_out();
    stages::mark(stages::CopyOut);
}

// The numbers of arguments and results.
void Engine::check_counts() { ZNARGS(rname_, nlhs_, nrhs_, nres_, nargs_); }

// No empty numeric argument; the supplied shapes, read once.
void Engine::read_shapes() {
    ZINPUT(rname_, Direction::Arguments, prhs_, table_, nargs_);
    for (const Argument& a : g_.args) {
        const ArgRow& row = table_[Position::of_name(a.name)];
        f_.rows[a.name] = row.rows;
        f_.cols[a.name] = row.cols;
    }
}

// The integers that shapes depend on, each into its own scalar (only the
// first element of a non-scalar: the shape check refuses it next).
void Engine::convert_early_scalars() {
    for (const Argument& a : g_.args) {
        if (!a.is_early) continue;
        double staging = 0.0;
        int v = 0;
        ZTOINT(rname_, Direction::Arguments, Position::of_name(a.name), &v, 1, table_,
               std::span<double>(&staging, 1));
        f_.value[a.name] = v;
        early_mask_ |= std::uint64_t{1} << a.name;
    }
}

// The expected shapes, from the argument table and the early integers.
void Engine::check_shapes() {
    auto expected = [&](gw::Dim d) { return d.arg >= 0 ? f_.value[d.arg] : d.value; };
    for (const Argument& a : g_.args) {
        const Position k = Position::of_name(a.name);
        er_[k.value] = er0_[k.value] = expected(a.shape.rows);
        ec_[k.value] = ec0_[k.value] = expected(a.shape.cols);
        table_[k].count = er_[k.value] * ec_[k.value];
    }
    ZDIMS(rname_, Direction::Arguments, table_, DimTable(er_), DimTable(ec_), nargs_);
}

// Each array of the workspace by name: its kind, elements and units; one
// too large for the library to index is refused, naming the argument that
// asks for it.
void Engine::size_entry(int name, Kind kind, std::int64_t n, std::uint64_t uses) {
    n = std::max<std::int64_t>(n, 0);
    if (n > most_elements(kind)) array_size_error(rname_, asking(uses, name), n, most_elements(kind));
    ws_.size_[name] = n;
    ws_.kind_[name] = kind;
    units_[name] = std::max<std::int64_t>(units_of(kind, n), 1);
    if (staged(kind)) buffer_size_ = std::max(buffer_size_, n);
    consider({units_[name] * 8, uses, name});
}

// The argument to name when the array `name`, whose size reads the integer
// arguments `uses`, asks for more than can be served: the largest of those
// integers; without one, the array itself when it is an argument (its
// copy), else the largest integer argument of the call.
Position Engine::asking(std::uint64_t uses, int name) const {
    auto largest_of = [&](std::uint64_t mask) {
        int best = -1;
        std::int64_t most = -1;
        for (const Argument& a : g_.args) {
            const std::int64_t v = f_.scalar[a.name] < 0 ? -f_.scalar[a.name] : f_.scalar[a.name];
            if (a.kind == Kind::Integer && (mask >> a.name & 1) && v > most) {
                best = a.name;
                most = v;
            }
        }
        return best;
    };
    int k = largest_of(uses);
    if (k < 0 && name >= 0 && name < nargs_) k = name;
    if (k < 0) k = largest_of(~std::uint64_t{0});
    return Position::of_name(k < 0 ? 0 : k);
}

// The scalars that size the workspace (only they: an unchecked value never
// reaches anything else), the size of every array, and the arrays supplied
// against the workspace their size arguments announced.
void Engine::size_workspace() {
    for (const Argument& a : g_.args) {
        const ArgRow& row = table_[Position::of_name(a.name)];
        if (a.kind == Kind::Integer && row.pr != kStringMarker && row.count > 0)
            f_.scalar[a.name] = a.is_early ? f_.value[a.name] : truncated_size(ZSCALR(prhs_[a.name]));
    }
    for (const Argument& a : g_.args) size_entry(a.name, a.kind, argument_size(a, f_), a.size.uses);
    for (const gw::WorkArray& w : g_.work) size_entry(w.name, w.kind, w.size.fn(gw::Sizes(f_)), w.size.uses);
    // An array larger than its workspace (a leading dimension of 0 leaves
    // the rows free) cannot be taken in.
    for (const Argument& a : g_.args) {
        const Position k = Position::of_name(a.name);
        const ArgRow& row = table_[k];
        if (row.count > capacity(a.name))
            dimension_error(rname_, Direction::Arguments, k, row.rows, row.cols, er0_[k.value],
                            ec0_[k.value]);
    }
}

// The sizes the routine needs that follow from the shapes alone, before
// any memory is taken.
void Engine::check_early_needs() {
    for (std::size_t i = 0; i < g_.needs.size(); ++i) {
        if (!checked_early(g_.needs[i], early_mask_)) continue;
        check_need(g_.needs[i], false);
        need_done_[i] = true;
    }
}

// The bytes of the results the call will create, as the size arguments
// read before any check give them (a result too large to index is refused
// here, before any memory is taken).
std::int64_t Engine::result_bytes(const FrameData& f) {
    const gw::Values vals(f);
    std::int64_t bytes = 0;
    for (const gw::Result& r : g_.results) {
        const Kind kind = ws_.kind_[r.name];
        const std::int64_t rows = std::max<std::int64_t>(r.rows.fn(vals), 0);
        const std::int64_t cols = std::max<std::int64_t>(r.cols.fn(vals), 0);
        const std::uint64_t uses = r.rows.uses | r.cols.uses;
        // Each dimension is a 4-byte integer or the size of an array given.
        const std::int64_t n = rows * cols;
        if (n > most_elements(kind)) array_size_error(rname_, asking(uses, r.name), n, most_elements(kind));
        const std::int64_t b = n * (kind == Kind::Complex ? 16 : 8);
        consider({b, uses, r.name});
        bytes += b;
    }
    return bytes;
}

// One request for the whole workspace.  Before it, the memory the call
// asks for (the workspace, the conversion buffer and the results) is
// weighed against the memory free now: a request that cannot be served is
// refused at once, naming the argument that asks for it, and so is one the
// host then cannot provide.
//
// Each byte is moved once: the results are made first when their shapes
// are known already, and a real array that a result is copied from is that
// result's memory; a read-only argument is read where the caller holds it.
// The block is not zero-filled where a conversion writes it in full (the
// arguments up to their supplied length); the rest, the arrays of the
// gateway's own included, is zero as the routines expect.
void Engine::allocate() {
    const int names = nargs_ + static_cast<int>(g_.work.size());
    std::int64_t total = buffer_size_;
    for (int k = 0; k < names; ++k) total += units_[k];
    // Integer arguments not converted yet count with the values read before
    // any check, which their conversion gives when it succeeds.
    FrameData estimate = f_;
    for (const Argument& a : g_.args)
        if (a.kind == Kind::Integer && !a.is_early) estimate.value[a.name] = estimate.scalar[a.name];
    // Each result is counted twice: the host may hand it over to MATLAB as
    // a copy (Octave does).
    needed_ = total * 8 + 2 * result_bytes(estimate);
    if (needed_ > kAskAbove) {
        const std::int64_t available = host().available_memory();
        if (needed_ > available)
            memory_error(rname_, asking(largest_.uses, largest_.name), needed_, available);
    }
    bool early = true;
    for (const gw::Result& r : g_.results) early = early && ((r.rows.uses | r.cols.uses) & ~early_mask_) == 0;
    if (early) make_results();
    std::int64_t block = 0;
    for (int k = 0; k < names; ++k) {
        place(k);
        if (home_[k] == Home::Block) block += units_[k];
    }
    void* memory = try_alloc_unfilled(block);
    if (!memory)
        memory_error(rname_, asking(largest_.uses, largest_.name), needed_, host().available_memory());
    char* base = static_cast<char*>(memory);
    for (int k = 0; k < names; ++k) {
        if (home_[k] != Home::Block) continue;
        ws_.ptr_[k] = base;
        const std::int64_t bytes = units_[k] * 8, kept = unfilled_bytes(k);
        std::memset(base + kept, 0, static_cast<std::size_t>(bytes - kept));
        base += bytes;
    }
}

// The leading bytes of the array of name k that need no zeros: what the
// conversion of an argument writes (its supplied elements; an early
// integer its one value), and all of a scratch array of the gateway's own,
// which every routine writes before it reads (the fresh-memory test runs
// every gateway on memory filled with NaN in their place).  An array a
// result is copied from stays zero: a routine that fails early leaves it
// as it found it, and the result shows zeros there.
std::int64_t Engine::unfilled_bytes(int k) const {
    if (k >= nargs_) {
        for (const gw::Result& r : g_.results)
            if (r.name == k) return 0;
        return units_[k] * 8;
    }
    const Argument& a = g_.args[k];
    if (a.kind == Kind::String || a.kind == Kind::Function) return 0;
    const std::int64_t count = a.is_early ? 1 : table_[Position::of_name(k)].count;
    return std::max<std::int64_t>(std::min(count, ws_.size_[k]), 0) * element_bytes(a.kind);
}

// Decides where the array of name k lives (see allocate).
void Engine::place(int k) {
    home_[k] = Home::Block;
    const std::int64_t n = ws_.size_[k];
    if (ws_.kind_[k] != Kind::Real || n < 1) return;
    if (k < nargs_ && g_.args[k].is_read_only) {
        if (const double* p = real_in_place(table_, Position::of_name(k), n)) {
            ws_.ptr_[k] = const_cast<double*>(p);
            ws_.read_only_[k] = true;
            home_[k] = Home::Caller;
        }
        return;
    }
    if (!results_made_) return;
    int found = -1, times = 0;
    for (Position i : positions(nres_))
        if (g_.results[i.name()].name == k) {
            found = i.value;
            ++times;
        }
    if (times != 1) return;
    const ResultRow& row = results_[Position(found)];
    if (row.complex_flag || row.count != n) return;
    const std::span<double> v = host().result_view(row.pr);
    if (static_cast<std::int64_t>(v.size()) != n) return;
    ws_.ptr_[k] = v.data();
    home_[k] = Home::Result;
}

// The conversion buffer, taken when a conversion first needs it: only for
// data the host cannot show as 8-byte reals.
std::span<double> Engine::staging() {
    if (buffer_.empty()) {
        void* p = try_alloc_unfilled(buffer_size_);
        if (!p)
            memory_error(rname_, asking(largest_.uses, largest_.name), needed_, host().available_memory());
        buffer_ = std::span<double>(static_cast<double*>(p), static_cast<std::size_t>(buffer_size_));
    }
    return buffer_;
}

// Every other argument, in position order, into its workspace.
void Engine::convert_the_rest() {
    for (const Argument& a : g_.args) {
        const Position k = Position::of_name(a.name);
        void* dest = ws_.ptr_[a.name];
        if (home_[a.name] == Home::Caller) continue;
        if (a.is_early) {
            *static_cast<int*>(dest) = static_cast<int>(f_.value[a.name]);
            continue;
        }
        const Direction dir = Direction::Arguments;
        switch (a.kind) {
            case Kind::Integer:
                ZTOINT(rname_, dir, k, static_cast<int*>(dest), capacity(a.name), table_,
                       staging_for(table_[k]));
                f_.value[a.name] = *static_cast<int*>(dest);
                break;
            case Kind::Real:
                ZTOREA(rname_, dir, k, static_cast<double*>(dest), capacity(a.name), table_);
                break;
            case Kind::Complex:
                ZTOCPX(rname_, dir, k, static_cast<double*>(dest), capacity(a.name), table_,
                       staging_for(table_[k]));
                break;
            case Kind::Logical:
                ZTOLOG(rname_, dir, k, static_cast<int*>(dest), capacity(a.name), table_,
                       staging_for(table_[k]));
                break;
            case Kind::String:
                ZTOSTR(rname_, dir, k, static_cast<char*>(dest), static_cast<int>(ws_.size_[a.name]), table_,
                       prhs_);
                break;
            case Kind::Function:
                // A name is read as a string; a function handle is kept.
                if (table_[k].pr != kStringMarker && host().is_function_handle(prhs_[a.name]) == 1)
                    ws_.handle_[a.name] = prhs_[a.name];
                else
                    ZTOSTR(rname_, dir, k, static_cast<char*>(dest), static_cast<int>(ws_.size_[a.name]),
                           table_, prhs_);
                break;
        }
    }
}

// The needs that read converted values or contents.
void Engine::check_late_needs() {
    for (std::size_t i = 0; i < g_.needs.size(); ++i)
        if (!need_done_[i]) check_need(g_.needs[i], true);
}

// Every result exists before the routine runs: made here when a result's
// shape reads an integer converted late.
void Engine::create_results() {
    if (!results_made_) make_results();
}

void Engine::make_results() {
    const gw::Values vals(f_);
    for (Position i : positions(nres_)) {
        const gw::Result& r = g_.results[i.name()];
        ResultRow& row = results_[i];
        row.rows = std::max<std::int64_t>(r.rows.fn(vals), 0);
        row.cols = std::max<std::int64_t>(r.cols.fn(vals), 0);
        row.count = row.rows * row.cols;
        row.complex_flag = ws_.kind_[r.name] == Kind::Complex ? 1 : 0;
    }
    try {
        ZCREAT(made_, results_, nres_);
    } catch (const std::bad_alloc&) {
        memory_error(rname_, asking(largest_.uses, largest_.name), needed_, host().available_memory());
    }
    results_made_ = true;
}

void Engine::call_routine() { g_.call(ws_); }

// Each result from the array it names, in result order (nothing to do
// for an array that is the result's own memory), then handed over.  A
// result may be longer than its array: a work array holds only what the
// routine can touch (the rest of the result stays zero, as the array's
// would have).
void Engine::copy_out() {
    for (Position i : positions(nres_)) {
        const int k = g_.results[i.name()].name;
        const std::int64_t n = capacity(k);
        switch (ws_.kind_[k]) {
            case Kind::Integer:
                ZFRINT(ws_.i(k), n, i, results_, staging_for(results_[i]));
                break;
            case Kind::Real:
                if (home_[k] != Home::Result) ZFRREA(static_cast<const double*>(ws_.ptr_[k]), n, i, results_);
                break;
            case Kind::Complex:
                ZFRCPX(ws_.c(k), n, i, results_, staging_for(results_[i]));
                break;
            case Kind::Logical:
                ZFRLOG(ws_.l(k), n, i, results_, staging_for(results_[i]));
                break;
            case Kind::String:
            case Kind::Function:
                break;
        }
    }
    for (Position i : positions(nres_)) plhs_[i.name()] = made_[i.name()];
}

// Checks one need of the routine's sizes against what the call supplied;
// Indices and Content read the workspace, so they come after it.
void Engine::check_need(const Need& need, bool workspace_ready) {
    const gw::Values vals(f_);
    const Position k = Position::of_name(need.arg);
    const ArgRow& row = table_[k];
    const Direction dir = Direction::Arguments;
    const std::int64_t least = need.least.fn ? need.least.fn(vals) : 0;
    switch (need.what) {
        case Need::Rows:
            if (row.rows < least) dimension_error(rname_, dir, k, row.rows, row.cols, least, row.cols);
            break;
        case Need::Cols:
            if (row.cols < least) dimension_error(rname_, dir, k, row.rows, row.cols, row.rows, least);
            break;
        case Need::Length:
            if (row.count < least) dimension_error(rname_, dir, k, row.count, 1, least, 1);
            break;
        case Need::Leading:
            // The leading dimension of an array the routine writes: too small
            // is the array's incorrect dimension.
            if (vals.v(need.arg) < least) dimension_error(rname_, dir, k, vals.v(need.arg), 1, least, 1);
            break;
        case Need::Indices: {
            if (!workspace_ready) throw std::logic_error("an index check before the workspace");
            const int* v = ws_.i(need.arg);
            const std::int64_t n = std::min(least, capacity(need.arg));
            for (std::int64_t i = 0; i < n; ++i)
                if (v[i] < 1 || v[i] > least)
                    out_of_range_error(rname_, dir, k,
                                       "Element " + std::to_string(i + 1) + " is " + std::to_string(v[i]) +
                                           "; elements 1 to " + std::to_string(least) +
                                           " must lie between 1 and " + std::to_string(least));
            break;
        }
        case Need::Content:
            if (!workspace_ready) throw std::logic_error("a content check before the workspace");
            need.check(vals, ws_, rname_);
            break;
    }
}

void run_gateway(const gw::Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs) {
    Engine(g, nlhs, plhs, nrhs, prhs).run();
}

void gw::incorrect_dimension(std::string_view rname, int name, std::int64_t supplied_rows,
                             std::int64_t supplied_cols, std::int64_t expected_rows,
                             std::int64_t expected_cols) {
    dimension_error(rname, Direction::Arguments, Position::of_name(name), supplied_rows, supplied_cols,
                    expected_rows, expected_cols);
}

void gw::out_of_range(std::string_view rname, int name, std::string_view why) {
    out_of_range_error(rname, Direction::Arguments, Position::of_name(name), why);
}

void take_results(std::string_view fname, const Array* res, std::span<const Expected> expected) {
    const int n = static_cast<int>(expected.size());
    if (n > kMaxNames) throw std::logic_error("too many results to take");
    const Direction dir = Direction::Results;
    ArgRow rows[kMaxNames + 1];
    ArgTable table(rows);
    ZINPUT(fname, dir, res, table, n);
    std::int64_t er[kMaxNames + 1] = {}, ec[kMaxNames + 1] = {};
    for (Position k : positions(n)) {
        er[k.value] = expected[k.name()].rows;
        ec[k.value] = expected[k.name()].cols;
        table[k].count = er[k.value] * ec[k.value];
    }
    ZDIMS(fname, dir, table, DimTable(er), DimTable(ec), n);
    // A buffer only for integers, complex numbers and logicals the host
    // cannot show as 8-byte reals (rarely: MATLAB functions return doubles).
    std::int64_t staging = 0;
    for (Position k : positions(n))
        if (expected[k.name()].kind != Kind::Real && staging_needed(table[k]))
            staging = std::max(staging, std::min(table[k].count, expected[k.name()].capacity));
    std::vector<double> buffer(static_cast<std::size_t>(staging));
    for (Position k : positions(n)) {
        const Expected& e = expected[k.name()];
        switch (e.kind) {
            case Kind::Integer:
                ZTOINT(fname, dir, k, static_cast<int*>(e.dest), e.capacity, table, buffer);
                break;
            case Kind::Real:
                ZTOREA(fname, dir, k, static_cast<double*>(e.dest), e.capacity, table);
                break;
            case Kind::Complex:
                ZTOCPX(fname, dir, k, static_cast<double*>(e.dest), e.capacity, table, buffer);
                break;
            case Kind::Logical:
                ZTOLOG(fname, dir, k, static_cast<int*>(e.dest), e.capacity, table, buffer);
                break;
            case Kind::String:
            case Kind::Function:
                break;
        }
    }
}

}  // namespace orvenf
