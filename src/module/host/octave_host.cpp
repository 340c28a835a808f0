// SPDX-License-Identifier: BSD-3-Clause
// The host over Octave's MEX interface, and the module's exported entry.
//
// Arrays of any numeric class (double, single, the integer classes,
// logical) are read as doubles; sparse arrays, cells, structs and other
// non-numeric values have no numeric data, so the conversions reject them.
// Every copy is bounded by the array's element count.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "entry.hpp"
#include "gateways/stages.hpp"
#include "host/host.hpp"
// The interpreter's own declarations of the MEX interface (mex.h is for C
// modules, where an array is an opaque void).
#include "octave/dNDArray.h"
#include "octave/ov.h"
// (The class first, then the functions over it.)
#include "octave/mxarray.h"
#include "octave/mexproto.h"
#include "octave/quit.h"

namespace orvenf {
namespace {

class OctaveHost final : public Host {
public:
    OctaveHost() { data_.reserve(32); }
    ~OctaveHost() override {
        for (void* p : blocks_) std::free(p);
    }
    OctaveHost(const OctaveHost&) = delete;
    OctaveHost& operator=(const OctaveHost&) = delete;

    int is_string(Array a) override { return mxIsChar(arr(a)) ? 1 : 0; }

    int get_string(Array a, char* buf, int buflen, int maxcount) override {
        const std::size_t total = mxGetNumberOfElements(arr(a));
        const std::size_t n = std::min<std::size_t>({total, static_cast<std::size_t>(std::max(buflen, 0)),
                                                     static_cast<std::size_t>(std::max(maxcount, 0))});
        // Names and options are short: a small buffer on the stack serves them.
        char small[256];
        std::vector<char> large;
        char* tmp = small;
        if (total + 1 > sizeof small) {
            large.resize(total + 1);
            tmp = large.data();
        }
        int status = mxGetString(arr(a), tmp, total + 1);
        std::memcpy(buf, tmp, n);
        return status;
    }

    std::int64_t get_m(Array a) override { return static_cast<std::int64_t>(mxGetM(sized(a))); }
    std::int64_t get_n(Array a) override { return static_cast<std::int64_t>(mxGetN(sized(a))); }

    Data get_pr(Array a) override { return numeric(a) ? handle(a, false) : 0; }
    Data get_pi(Array a) override { return numeric(a) && mxIsComplex(arr(a)) ? handle(a, true) : 0; }

    void copy_ptr_to_real8(Data d, double* dst, std::int64_t count) override {
        if (d <= 0 || d > static_cast<Data>(data_.size())) return;
        const Part& part = data_[d - 1];
        mxArray* a = part.array;
        const std::int64_t n = std::min<std::int64_t>(count, mxGetNumberOfElements(a));
        if (n <= 0) return;
        // One value is read as a scalar: asking for the data of a value of
        // another class than double (a logical, say) would make the
        // interpreter turn it into an array of the module's kind first, and
        // of any value would add it to the interpreter's records.
        if (n == 1 && !part.imaginary) {
            *dst = mxGetScalar(a);
            return;
        }
        const void* src = part.imaginary ? mxGetImagData(a) : mxGetData(a);
        if (!src) return;
        switch (part.id) {
            case mxDOUBLE_CLASS:
                std::memcpy(dst, src, n * sizeof(double));
                break;
            case mxSINGLE_CLASS:
                widen<float>(src, dst, n);
                break;
            case mxINT8_CLASS:
                widen<std::int8_t>(src, dst, n);
                break;
            case mxUINT8_CLASS:
                widen<std::uint8_t>(src, dst, n);
                break;
            case mxINT16_CLASS:
                widen<std::int16_t>(src, dst, n);
                break;
            case mxUINT16_CLASS:
                widen<std::uint16_t>(src, dst, n);
                break;
            case mxINT32_CLASS:
                widen<std::int32_t>(src, dst, n);
                break;
            case mxUINT32_CLASS:
                widen<std::uint32_t>(src, dst, n);
                break;
            case mxINT64_CLASS:
                widen<std::int64_t>(src, dst, n);
                break;
            case mxUINT64_CLASS:
                widen<std::uint64_t>(src, dst, n);
                break;
            case mxLOGICAL_CLASS:
                widen<mxLogical>(src, dst, n);
                break;
            default:
                break;
        }
    }

    void copy_real8_to_ptr(const double* src, Data d, std::int64_t count) override {
        if (d <= 0 || d > static_cast<Data>(data_.size())) return;
        const auto [a, imaginary, id] = data_[d - 1];
        if (id != mxDOUBLE_CLASS) return;  // results are always double
        const std::int64_t n = std::min<std::int64_t>(count, mxGetNumberOfElements(a));
        double* dst = imaginary ? mxGetPi(a) : mxGetPr(a);
        if (n > 0 && dst) std::memcpy(dst, src, n * sizeof(double));
    }

    // Arguments are read in place when they hold 8-byte reals.
    std::span<const double> real8_view(Data d) override {
        if (d <= 0 || d > static_cast<Data>(data_.size())) return {};
        const auto [a, imaginary, id] = data_[d - 1];
        if (id != mxDOUBLE_CLASS) return {};
        const double* p = imaginary ? mxGetPi(a) : mxGetPr(a);
        if (!p) return {};
        return {p, static_cast<std::size_t>(mxGetNumberOfElements(a))};
    }

    // Results are written in place; an argument never is.
    std::span<double> result_view(Data d) override {
        if (d <= 0 || d > static_cast<Data>(data_.size())) return {};
        const auto [a, imaginary, id] = data_[d - 1];
        if (std::find(created_.begin(), created_.end(), a) == created_.end()) return {};
        double* p = imaginary ? mxGetPi(a) : mxGetPr(a);
        if (!p) return {};
        return {p, static_cast<std::size_t>(mxGetNumberOfElements(a))};
    }

    Array create_full(std::int64_t m, std::int64_t n, int complex_flag) override {
        mxArray* a = mxCreateDoubleMatrix(static_cast<mwSize>(std::max<std::int64_t>(m, 0)),
                                          static_cast<mwSize>(std::max<std::int64_t>(n, 0)),
                                          complex_flag ? mxCOMPLEX : mxREAL);
        created_.push_back(a);
        return a;
    }

    // An array the interpreter holds as its own value: a function called
    // with it takes that value, where an array made by create_full would be
    // copied into one.  The values are copied once, into memory nobody else
    // refers to, so whatever the function keeps of them stays as it was.
    Array create_argument(std::int64_t m, std::int64_t n, const double* values) override {
        NDArray v(dim_vector(static_cast<octave_idx_type>(std::max<std::int64_t>(m, 0)),
                             static_cast<octave_idx_type>(std::max<std::int64_t>(n, 0))));
        std::copy_n(values, v.numel(), v.fortran_vec());
        return new mxArray(false, octave_value(v));
    }

    double get_scalar(Array a) override {
        const std::size_t n = mxGetNumberOfElements(arr(a));
        if (n == 0) return 0.0;
        if (mxIsChar(arr(a))) return mxGetScalar(arr(a));
        // One value is read as it stands, without asking for the data.
        if (n == 1) return numeric(a) ? mxGetScalar(arr(a)) : 0.0;
        Data d = get_pr(a);
        double v = 0.0;
        if (d) copy_ptr_to_real8(d, &v, 1);
        return v;
    }

    void* calloc(std::int64_t count, int size) override { return take(count, size, true); }
    void* malloc(std::int64_t count, int size) override { return take(count, size, false); }

    // What the kernel counts as available now (free memory and what it can
    // reclaim), not the physical size: other processes hold the rest.
    std::int64_t available_memory() override {
        std::int64_t kb = -1;
        if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "MemAvailable: %lld kB", reinterpret_cast<long long*>(&kb)) == 1) break;
            std::fclose(f);
        }
        std::int64_t left = memory_limit() - allocated_;
        if (kb >= 0) left = std::min(left, kb * 1024);
        // A limit on the address space (ulimit -v) leaves what the process
        // has not mapped yet.
        rlimit as{};
        if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY)
            left = std::min(left, static_cast<std::int64_t>(as.rlim_cur) - mapped_bytes());
        return left;
    }

    void err_msg_txt(std::string_view text) override {
        std::string message(text);
        mexErrMsgTxt(message.c_str());
    }

    // The module's line output comes as disp 'text' (quotes doubled): that
    // one form is shown here, as disp would show it, through the stream
    // Octave's own output takes (so it keeps its place among that output).
    // Having the interpreter evaluate it instead costs a parse and holds
    // on to memory on every line.  Anything else is evaluated.
    int eval_string(std::string_view command) override {
        if (std::optional<std::string> text = disp_text(command)) {
            mexPrintf("%s\n", text->c_str());
            return 0;
        }
        std::string c(command);
        return mexEvalString(c.c_str());
    }

    int call_matlab(int nlhs, Array* plhs, int nrhs, Array* prhs, std::string_view name) override {
        std::string fn(name);
        // An error in the function comes back as the interpreter's
        // exception: taken here, it becomes a failed call whose text the
        // module reports; an interruption goes on up.
        for (int i = 0; i < nlhs; ++i) plhs[i] = nullptr;
        int status;
        try {
            status = mexCallMATLAB(nlhs, reinterpret_cast<mxArray**>(plhs), nrhs,
                                   reinterpret_cast<mxArray**>(prhs), fn.c_str());
        } catch (const octave::execution_exception& e) {
            call_error_ = e.message();
            return 1;
        }
        // Results the function did not return come back unset, or (an
        // empty list expanded, e{:}) as a value of no class: not returned.
        for (int i = 0; i < nlhs; ++i)
            if (plhs[i] && mxGetClassID(arr(plhs[i])) == mxUNKNOWN_CLASS) {
                mxDestroyArray(arr(plhs[i]));
                plhs[i] = nullptr;
            }
        return status;
    }

    std::string_view call_error() override { return call_error_; }

    int is_function_handle(Array a) override { return mxIsClass(arr(a), "function_handle") ? 1 : 0; }

    int is_sparse(Array a) override { return mxIsSparse(arr(a)) ? 1 : 0; }

    // The data handles of the array go with it; freed in the reverse order
    // of their making (as the callbacks do), they leave no trace.
    void destroy_array(Array a) override {
        while (!data_.empty() && data_.back().array == arr(a)) data_.pop_back();
        mxDestroyArray(arr(a));
    }

    Array get_matrix_ptr(std::string_view name) override {
        std::string n(name);
        return const_cast<mxArray*>(mexGetVariablePtr("global", n.c_str()));
    }

    void copy_character_to_ptr(Data d, const char* text, std::int64_t count) override {
        if (d <= 0 || d > static_cast<Data>(data_.size())) return;
        mxArray* a = data_[d - 1].array;
        if (!mxIsChar(a)) return;
        const std::int64_t n = std::min<std::int64_t>(count, mxGetNumberOfElements(a));
        mxChar* dst = mxGetChars(a);
        for (std::int64_t i = 0; i < n; ++i) dst[i] = static_cast<mxChar>(text[i]);
    }

    void print_stdout(std::string_view line) override {
        std::string l(line);
        mexPrintf("%s\n", l.c_str());
    }

private:
    static mxArray* arr(Array a) { return static_cast<mxArray*>(a); }

    // The text of a command of the form disp 'text' followed by blanks, a
    // single quote inside written twice; nothing for any other command.
    static std::optional<std::string> disp_text(std::string_view command) {
        constexpr std::string_view head = "disp '";
        if (command.substr(0, head.size()) != head) return std::nullopt;
        std::string text;
        std::size_t i = head.size();
        for (;; ++i) {
            if (i >= command.size()) return std::nullopt;  // no closing quote
            if (command[i] != '\'') {
                if (command[i] == '\0') return std::nullopt;
                text += command[i];
            } else if (i + 1 < command.size() && command[i + 1] == '\'') {
                text += '\'';
                ++i;
            } else {
                break;
            }
        }
        for (++i; i < command.size(); ++i)
            if (command[i] != ' ') return std::nullopt;
        return text;
    }

    // An argument of complex class reaches a MEX function as a view of the
    // interpreter's value; asking for its imaginary part turns it into an
    // array of its own.  Asking for its size first caches dimensions in the
    // view that the change then loses (16 bytes a call), so the change is
    // made before the first size query.
    static mxArray* sized(Array a) {
        mxArray* m = arr(a);
        if (mxIsComplex(m) && !mxIsSparse(m)) (void)mxGetPi(m);
        return m;
    }

    static bool numeric(Array a) {
        const mxArray* m = arr(a);
        return (mxIsNumeric(m) || mxIsLogical(m)) && !mxIsSparse(m);
    }

    template <class T>
    static void widen(const void* src, double* dst, std::int64_t n) {
        const T* s = static_cast<const T*>(src);
        for (std::int64_t i = 0; i < n; ++i) dst[i] = static_cast<double>(s[i]);
    }

    Data handle(Array a, bool imaginary) {
        data_.push_back(Part{arr(a), imaginary, mxGetClassID(arr(a))});
        return static_cast<Data>(data_.size());
    }

    // Workspace of one call may take up to three quarters of the memory.
    // The process's mapped address space.
    static std::int64_t mapped_bytes() {
        long long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        return static_cast<std::int64_t>(pages) * sysconf(_SC_PAGESIZE);
    }

    static std::int64_t memory_limit() {
        static const std::int64_t limit = [] {
            long pages = sysconf(_SC_PHYS_PAGES);
            long page = sysconf(_SC_PAGESIZE);
            if (pages <= 0 || page <= 0) return std::int64_t{1} << 32;
            return static_cast<std::int64_t>(pages) * page / 4 * 3;
        }();
        return limit;
    }

    // The workspace of the call: held by the host and given back when the
    // call ends, whichever way it ends (the host lives as long as the call),
    // without the interpreter's bookkeeping of each block.
    void* take(std::int64_t count, int size, bool zeros) {
        if (count < 0 || size <= 0 || count > memory_limit() / size) return nullptr;
        const std::int64_t bytes = count * size;
        if (allocated_ + bytes > memory_limit()) return nullptr;
        if (blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() + 8);
        void* p = zeros ? std::calloc(static_cast<std::size_t>(count), static_cast<std::size_t>(size))
                        : std::malloc(static_cast<std::size_t>(bytes));
        if (!p) return nullptr;
        blocks_.push_back(p);
        allocated_ += bytes;
        return p;
    }

    // What a data handle names: the real or the imaginary part of an array,
    // whose class is asked once (the interpreter spells it out each time).
    struct Part {
        mxArray* array;
        bool imaginary;
        mxClassID id;
    };
    std::vector<Part> data_;
    std::vector<mxArray*> created_;  // the results of this call
    std::vector<void*> blocks_;      // the workspace of this call
    std::string call_error_;
    std::int64_t allocated_ = 0;
};

}  // namespace
}  // namespace orvenf

namespace {

// A call's arrays (workspace, conversions between interleaved and separate
// complex parts, results) are each one large block, taken and given back on
// every call.  With the C library's defaults a block above 128 kB is mapped
// afresh each time, or the freed top of the heap handed back, and every
// page of it faults in again: at order 100 a complex call spent ten times
// its arithmetic there.  Blocks up to 64 MB now come from the heap, which
// keeps up to 128 MB of freed memory for the next call.
void keep_call_memory() {
#ifdef __GLIBC__
    static const bool set = [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    (void)set;
#endif
}

#ifdef ORVENF_CALL_STAGES
// orvenf('(stages)'): the seconds each step of the calls since the last
// such call took, after the number of calls (a build for the call-cost
// benchmark only).
bool stages_asked(int nrhs, const mxArray* prhs[], mxArray* plhs[]) {
    char name[16] = {};
    if (nrhs != 1 || !mxIsChar(prhs[0]) || mxGetString(prhs[0], name, sizeof name) != 0 ||
        std::string_view(name) != "(stages)")
        return false;
    double seconds[orvenf::stages::kStages];
    std::int64_t calls = 0;
    orvenf::stages::take(seconds, calls);
    plhs[0] = mxCreateDoubleMatrix(1, orvenf::stages::kStages + 1, mxREAL);
    double* out = mxGetPr(plhs[0]);
    out[0] = static_cast<double>(calls);
    std::copy_n(seconds, orvenf::stages::kStages, out + 1);
    return true;
}
#endif

}  // namespace

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                                                   const mxArray* prhs[]) {
#ifdef ORVENF_CALL_STAGES
    if (stages_asked(nrhs, prhs, plhs)) return;
#endif
    orvenf::stages::start();
    keep_call_memory();
    // The error exit does not return: the message outlives the call and
    // every other object of the call is gone before it is taken.
    static std::string message;
    message.clear();
    bool failed = false;
    {
        orvenf::OctaveHost host;
        auto error = orvenf::entry(host, nlhs, reinterpret_cast<orvenf::Array*>(plhs), nrhs,
                                   reinterpret_cast<const orvenf::Array*>(const_cast<mxArray**>(prhs)));
        if (error) {
            message = std::move(*error);
            failed = true;
        }
    }
    if (!failed) {
        orvenf::stages::mark(orvenf::stages::Exit);
        return;
    }
    mexErrMsgTxt(message.c_str());
}
