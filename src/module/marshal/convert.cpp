// SPDX-License-Identifier: BSD-3-Clause
// Conversion of MATLAB arrays into library arrays and back.
//
// MATLAB data arrive through the host's bulk copies, staged in the
// gateway's conversion buffer where the library's element type differs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "marshal/marshal.hpp"
#include "orven/services.hpp"

namespace orvenf {
namespace {

[[noreturn]] void kind_error(std::string_view rname, Direction dir, Position k, std::string_view ending) {
    write_prefix(rname);
    std::string label = dir == Direction::Results ? "LHS argument (" + std::to_string(k.value)
                                                  : "RHS argument (" + ZARGNM(k.value, 15, rname);
    ZERROR(orven::fixed(label + std::string(ending), kMessageLength));
}

// The refusal of the array in `row` as not of the kind the ending names
// (") must be REAL"); a sparse array is told so and what it must be:
// ") must be a full REAL array, not sparse" (within the message length for
// any name of 15 characters).
[[noreturn]] void kind_error(std::string_view rname, Direction dir, Position k, const ArgRow& row,
                             std::string_view ending) {
    constexpr std::string_view lead = ") must be ";
    if (!row.sparse || ending.substr(0, lead.size()) != lead) kind_error(rname, dir, k, ending);
    kind_error(
        rname, dir, k,
        std::string(lead) + "a full " + std::string(ending.substr(lead.size())) + " array, not sparse");
}

// The number of elements a conversion may touch, and a staging area of that
// many values.  The buffer is sized by the gateway for every staged array;
// a conversion stages only data the host cannot show as 8-byte reals.
std::int64_t limit(const ArgRow& row, std::int64_t capacity) {
    return std::max<std::int64_t>(0, std::min(row.count, capacity));
}

double* stage(std::span<double> buffer, std::int64_t n) {
    if (static_cast<std::int64_t>(buffer.size()) < n) throw std::logic_error("conversion buffer too small");
    return buffer.data();
}

// The n first values behind a data handle, read in place when the host
// holds them as 8-byte reals, else copied into the buffer (one value into
// `one`).
const double* values(Data d, std::int64_t n, std::span<double> buffer, double& one) {
    if (n == 1) {
        host().copy_ptr_to_real8(d, &one, 1);
        return &one;
    }
    const std::span<const double> v = host().real8_view(d);
    if (static_cast<std::int64_t>(v.size()) >= n) return v.data();
    double* buf = stage(buffer, n);
    host().copy_ptr_to_real8(d, buf, n);
    return buf;
}

// Where the n values of a result go: in place when the host can give its
// data, else the buffer, copied to the result by `finish`.
double* target(Data d, std::int64_t n, std::span<double> buffer) {
    const std::span<double> v = host().result_view(d);
    if (static_cast<std::int64_t>(v.size()) >= n) return v.data();
    return stage(buffer, n);
}

void finish(const double* written, Data d, std::int64_t n) {
    if (written != host().result_view(d).data()) host().copy_real8_to_ptr(written, d, n);
}

bool any_nonzero(const double* v, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i)
        if (v[i] != 0.0) return true;
    return false;
}

// Shared body of the integer and logical conversions: `accept` says whether
// a value is of the kind, `store` what integer it becomes.
template <class Accept, class Store>
void to_integers(std::string_view rname, Direction dir, Position k, int* dest, std::int64_t capacity,
                 const ArgTable& table, std::span<double> buffer, const char* ending, Accept accept,
                 Store store) {
    const ArgRow& row = table[k];
    if (row.pr == kStringMarker) kind_error(rname, dir, k, row, ending);
    const std::int64_t n = limit(row, capacity);
    bool failed = false;
    double one = 0.0;
    if (row.pi != 0) failed = any_nonzero(values(row.pi, n, buffer, one), n);
    if (row.pr == 0) {
        failed = true;
    } else {
        // Every value is stored, failure or not; the loop has no branch, so
        // the compiler may take several values at a time.
        const double* v = values(row.pr, n, buffer, one);
        bool all = true;
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = v[i];
            all &= accept(x);
            dest[i] = store(x);
        }
        failed = failed || !all;
    }
    if (failed) kind_error(rname, dir, k, row, ending);
}

// Integral and inside the range of a 4-byte integer (NaN and infinities are
// not): x - trunc(x) == 0 there.  Inside the range the conversion to int
// truncates, so it is checked without a call of trunc; outside it the
// value converted is 0, whose test then fails.
bool is_int32(double x) {
    const bool inside = (x >= -2147483648.0) & (x <= 2147483647.0);
    const double y = inside ? x : 0.5;
    return inside & (static_cast<double>(static_cast<int>(y)) == y);
}

// x truncated towards zero as a 4-byte integer, 0 when that is outside the
// range (NaN included): trunc(x) lies in the range exactly when x lies
// strictly between -2^31 - 1 and 2^31.
int truncated(double x) {
    const bool inside = (x > -2147483649.0) & (x < 2147483648.0);
    return static_cast<int>(inside ? x : 0.0);
}

}  // namespace

void ZTOINT(std::string_view rname, Direction dir, Position k, int* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer) {
    to_integers(rname, dir, k, dest, capacity, table, buffer, ") must be INTEGER", is_int32, truncated);
}

void ZTOLOG(std::string_view rname, Direction dir, Position k, int* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer) {
    // trunc(x) == 1 exactly for x in [1, 2).
    to_integers(
        rname, dir, k, dest, capacity, table, buffer, ") must be LOGICAL",
        [](double x) { return x == 0.0 || x == 1.0; }, [](double x) { return x >= 1.0 && x < 2.0 ? 1 : 0; });
}

void ZTOREA(std::string_view rname, Direction dir, Position k, double* dest, std::int64_t capacity,
            const ArgTable& table) {
    const ArgRow& row = table[k];
    if (row.pr == kStringMarker || row.pr == 0) kind_error(rname, dir, k, row, ") must be REAL");
    const std::int64_t n = limit(row, capacity);
    if (row.pi != 0) {
        // The destination holds the imaginary part for its check when the
        // host cannot show it in place.
        double one = 0.0;
        if (any_nonzero(values(row.pi, n, std::span<double>(dest, static_cast<std::size_t>(n)), one), n))
            kind_error(rname, dir, k, row, ") must be REAL");
    }
    host().copy_ptr_to_real8(row.pr, dest, n);
}

const double* real_in_place(const ArgTable& table, Position k, std::int64_t elements) {
    const ArgRow& row = table[k];
    if (row.pr == kStringMarker || row.pr == 0 || row.pi != 0 || row.count != elements || elements < 1)
        return nullptr;
    const std::span<const double> v = host().real8_view(row.pr);
    return static_cast<std::int64_t>(v.size()) >= elements ? v.data() : nullptr;
}

bool staging_needed(const ArgRow& row) {
    if (row.count <= 1) return false;  // one value needs no buffer
    auto shown = [&](Data d) { return d <= 0 || !host().real8_view(d).empty(); };
    return !shown(row.pr) || !shown(row.pi);
}

bool staging_needed(const ResultRow& row) {
    auto shown = [&](Data d) { return d <= 0 || !host().result_view(d).empty(); };
    return !shown(row.pr) || !shown(row.pi);
}

void ZTOCPX(std::string_view rname, Direction dir, Position k, double* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer) {
    const ArgRow& row = table[k];
    if (row.pr == kStringMarker || row.pr == 0) kind_error(rname, dir, k, row, ") must be COMPLEX");
    const std::int64_t n = limit(row, capacity);
    double one_re = 0.0, one_im = 0.0;
    const double* re = values(row.pr, n, buffer, one_re);
    for (std::int64_t i = 0; i < n; ++i) {
        dest[2 * i] = re[i];
        dest[2 * i + 1] = 0.0;
    }
    if (row.pi != 0) {
        const double* im = values(row.pi, n, buffer, one_im);
        for (std::int64_t i = 0; i < n; ++i) dest[2 * i + 1] += im[i];
    }
}

void ZTOSTR(std::string_view rname, Direction dir, Position k, char* dest, int len, const ArgTable& table,
            const Array* args) {
    std::memset(dest, ' ', std::max(len, 0));
    if (table[k].pr != kStringMarker) kind_error(rname, dir, k, ") must be STRING");
    host().get_string(args[k.name()], dest, len, std::min(len, 1024));
}

void ZCREAT(Array* plhs, ResultTable results, int count) {
    if (count > results.size()) throw std::logic_error("a result table too small for its positions");
    for (Position i : positions(count)) {
        results[i].pr = 0;
        results[i].pi = 0;
    }
    for (Position i : positions(count)) {
        ResultRow& r = results[i];
        r.handle = host().create_full(r.rows, r.cols, r.complex_flag);
        plhs[i.name()] = r.handle;
    }
    for (Position i : positions(count)) results[i].pr = host().get_pr(results[i].handle);
    for (Position i : positions(count)) results[i].pi = host().get_pi(results[i].handle);
}

namespace {

std::int64_t copied(const ResultTable& results, Position k, std::int64_t capacity) {
    return std::max<std::int64_t>(0, std::min(results[k].count, capacity));
}

}  // namespace

void ZFRINT(const int* src, std::int64_t capacity, Position k, const ResultTable& results,
            std::span<double> buffer) {
    const std::int64_t n = copied(results, k, capacity);
    double* out = target(results[k].pr, n, buffer);
    for (std::int64_t i = 0; i < n; ++i) out[i] = src[i];
    finish(out, results[k].pr, n);
}

void ZFRREA(const double* src, std::int64_t capacity, Position k, const ResultTable& results) {
    const std::int64_t n = copied(results, k, capacity);
    // Nothing to copy when the routine worked in the result itself.
    if (src == host().result_view(results[k].pr).data()) return;
    host().copy_real8_to_ptr(src, results[k].pr, n);
}

void ZFRCPX(const double* src, std::int64_t capacity, Position k, const ResultTable& results,
            std::span<double> buffer) {
    const std::int64_t n = copied(results, k, capacity);
    double* re = target(results[k].pr, n, buffer);
    for (std::int64_t i = 0; i < n; ++i) re[i] = src[2 * i];
    finish(re, results[k].pr, n);
    double* im = target(results[k].pi, n, buffer);
    for (std::int64_t i = 0; i < n; ++i) im[i] = src[2 * i + 1];
    finish(im, results[k].pi, n);
}

void ZFRLOG(const int* src, std::int64_t capacity, Position k, const ResultTable& results,
            std::span<double> buffer) {
    const std::int64_t n = copied(results, k, capacity);
    double* out = target(results[k].pr, n, buffer);
    for (std::int64_t i = 0; i < n; ++i) out[i] = src[i] != 0 ? 1.0 : 0.0;
    finish(out, results[k].pr, n);
}

}  // namespace orvenf
