// SPDX-License-Identifier: BSD-3-Clause
// The operations of the MATLAB host that the module relies on.
//
// Only the marshalling layer talks to the host, and only through this
// interface.  Two implementations exist: one over Octave's MEX API (the
// module) and an in-process test host for the C++ tests.
//
// Array handles are opaque.  Data handles name the real or the imaginary
// part of an array; 0 means "none".  Every bulk copy is bounded by the size
// of the array behind the handle: a host never reads or writes past it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvenf {

using Array = void*;
using Data = std::intptr_t;

class Host {
public:
    virtual ~Host() = default;

    // 1 exactly when the array is a string (a character array).
    virtual int is_string(Array a) = 0;
    // Copies at most min(buflen, maxcount) characters of the string to buf.
    virtual int get_string(Array a, char* buf, int buflen, int maxcount) = 0;
    virtual std::int64_t get_m(Array a) = 0;
    virtual std::int64_t get_n(Array a) = 0;
    // Real and imaginary data handles; the imaginary one is 0 for a real
    // array, the real one is 0 for an array with no numeric data.
    virtual Data get_pr(Array a) = 0;
    virtual Data get_pi(Array a) = 0;
    virtual void copy_ptr_to_real8(Data d, double* dst, std::int64_t count) = 0;
    virtual void copy_real8_to_ptr(const double* src, Data d, std::int64_t count) = 0;
    // The data behind a handle as 8-byte reals, to be read in place (all
    // its elements); empty when they are held in another type, which
    // copy_ptr_to_real8 converts.
    virtual std::span<const double> real8_view(Data) { return {}; }
    // The data of a result the module created, to be written in place (all
    // its elements); empty when the host cannot give them.
    virtual std::span<double> result_view(Data) { return {}; }
    // A new m by n array, real or complex, every element zero.
    virtual Array create_full(std::int64_t m, std::int64_t n, int complex_flag) = 0;
    // A new real m by n array holding the m*n values, made to be passed to
    // a function the module calls: the host may hand it to the function as
    // it stands, without a copy of its own.  Freed with destroy_array.
    virtual Array create_argument(std::int64_t m, std::int64_t n, const double* values) {
        Array a = create_full(m, n, 0);
        copy_real8_to_ptr(values, get_pr(a), m * n);
        return a;
    }
    // First element of the real part; 0 for an array without elements.
    virtual double get_scalar(Array a) = 0;
    // Zero-filled memory that lives until the call of the module ends;
    // nullptr when the host cannot or should not provide that much.
    virtual void* calloc(std::int64_t count, int size) = 0;
    // The same without the zeros: memory the module writes in full before
    // it reads any of it.
    virtual void* malloc(std::int64_t count, int size) { return calloc(count, size); }
    // Bytes of memory the host could hand out now (for refusing a request
    // that cannot be met before trying it).
    virtual std::int64_t available_memory() = 0;
    // Shows the text as the error of the statement and abandons the call.
    // Called once, by the entry point, after every C++ object is gone.
    virtual void err_msg_txt(std::string_view text) = 0;
    virtual int eval_string(std::string_view command) = 0;
    // Calls the named function (or "feval" with a function handle first).
    // 0 on success; nonzero when the function failed, whose error text
    // call_error() then gives.  An interruption by the user is not a
    // failure: it ends the call of the module as the host decides.  A
    // result the function did not return is left nullptr (a function may
    // return fewer results than it is asked for).
    virtual int call_matlab(int nlhs, Array* plhs, int nrhs, Array* prhs, std::string_view name) = 0;
    virtual std::string_view call_error() = 0;
    // 1 exactly when the array is a function handle.
    virtual int is_function_handle(Array a) = 0;
    // 1 exactly when the array is sparse (it then has no data handles: the
    // conversions refuse it, and say why).
    virtual int is_sparse(Array a) = 0;
    // Frees an array the module created or received from a call and will
    // not return (callbacks made many times in one call would otherwise
    // hold on to all of them until the call ends).
    virtual void destroy_array(Array a) = 0;
    // Handle of the global variable of that name, or nullptr.
    virtual Array get_matrix_ptr(std::string_view name) = 0;
    virtual void copy_character_to_ptr(Data d, const char* text, std::int64_t count) = 0;
    // One line on the process's standard output (informative lines before
    // an error); the host decides where it shows up.
    virtual void print_stdout(std::string_view line) = 0;
};

}  // namespace orvenf
