// The one engine that runs every gateway's tables.
#include "gateways/engine.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "marshal/marshal.hpp"
#include "orven/services.hpp"

namespace orvenf {

class Engine {
public:
    static void run(const Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs);
};

namespace {

// Largest array a gateway sets up: the library indexes its arrays with
// 4-byte integer sizes, so no array may have more elements than they count.
constexpr std::int64_t kMaxElements = 2147483647;

std::int64_t truncated_size(double x) {
    if (!(std::fabs(x) < 2147483648.0)) return 0;  // NaN, infinite or out of range
    return static_cast<std::int64_t>(std::trunc(x));
}

std::int64_t units_of(Kind kind, std::int64_t elements) {
    switch (kind) {
        case Kind::Complex: return 2 * elements;
        case Kind::String: return (elements + 7) / 8;
        default: return elements;
    }
}

bool staged(Kind kind) { return kind == Kind::Integer || kind == Kind::Complex || kind == Kind::Logical; }

[[noreturn]] void value_error(std::string_view rname, int k, std::int64_t supplied, std::int64_t least) {
    write_prefix(rname);
    host().print_stdout("Supplied value      : " + std::to_string(supplied));
    host().print_stdout("Smallest valid value: " + std::to_string(least));
    ZERROR(orven::fixed(std::string("RHS argument (") + ZARGNM(k, 15, rname) + ") is too small",
                        kMessageLength));
}

[[noreturn]] void index_error(std::string_view rname, int k, std::int64_t i, std::int64_t value,
                              std::int64_t n) {
    write_prefix(rname);
    host().print_stdout("Element " + std::to_string(i) + " is " + std::to_string(value) +
                        "; elements 1 to " + std::to_string(n) + " must lie between 1 and " +
                        std::to_string(n));
    ZERROR(orven::fixed(std::string("RHS argument (") + ZARGNM(k, 15, rname) + ") is out of range",
                        kMessageLength));
}

}  // namespace

void Engine::run(const Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs) {
    const int nargs = static_cast<int>(g.args.size());
    const int nres = static_cast<int>(g.results.size());
    const int nslots = static_cast<int>(g.slots.size());
    const std::string rname(g.name);
    if (nargs >= Frame::kMax || nslots >= Workspace::kMax)
        ZERROR("orvenf: internal error: gateway tables too large in " + rname);
    Frame f;
    Workspace ws;

    // 1, 2: parameter list and counts.
    set_parameter_list(g.plist, "7" + rname);
    ZNARGS(rname, nlhs, nrhs, nres, nargs);

    // 3: supplied shapes and the size scalars, before any check.
    for (int k = 1; k <= nargs; ++k) {
        ZSIZE(prhs[k - 1], f.rows_[k], f.cols_[k]);
        if (g.args[k - 1].kind == Kind::Integer && f.numel(k) > 0 && host().is_string(prhs[k - 1]) != 1)
            f.scalar_[k] = truncated_size(ZSCALR(prhs[k - 1]));
    }

    // 4: workspace, then the conversion buffer for every staged array.  One
    // request to the host serves them all; each array has at least one unit.
    std::int64_t buffer_size = 1;
    std::int64_t offset[Workspace::kMax + 1] = {};
    for (int s = 0; s < nslots; ++s) {
        const Slot& slot = g.slots[s];
        std::int64_t n = std::max<std::int64_t>(slot.size(f), 0);
        if (units_of(slot.kind, n) > kMaxElements)
            ZERROR("Workspace too large for " + rname + ": an array may hold at most 2147483647 values");
        ws.size_[s] = n;
        offset[s + 1] = offset[s] + std::max<std::int64_t>(units_of(slot.kind, n), 1);
        if (staged(slot.kind)) buffer_size = std::max(buffer_size, n);
    }
    double* base = static_cast<double*>(ZALLOC(offset[nslots] + buffer_size));
    for (int s = 0; s < nslots; ++s) ws.ptr_[s] = base + offset[s];
    std::span<double> buffer(base + offset[nslots], buffer_size);
    auto capacity = [&](int k) { return std::max<std::int64_t>(ws.size_[g.args[k - 1].slot], 1); };

    // 5: no empty numeric argument.
    // The tables are static, as the gateways' descriptors are: their storage
    // is reused from call to call.
    static ArgTable table;
    ZINPUT(rname, kArguments, prhs, table, nargs);

    // 6: the integers that shapes depend on.
    for (int k = 1; k <= nargs; ++k) {
        const Arg& a = g.args[k - 1];
        if (!a.early) continue;
        ZTOINT(rname, kArguments, k, ws.i(a.slot), 1, table, buffer);
        f.value_[k] = ws.iv(a.slot);
    }

    // 7, 8: expected shapes and their check.
    static std::vector<std::int64_t> er, ec, er0, ec0;
    er.assign(nargs + 1, 0);
    ec.assign(nargs + 1, 0);
    for (int k = 1; k <= nargs; ++k) {
        const Arg& a = g.args[k - 1];
        er[k] = a.rows.arg ? f.value_[a.rows.arg] : a.rows.value;
        ec[k] = a.cols.arg ? f.value_[a.cols.arg] : a.cols.value;
        table[k].count = er[k] * ec[k];
    }
    er0 = er;
    ec0 = ec;
    ZDIMS(rname, kArguments, table, er, ec, nargs);
    // An array larger than the workspace its size arguments announced (a
    // leading dimension of 0 leaves the rows free) cannot be taken in.
    for (int k = 1; k <= nargs; ++k)
        if (table[k].count > capacity(k))
            dimension_error(rname, kArguments, k, table[k].rows, table[k].cols, er0[k], ec0[k]);

    // 9: every other argument, in position order.
    for (int k = 1; k <= nargs; ++k) {
        const Arg& a = g.args[k - 1];
        if (a.early) continue;
        switch (a.kind) {
            case Kind::Integer:
                ZTOINT(rname, kArguments, k, ws.i(a.slot), capacity(k), table, buffer);
                f.value_[k] = ws.iv(a.slot);
                break;
            case Kind::Real: ZTOREA(rname, kArguments, k, ws.r(a.slot), capacity(k), table); break;
            case Kind::Complex: ZTOCPX(rname, kArguments, k, ws.c(a.slot), capacity(k), table, buffer); break;
            case Kind::Logical: ZTOLOG(rname, kArguments, k, ws.i(a.slot), capacity(k), table, buffer); break;
            case Kind::String:
                ZTOSTR(rname, kArguments, k, ws.text(a.slot), static_cast<int>(ws.size_[a.slot]), table, prhs);
                break;
        }
    }

    // The sizes the routine will use must fit the arrays it is given.
    for (const Need& need : g.needs) {
        const int k = need.arg;
        const std::int64_t least = need.least(f);
        const ArgRow& row = table[k];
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
            case Need::Value:
                if (f.value_[k] < least) value_error(rname, k, f.value_[k], least);
                break;
            case Need::Indices: {
                const int* v = ws.i(g.args[k - 1].slot);
                const std::int64_t n = std::min(least, capacity(k));
                for (std::int64_t i = 0; i < n; ++i)
                    if (v[i] < 1 || v[i] > least) index_error(rname, k, i + 1, v[i], least);
                break;
            }
        }
    }

    // 10: every result exists before the routine runs.
    static ResultTable results;
    results.assign(nres + 1, ResultRow{});
    for (int i = 1; i <= nres; ++i) {
        const Result& r = g.results[i - 1];
        ResultRow& row = results[i];
        row.rows = std::max<std::int64_t>(r.rows(f), 0);
        row.cols = std::max<std::int64_t>(r.cols(f), 0);
        row.count = row.rows * row.cols;
        row.complex_flag = r.kind == Kind::Complex ? 1 : 0;
        if (row.count > std::max<std::int64_t>(ws.size_[r.slot], 1))
            ZERROR("orvenf: internal error: result larger than its workspace in " + rname);
    }
    ZCREAT(plhs, results, nres);

    // 11: the library routine.
    g.call(ws);

    // 12: results out, in order.
    for (int i = 1; i <= nres; ++i) {
        const Result& r = g.results[i - 1];
        switch (r.kind) {
            case Kind::Integer: ZFRINT(ws.i(r.slot), i, results, buffer); break;
            case Kind::Real: ZFRREA(ws.r(r.slot), i, results); break;
            case Kind::Complex: ZFRCPX(ws.c(r.slot), i, results, buffer); break;
            case Kind::Logical: ZFRLOG(ws.i(r.slot), i, results, buffer); break;
            case Kind::String: break;
        }
    }
}

void run_gateway(const Gateway& g, int nlhs, Array* plhs, int nrhs, const Array* prhs) {
    Engine::run(g, nlhs, plhs, nrhs, prhs);
}

}  // namespace orvenf
