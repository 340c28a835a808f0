// SPDX-License-Identifier: BSD-3-Clause
// An in-process stand-in for MATLAB, for the C++ tests of the module.
//
// It holds real and complex arrays and strings, global variables and
// "MATLAB functions" written as C++ callables; it records what the module
// shows in the command window (the disp commands it evaluates), what it
// writes on standard output, and the error that ends a call.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace orvenf {

struct TestArray {
    bool is_string = false;
    std::int64_t m = 0;
    std::int64_t n = 0;
    std::vector<double> re;
    std::vector<double> im;  // empty for a real array
    std::string text;        // the characters of a string, column-major
    bool numeric = true;     // false: an array with no numeric data (a cell, say)
    bool is_handle = false;  // a function handle: text names the function
    bool is_sparse = false;  // a sparse matrix: like MATLAB's, no data handles
};

class TestHost : public Host {
public:
    using Function = std::function<void(int nlhs, Array* plhs, int nrhs, Array* prhs)>;

    // Arrays owned by the host for its lifetime.
    Array real(std::int64_t m, std::int64_t n, std::vector<double> values);
    Array real(std::int64_t m, std::int64_t n, std::initializer_list<double> values);
    Array scalar(double v);
    Array complex(std::int64_t m, std::int64_t n, std::vector<double> re, std::vector<double> im);
    // A character array; rows > 1 makes a char matrix of s.size()/rows columns.
    Array string(const std::string& s, std::int64_t rows = 1);
    Array empty();
    Array non_numeric(std::int64_t m, std::int64_t n);
    // A function handle to the "MATLAB function" of that name.
    Array handle(const std::string& function);
    // A sparse m x n matrix (its values are never read).
    Array sparse(std::int64_t m, std::int64_t n);
    static TestArray& of(Array a) { return *static_cast<TestArray*>(a); }

    void set_global(const std::string& name, Array a) { globals_[name] = a; }
    // A "MATLAB function": a C++ callable; one that throws std::exception
    // fails the way a MATLAB function raising an error does.
    void define(const std::string& name, Function f) { functions_[name] = std::move(f); }
    // Workspace requests above this many bytes are refused.
    void set_memory_limit(std::int64_t bytes) { memory_limit_ = bytes; }
    // What memory taken without zeros (malloc) holds when the module gets
    // it, in every 8 bytes: by default a NaN whose halves are no small
    // integers either, so a read before a write shows in the results; 0
    // makes it the zeros calloc gives.
    static constexpr std::uint64_t kFreshNaN = 0x7FFC0DE5BAD0F111;
    std::uint64_t fresh_pattern = kFreshNaN;

    // One call of the module, as MATLAB makes it: clears the records of the
    // previous call, runs the entry point, frees the call's workspace.
    // Returns the results (nullptr where none was assigned).
    std::vector<Array> call(int nlhs, std::vector<Array> args);

    // What the last call left.
    std::vector<std::string> window;    // command-window lines (from disp)
    std::vector<std::string> commands;  // every command evaluated
    std::vector<std::string> stdout_lines;
    std::optional<std::string> error;  // the error that ended the call
    std::int64_t bytes_allocated = 0;
    int created = 0;    // arrays made, by the module or the test
    int destroyed = 0;  // arrays the module gave back

    // Host operations.
    int is_string(Array a) override;
    int get_string(Array a, char* buf, int buflen, int maxcount) override;
    std::int64_t get_m(Array a) override;
    std::int64_t get_n(Array a) override;
    Data get_pr(Array a) override;
    Data get_pi(Array a) override;
    void copy_ptr_to_real8(Data d, double* dst, std::int64_t count) override;
    void copy_real8_to_ptr(const double* src, Data d, std::int64_t count) override;
    std::span<const double> real8_view(Data d) override;
    std::span<double> result_view(Data d) override;
    Array create_full(std::int64_t m, std::int64_t n, int complex_flag) override;
    double get_scalar(Array a) override;
    void* calloc(std::int64_t count, int size) override;
    void* malloc(std::int64_t count, int size) override;
    std::int64_t available_memory() override { return memory_limit_ - bytes_allocated; }
    void err_msg_txt(std::string_view text) override;
    int eval_string(std::string_view command) override;
    int call_matlab(int nlhs, Array* plhs, int nrhs, Array* prhs, std::string_view name) override;
    std::string_view call_error() override { return call_error_; }
    int is_function_handle(Array a) override { return of(a).is_handle ? 1 : 0; }
    int is_sparse(Array a) override { return of(a).is_sparse ? 1 : 0; }
    void destroy_array(Array) override { ++destroyed; }
    Array get_matrix_ptr(std::string_view name) override;
    void copy_character_to_ptr(Data d, const char* text, std::int64_t count) override;
    void print_stdout(std::string_view line) override;

private:
    Array keep(TestArray a);
    std::vector<double>* part(Data d);

    std::deque<std::unique_ptr<TestArray>> arrays_;
    void* take(std::int64_t count, int size);

    std::vector<std::pair<TestArray*, bool>> data_;  // handle - 1 -> (array, imaginary?)
    std::vector<std::unique_ptr<double[]>> workspace_;
    std::map<std::string, Array> globals_;
    std::map<std::string, Function> functions_;
    std::set<const TestArray*> created_;  // by create_full: results
    std::int64_t memory_limit_ = std::int64_t{1} << 32;
    std::string call_error_;
};

}  // namespace orvenf
