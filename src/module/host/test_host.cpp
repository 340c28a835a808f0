// SPDX-License-Identifier: BSD-3-Clause
#include "host/test_host.hpp"

#include <algorithm>
#include <cstring>

#include "entry.hpp"

namespace orvenf {

// Ownership goes to a deque of unique_ptrs, so the pointer handed out as the Array stays valid for
// the host's lifetime while more arrays are added. Every array is counted in created, whether a
// test or create_full made it.
Array TestHost::keep(TestArray a) {
    ++created;
    arrays_.push_back(std::make_unique<TestArray>(std::move(a)));
    return arrays_.back().get();
}

// The values are padded with zeros or cut to m*n. For example, real(2, 2, {1, 2}) holds {1, 2, 0,
// 0}. im stays empty, which get_pi reads as a real array.
Array TestHost::real(std::int64_t m, std::int64_t n, std::vector<double> values) {
    TestArray a;
    a.m = m;
    a.n = n;
    values.resize(m * n, 0.0);
    a.re = std::move(values);
    return keep(std::move(a));
}

Array TestHost::real(std::int64_t m, std::int64_t n, std::initializer_list<double> values) {
    return real(m, n, std::vector<double>(values));
}

Array TestHost::scalar(double v) { return real(1, 1, {v}); }

// Each part is padded or cut to m*n on its own. For any m*n above 0, im is therefore not empty,
// and get_pi gives it a data handle.
Array TestHost::complex(std::int64_t m, std::int64_t n, std::vector<double> re, std::vector<double> im) {
    TestArray a;
    a.m = m;
    a.n = n;
    re.resize(m * n, 0.0);
    im.resize(m * n, 0.0);
    a.re = std::move(re);
    a.im = std::move(im);
    return keep(std::move(a));
}

// The handle is a 1x1 array with no numeric data. Its text is the key that call_matlab's feval
// branch looks up in the defined functions.
Array TestHost::handle(const std::string& function) {
    TestArray a;
    a.m = a.n = 1;
    a.numeric = false;
    a.is_handle = true;
    a.text = function;
    return keep(std::move(a));
}

// numeric is false, so get_pr and get_pi both give 0. ZINPUT asks is_sparse only for rows whose pr
// is 0, so that is where this array is noticed.
Array TestHost::sparse(std::int64_t m, std::int64_t n) {
    TestArray a;
    a.m = m;
    a.n = n;
    a.numeric = false;
    a.is_sparse = true;
    return keep(std::move(a));
}

// The column count uses integer division, so a size that rows does not divide drops the remainder
// from n while text keeps it. For example, "abcdef" with rows 2 is 2x3. An empty string is 0x0 for
// any rows.
Array TestHost::string(const std::string& s, std::int64_t rows) {
    TestArray a;
    a.is_string = true;
    a.m = s.empty() ? 0 : rows;
    a.n = s.empty() ? 0 : static_cast<std::int64_t>(s.size()) / rows;
    a.text = s;
    return keep(std::move(a));
}

Array TestHost::empty() { return real(0, 0, std::vector<double>{}); }

Array TestHost::non_numeric(std::int64_t m, std::int64_t n) {
    TestArray a;
    a.m = m;
    a.n = n;
    a.numeric = false;
    return keep(std::move(a));
}

// The records of the previous call are cleared first, so a test sees only this call. results keeps
// at least one slot even when nlhs is 0, then is cut back to nlhs. A message returned by entry
// becomes the error, and an error nulls every result. The workspace is freed at the end, but
// bytes_allocated is zeroed only at the start, so it still shows the finished call's total.
std::vector<Array> TestHost::call(int nlhs, std::vector<Array> args) {
    window.clear();
    commands.clear();
    stdout_lines.clear();
    error.reset();
    bytes_allocated = 0;
    std::vector<Array> results(std::max(nlhs, 1), nullptr);
    if (auto message = entry(*this, nlhs, results.data(), static_cast<int>(args.size()), args.data()))
        err_msg_txt(*message);
    workspace_.clear();
    results.resize(nlhs);
    if (error) std::fill(results.begin(), results.end(), nullptr);
    return results;
}

int TestHost::is_string(Array a) { return of(a).is_string ? 1 : 0; }

// Copies the smallest of the text length, buflen and maxcount, with no terminator. It returns 1
// when the text was cut and 0 when all of it fit.
int TestHost::get_string(Array a, char* buf, int buflen, int maxcount) {
    const std::string& t = of(a).text;
    std::size_t n = std::min<std::size_t>({t.size(), static_cast<std::size_t>(std::max(buflen, 0)),
                                           static_cast<std::size_t>(std::max(maxcount, 0))});
    std::memcpy(buf, t.data(), n);
    return n < t.size() ? 1 : 0;
}

std::int64_t TestHost::get_m(Array a) { return of(a).m; }
std::int64_t TestHost::get_n(Array a) { return of(a).n; }

// A data handle is a 1-based index into data_, so 0 means no data. Each call appends a new entry,
// so two calls on one array give two handles to the same vector.
Data TestHost::get_pr(Array a) {
    TestArray& t = of(a);
    if (t.is_string || !t.numeric) return 0;
    data_.emplace_back(&t, false);
    return static_cast<Data>(data_.size());
}

Data TestHost::get_pi(Array a) {
    TestArray& t = of(a);
    if (t.is_string || !t.numeric || t.im.empty()) return 0;
    data_.emplace_back(&t, true);
    return static_cast<Data>(data_.size());
}

// A handle outside 1..data_.size(), including 0, yields nullptr. Callers treat that as "nothing to
// copy".
std::vector<double>* TestHost::part(Data d) {
    if (d <= 0 || d > static_cast<Data>(data_.size())) return nullptr;
    auto [array, imaginary] = data_[d - 1];
    return imaginary ? &array->im : &array->re;
}

// At most the vector's size is copied, so a larger count copies only what exists.
void TestHost::copy_ptr_to_real8(Data d, double* dst, std::int64_t count) {
    std::vector<double>* v = part(d);
    if (!v) return;
    std::copy_n(v->begin(), std::min<std::int64_t>(count, v->size()), dst);
}

void TestHost::copy_real8_to_ptr(const double* src, Data d, std::int64_t count) {
    std::vector<double>* v = part(d);
    if (!v) return;
    std::copy_n(src, std::min<std::int64_t>(count, v->size()), v->begin());
}

// Both parts start as zeros. The entry in created_ is what lets result_view accept this array's
// data handles.
Array TestHost::create_full(std::int64_t m, std::int64_t n, int complex_flag) {
    TestArray a;
    a.m = m;
    a.n = n;
    a.re.assign(m * n, 0.0);
    if (complex_flag) a.im.assign(m * n, 0.0);
    Array made = keep(std::move(a));
    created_.insert(&of(made));
    return made;
}

// For a string, this returns the code of its first character. An empty string or an empty array
// gives 0.
double TestHost::get_scalar(Array a) {
    const TestArray& t = of(a);
    if (t.is_string) return t.text.empty() ? 0.0 : static_cast<unsigned char>(t.text[0]);
    return t.re.empty() ? 0.0 : t.re[0];
}

std::span<const double> TestHost::real8_view(Data d) {
    std::vector<double>* v = part(d);
    if (!v) return {};
    return {v->data(), v->size()};
}

// Only the arrays the module created are results; the arguments stay the
// caller's.
std::span<double> TestHost::result_view(Data d) {
    // data_[d - 1] is read only after part has confirmed that d is in range.
    std::vector<double>* v = part(d);
    if (!v || !created_.count(data_[d - 1].first)) return {};
    return {v->data(), v->size()};
}

// count is compared with memory_limit_ / size before count * size is formed, so the product cannot
// overflow. With the default limit of 2^32 and size 8, count may be at most 2^29. Blocks are made
// of 8-byte doubles, rounded up, so 3 one-byte items take one unit.
void* TestHost::take(std::int64_t count, int size) {
    if (count < 0 || size <= 0 || count > memory_limit_ / size) return nullptr;
    if (bytes_allocated + count * size > memory_limit_) return nullptr;
    bytes_allocated += count * size;
    const std::int64_t units = (count * size + 7) / 8;
    workspace_.push_back(std::make_unique_for_overwrite<double[]>(units));
    return workspace_.back().get();
}

void* TestHost::calloc(std::int64_t count, int size) {
    void* p = take(count, size);
    // The whole rounded-up block is zeroed, not only count*size bytes.
    if (p) std::memset(p, 0, static_cast<std::size_t>((count * size + 7) / 8 * 8));
    return p;
}

// Every 8-byte word of the block gets fresh_pattern. If the request is refused, p is null and
// nothing is written.
void* TestHost::malloc(std::int64_t count, int size) {
    void* p = take(count, size);
    auto* words = static_cast<std::uint64_t*>(p);
    if (p)
        for (std::int64_t i = 0; i < (count * size + 7) / 8; ++i) words[i] = fresh_pattern;
    return p;
}

void TestHost::err_msg_txt(std::string_view text) { error = std::string(text); }

// Every command is recorded, but only one beginning "disp '" adds a window line. A doubled quote
// adds a single quote, and the first lone quote ends the text. For example, disp 'it''s' shows
// it's.
int TestHost::eval_string(std::string_view command) {
    commands.emplace_back(command);
    // The module only evaluates disp 'text' (quotes doubled inside).
    if (command.substr(0, 6) == "disp '") {
        std::string line;
        for (std::size_t i = 6; i < command.size(); ++i) {
            if (command[i] == '\'') {
                if (i + 1 < command.size() && command[i + 1] == '\'') {
                    line += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            line += command[i];
        }
        if (line == " ") line.clear();  // disp of a blank shows an empty-looking line
        window.push_back(line);
    }
    return 0;
}

// When feval's first argument is a handle, the handle's function is called with the remaining
// arguments. An unknown name or a thrown std::exception leaves its text in call_error_ and returns
// 1.
int TestHost::call_matlab(int nlhs, Array* plhs, int nrhs, Array* prhs, std::string_view name) {
    std::string fname(name);
    if (fname == "feval" && nrhs >= 1 && of(prhs[0]).is_handle) {
        fname = of(prhs[0]).text;
        ++prhs;
        --nrhs;
    }
    // What the function does not set, it did not return.
    for (int i = 0; i < nlhs; ++i) plhs[i] = nullptr;
    auto it = functions_.find(fname);
    if (it == functions_.end()) {
        call_error_ = "'" + fname + "' undefined";
        return 1;
    }
    try {
        it->second(nlhs, plhs, nrhs, prhs);
    } catch (const std::exception& e) {
        call_error_ = e.what();
        return 1;
    }
    return 0;
}

// Returns nullptr for a name never passed to set_global.
Array TestHost::get_matrix_ptr(std::string_view name) {
    auto it = globals_.find(std::string(name));
    return it == globals_.end() ? nullptr : it->second;
}

void TestHost::copy_character_to_ptr(Data, const char*, std::int64_t) {}

void TestHost::print_stdout(std::string_view line) { stdout_lines.emplace_back(line); }

}  // namespace orvenf
