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
// many values.  The buffer is sized by the gateway for every staged array.
std::int64_t limit(const ArgRow& row, std::int64_t capacity) {
    return std::max<std::int64_t>(0, std::min(row.count, capacity));
}

double* stage(std::span<double> buffer, std::int64_t n) {
    if (static_cast<std::int64_t>(buffer.size()) < n) throw std::logic_error("conversion buffer too small");
    return buffer.data();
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
    double* buf = stage(buffer, n);
    bool failed = false;
    if (row.pi != 0) {
        host().copy_ptr_to_real8(row.pi, buf, n);
        failed = any_nonzero(buf, n);
    }
    if (row.pr == 0) {
        failed = true;
    } else {
        host().copy_ptr_to_real8(row.pr, buf, n);
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = buf[i];
            if (!failed && !accept(x)) failed = true;
            dest[i] = store(x);
        }
    }
    if (failed) kind_error(rname, dir, k, row, ending);
}

// Integral and inside the range of a 4-byte integer (NaN and infinities are not).
bool is_int32(double x) { return x - std::trunc(x) == 0.0 && x >= -2147483648.0 && x <= 2147483647.0; }

}  // namespace

void ZTOINT(std::string_view rname, Direction dir, Position k, int* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer) {
    to_integers(rname, dir, k, dest, capacity, table, buffer, ") must be INTEGER", is_int32,
                [](double x) { return is_int32(std::trunc(x)) ? static_cast<int>(std::trunc(x)) : 0; });
}

void ZTOLOG(std::string_view rname, Direction dir, Position k, int* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer) {
    to_integers(
        rname, dir, k, dest, capacity, table, buffer, ") must be LOGICAL",
        [](double x) { return x == 0.0 || x == 1.0; }, [](double x) { return std::trunc(x) == 1.0 ? 1 : 0; });
}

void ZTOREA(std::string_view rname, Direction dir, Position k, double* dest, std::int64_t capacity,
            const ArgTable& table) {
    const ArgRow& row = table[k];
    if (row.pr == kStringMarker || row.pr == 0) kind_error(rname, dir, k, row, ") must be REAL");
    const std::int64_t n = limit(row, capacity);
    if (row.pi != 0) {
        host().copy_ptr_to_real8(row.pi, dest, n);
        if (any_nonzero(dest, n)) kind_error(rname, dir, k, row, ") must be REAL");
    }
    host().copy_ptr_to_real8(row.pr, dest, n);
}

void ZTOCPX(std::string_view rname, Direction dir, Position k, double* dest, std::int64_t capacity,
            const ArgTable& table, std::span<double> buffer) {
    const ArgRow& row = table[k];
    if (row.pr == kStringMarker || row.pr == 0) kind_error(rname, dir, k, row, ") must be COMPLEX");
    const std::int64_t n = limit(row, capacity);
    double* buf = stage(buffer, n);
    host().copy_ptr_to_real8(row.pr, buf, n);
    for (std::int64_t i = 0; i < n; ++i) {
        dest[2 * i] = buf[i];
        dest[2 * i + 1] = 0.0;
    }
    if (row.pi != 0) {
        host().copy_ptr_to_real8(row.pi, buf, n);
        for (std::int64_t i = 0; i < n; ++i) dest[2 * i + 1] += buf[i];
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
    double* buf = stage(buffer, n);
    for (std::int64_t i = 0; i < n; ++i) buf[i] = src[i];
    host().copy_real8_to_ptr(buf, results[k].pr, n);
}

void ZFRREA(const double* src, std::int64_t capacity, Position k, const ResultTable& results) {
    host().copy_real8_to_ptr(src, results[k].pr, copied(results, k, capacity));
}

void ZFRCPX(const double* src, std::int64_t capacity, Position k, const ResultTable& results,
            std::span<double> buffer) {
    const std::int64_t n = copied(results, k, capacity);
    double* buf = stage(buffer, n);
    for (std::int64_t i = 0; i < n; ++i) buf[i] = src[2 * i];
    host().copy_real8_to_ptr(buf, results[k].pr, n);
    for (std::int64_t i = 0; i < n; ++i) buf[i] = src[2 * i + 1];
    host().copy_real8_to_ptr(buf, results[k].pi, n);
}

void ZFRLOG(const int* src, std::int64_t capacity, Position k, const ResultTable& results,
            std::span<double> buffer) {
    const std::int64_t n = copied(results, k, capacity);
    double* buf = stage(buffer, n);
    for (std::int64_t i = 0; i < n; ++i) buf[i] = src[i] != 0 ? 1.0 : 0.0;
    host().copy_real8_to_ptr(buf, results[k].pr, n);
}

}  // namespace orvenf
