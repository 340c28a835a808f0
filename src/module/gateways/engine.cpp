// The one engine that runs every gateway's tables.
//
// Everything of one call lives on this function's stack, so a call that
// calls back into MATLAB may be entered again without harm to its tables.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "gateways/gateway.hpp"
#include "marshal/marshal.hpp"
#include "orven/services.hpp"

namespace orvenf {

using gw::Argument;
using gw::FrameData;
using gw::Need;
using gw::Workspace;
using gw::kMaxNames;

void* Workspace::at(int k, Kind kind) const {
    if (k < 0 || k >= kMaxNames || kind_[k] != kind || !ptr_[k])
        throw std::logic_error("a gateway reads workspace entry " + std::to_string(k) + " as the wrong kind");
    return ptr_[k];
}

Callee Workspace::function(int k) const {
    const char* text = static_cast<const char*>(at(k, Kind::Function));
    if (handle_[k]) return Callee{{}, handle_[k], {}};
    const std::string_view all(text, static_cast<std::size_t>(size_[k]));
    return Callee{all.substr(0, ZLEN(all)), nullptr, {}};
}

class Engine {
public:
    static void run(const gw::Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs);
};

namespace {

// Largest array a gateway sets up: the library indexes its arrays with
// 4-byte integer sizes, so no array may have more elements than they count.
constexpr std::int64_t kMaxElements = 2147483647;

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
        case Kind::Complex: return 2 * elements;
        case Kind::String:
        case Kind::Function: return (elements + 7) / 8;
        default: return elements;
    }
}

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

std::string gigabytes(std::int64_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f GB", static_cast<double>(bytes) / 1e9);
    return buf;
}

// Checks one need of the routine's sizes against what the call supplied.
void check_need(std::string_view rname, const Need& need, const gw::Values& vals, const ArgRow& row,
                const Workspace* ws, std::int64_t capacity) {
    const int k = need.arg + 1;
    const std::int64_t least = need.least.fn ? need.least.fn(vals) : 0;
    switch (need.what) {
        case Need::Rows:
            if (row.rows < least) dimension_error(rname, kArguments, k, row.rows, row.cols, least, row.cols);
            break;
        case Need::Cols:
            if (row.cols < least) dimension_error(rname, kArguments, k, row.rows, row.cols, row.rows, least);
            break;
        case Need::Length:
            if (row.count < least) dimension_error(rname, kArguments, k, row.count, 1, least, 1);
            break;
        case Need::Leading:
            // The leading dimension of an array the routine writes: too small
            // is the array's incorrect dimension.
            if (vals.v(need.arg) < least) dimension_error(rname, kArguments, k, vals.v(need.arg), 1, least, 1);
            break;
        case Need::Indices: {
            const int* v = ws->i(need.arg);
            const std::int64_t n = std::min(least, capacity);
            for (std::int64_t i = 0; i < n; ++i) {
                if (v[i] >= 1 && v[i] <= least) continue;
                write_prefix(rname);
                host().print_stdout("Element " + std::to_string(i + 1) + " is " + std::to_string(v[i]) +
                                    "; elements 1 to " + std::to_string(least) + " must lie between 1 and " +
                                    std::to_string(least));
                ZERROR(orven::fixed(std::string("RHS argument (") + ZARGNM(k, 15, rname) + ") is out of range",
                                    kMessageLength));
            }
            break;
        }
        case Need::Content: need.check(vals, *ws, rname); break;
    }
}

// Whether a need can be checked before the workspace exists: it looks at
// shapes only, through early integers only.
bool checked_early(const Need& need, std::uint64_t early_mask) {
    if (need.what == Need::Indices || need.what == Need::Content) return false;
    if (need.what == Need::Leading && !(early_mask >> need.arg & 1)) return false;
    return (need.least.uses & ~early_mask) == 0;
}

}  // namespace

void Engine::run(const gw::Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs) {
    const int nargs = static_cast<int>(g.args.size());
    const int nres = static_cast<int>(g.results.size());
    const std::string_view rname = g.name;
    if (nargs + static_cast<int>(g.work.size()) > kMaxNames || nres > kMaxNames || g.needs.size() > kMaxNeeds)
        throw std::logic_error("gateway tables too large in " + std::string(rname));

    // 1, 2: parameter list and counts.
    char tag[8] = {'7'};
    std::copy_n(rname.begin(), std::min<std::size_t>(rname.size(), 6), tag + 1);
    ParameterListScope plist(g.plist, std::string_view(tag, 1 + std::min<std::size_t>(rname.size(), 6)));
    ZNARGS(rname, nlhs, nrhs, nres, nargs);

    // 3: no empty numeric argument; the supplied shapes, read once.
    ArgRow table[kMaxNames + 1];
    ZINPUT(rname, kArguments, prhs, table, nargs);
    FrameData f;
    for (int k = 0; k < nargs; ++k) {
        f.rows[k] = table[k + 1].rows;
        f.cols[k] = table[k + 1].cols;
    }

    // 4: the integers that shapes depend on, each into its own scalar.
    std::uint64_t early_mask = 0;
    for (const Argument& a : g.args) {
        if (!a.is_early) continue;
        double staging = 0.0;
        int v = 0;
        ZTOINT(rname, kArguments, a.name + 1, &v, 1, table, std::span<double>(&staging, 1));
        f.value[a.name] = v;
        early_mask |= std::uint64_t{1} << a.name;
    }

    // 5: expected shapes and their check.
    std::int64_t er[kMaxNames + 1] = {}, ec[kMaxNames + 1] = {};
    auto expected = [&](gw::Dim d) { return d.arg >= 0 ? f.value[d.arg] : d.value; };
    for (const Argument& a : g.args) {
        const int k = a.name + 1;
        er[k] = expected(a.shape.rows);
        ec[k] = expected(a.shape.cols);
        table[k].count = er[k] * ec[k];
    }
    std::int64_t er0[kMaxNames + 1], ec0[kMaxNames + 1];
    std::copy_n(er, nargs + 1, er0);
    std::copy_n(ec, nargs + 1, ec0);
    ZDIMS(rname, kArguments, table, er, ec, nargs);

    // The scalars that size the workspace (only they: an unchecked value
    // never reaches anything else).
    for (const Argument& a : g.args) {
        const int k = a.name;
        if (a.kind == Kind::Integer && table[k + 1].pr != kStringMarker && table[k + 1].count > 0)
            f.scalar[k] = a.is_early ? f.value[k] : truncated_size(ZSCALR(prhs[k]));
    }

    // Workspace sizes, by name.
    Workspace ws;
    std::int64_t units[kMaxNames] = {};
    std::int64_t buffer_size = 1;
    auto size_entry = [&](int k, Kind kind, std::int64_t n) {
        n = std::max<std::int64_t>(n, 0);
        if (units_of(kind, n) > kMaxElements)
            ZERROR(orven::fixed("Workspace too large for " + std::string(rname) +
                                ": an array may hold at most 2147483647 values", kMessageLength));
        ws.size_[k] = n;
        ws.kind_[k] = kind;
        units[k] = std::max<std::int64_t>(units_of(kind, n), 1);
        if (staged(kind)) buffer_size = std::max(buffer_size, n);
    };
    for (const Argument& a : g.args) size_entry(a.name, a.kind, argument_size(a, f));
    for (const gw::WorkArray& w : g.work) size_entry(w.name, w.kind, w.size.fn(gw::Sizes(f)));
    auto capacity = [&](int k) { return std::max<std::int64_t>(ws.size_[k], 1); };

    // An array larger than the workspace its size arguments announced (a
    // leading dimension of 0 leaves the rows free) cannot be taken in.
    for (int k = 1; k <= nargs; ++k)
        if (table[k].count > capacity(k - 1))
            dimension_error(rname, kArguments, k, table[k].rows, table[k].cols, er0[k], ec0[k]);

    // 6: the sizes the routine needs that follow from the shapes alone.
    const gw::Values vals(f);
    bool done[kMaxNeeds] = {};
    for (std::size_t i = 0; i < g.needs.size(); ++i) {
        const Need& need = g.needs[i];
        if (!checked_early(need, early_mask)) continue;
        check_need(rname, need, vals, table[need.arg + 1], nullptr, 0);
        done[i] = true;
    }

    // 7: one request for the whole workspace and the conversion buffer.
    const int names = nargs + static_cast<int>(g.work.size());
    std::int64_t total = buffer_size;
    for (int k = 0; k < names; ++k) total += units[k];
    if (total * 8 > kAskAbove) {
        const std::int64_t available = host().available_memory();
        if (total * 8 > available)
            ZERROR(orven::fixed("Not enough memory: " + std::string(rname) + " needs " + gigabytes(total * 8) +
                                " of workspace, " + gigabytes(available) + " is free", kMessageLength));
    }
    double* base = static_cast<double*>(ZALLOC(total));
    for (int k = 0; k < names; ++k) {
        ws.ptr_[k] = base;
        base += units[k];
    }
    std::span<double> buffer(base, buffer_size);

    // 8: every other argument, in position order.
    for (const Argument& a : g.args) {
        const int k = a.name + 1;
        if (a.is_early) {
            *static_cast<int*>(ws.ptr_[a.name]) = static_cast<int>(f.value[a.name]);
            continue;
        }
        void* dest = ws.ptr_[a.name];
        switch (a.kind) {
            case Kind::Integer:
                ZTOINT(rname, kArguments, k, static_cast<int*>(dest), capacity(a.name), table, buffer);
                f.value[a.name] = *static_cast<int*>(dest);
                break;
            case Kind::Real: ZTOREA(rname, kArguments, k, static_cast<double*>(dest), capacity(a.name), table); break;
            case Kind::Complex:
                ZTOCPX(rname, kArguments, k, static_cast<double*>(dest), capacity(a.name), table, buffer);
                break;
            case Kind::Logical:
                ZTOLOG(rname, kArguments, k, static_cast<int*>(dest), capacity(a.name), table, buffer);
                break;
            case Kind::String:
                ZTOSTR(rname, kArguments, k, static_cast<char*>(dest), static_cast<int>(ws.size_[a.name]), table,
                       prhs);
                break;
            case Kind::Function:
                // A name is read as a string; a function handle is kept.
                if (table[k].pr != kStringMarker && host().is_function_handle(prhs[k - 1]) == 1)
                    ws.handle_[a.name] = prhs[k - 1];
                else
                    ZTOSTR(rname, kArguments, k, static_cast<char*>(dest), static_cast<int>(ws.size_[a.name]),
                           table, prhs);
                break;
        }
    }

    // 9: the remaining needs, on the converted values.
    for (std::size_t i = 0; i < g.needs.size(); ++i)
        if (!done[i]) check_need(rname, g.needs[i], vals, table[g.needs[i].arg + 1], &ws, capacity(g.needs[i].arg));

    // 10: every result exists before the routine runs.
    ResultRow results[kMaxNames + 1];
    for (int i = 1; i <= nres; ++i) {
        const gw::Result& r = g.results[i - 1];
        ResultRow& row = results[i];
        row.rows = std::max<std::int64_t>(r.rows.fn(vals), 0);
        row.cols = std::max<std::int64_t>(r.cols.fn(vals), 0);
        row.count = row.rows * row.cols;
        row.complex_flag = ws.kind_[r.name] == Kind::Complex ? 1 : 0;
        if (row.count > capacity(r.name))
            throw std::logic_error("result larger than its workspace in " + std::string(rname));
    }
    ZCREAT(plhs, results, nres);

    g.call(ws);

    for (int i = 1; i <= nres; ++i) {
        const int k = g.results[i - 1].name;
        switch (ws.kind_[k]) {
            case Kind::Integer: ZFRINT(ws.i(k), i, results, buffer); break;
            case Kind::Real: ZFRREA(ws.r(k), i, results); break;
            case Kind::Complex: ZFRCPX(ws.c(k), i, results, buffer); break;
            case Kind::Logical: ZFRLOG(ws.l(k), i, results, buffer); break;
            case Kind::String:
            case Kind::Function: break;
        }
    }
}

void run_gateway(const gw::Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs) {
    Engine::run(g, nlhs, plhs, nrhs, prhs);
}

void take_results(std::string_view fname, const Array* res, std::span<const Expected> expected) {
    const int n = static_cast<int>(expected.size());
    if (n > kMaxNames) throw std::logic_error("too many results to take");
    ArgRow table[kMaxNames + 1];
    ZINPUT(fname, kResults, res, table, n);
    std::int64_t er[kMaxNames + 1] = {}, ec[kMaxNames + 1] = {};
    std::int64_t staging = 1;
    for (int k = 1; k <= n; ++k) {
        er[k] = expected[k - 1].rows;
        ec[k] = expected[k - 1].cols;
        table[k].count = er[k] * ec[k];
    }
    ZDIMS(fname, kResults, table, er, ec, n);
    for (int k = 1; k <= n; ++k) staging = std::max(staging, std::min(table[k].count, expected[k - 1].capacity));
    std::vector<double> buffer(static_cast<std::size_t>(staging));
    for (int k = 1; k <= n; ++k) {
        const Expected& e = expected[k - 1];
        switch (e.kind) {
            case Kind::Integer: ZTOINT(fname, kResults, k, static_cast<int*>(e.dest), e.capacity, table, buffer); break;
            case Kind::Real: ZTOREA(fname, kResults, k, static_cast<double*>(e.dest), e.capacity, table); break;
            case Kind::Complex:
                ZTOCPX(fname, kResults, k, static_cast<double*>(e.dest), e.capacity, table, buffer);
                break;
            case Kind::Logical: ZTOLOG(fname, kResults, k, static_cast<int*>(e.dest), e.capacity, table, buffer); break;
            case Kind::String:
            case Kind::Function: break;
        }
    }
}

}  // namespace orvenf
