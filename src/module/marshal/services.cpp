// SPDX-License-Identifier: BSD-3-Clause
// Workspace, sizes and scalars, line output, calls into MATLAB.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "marshal/callee.hpp"
#include "marshal/marshal.hpp"
#include "orven/services.hpp"

namespace orvenf {
namespace {

// Keeps the host of the current call in a file-level pointer that HostScope sets and restores on
// exit, so a call nested through a MATLAB callback uses its own host and the outer one comes back
// afterwards. Every function here reaches the host through host(), which throws when no scope is
// active. Allocation asks for at least one 8-byte unit, and ZALLOC ends the call when none is
// given. ZDISP prints through an evaluated disp command, call_function sends a handle through
// feval, and ZGLOBL reads an integer from a MATLAB global or reports it as unset.
Host* g_host = nullptr;

// The library's message lines reach the command window through ZDISP.
void library_sink(int unit, std::string_view line) { ZDISP(unit, line); }

// Longest disp command ZDISP builds; text past it is dropped.
constexpr std::size_t kCommandLength = 2000;

}  // namespace

Host& host() {
    if (!g_host) throw std::logic_error("no host for this call");
    return *g_host;
}

HostScope::HostScope(Host& h) : previous_(g_host) {
    g_host = &h;
    orven::set_line_sink(library_sink);
}

HostScope::~HostScope() {
    g_host = previous_;
    // Only the outermost scope clears the sink; an inner one leaves it installed for the outer
    // call.
    if (!previous_) orven::set_line_sink(nullptr);
}

void* try_alloc(std::int64_t count) { return host().calloc(std::max<std::int64_t>(count, 1), 8); }

void* try_alloc_unfilled(std::int64_t count) { return host().malloc(std::max<std::int64_t>(count, 1), 8); }

void* ZALLOC(std::int64_t count) {
    const std::int64_t units = std::max<std::int64_t>(count, 1);
    void* p = try_alloc(units);
    if (!p) ZERROR("Not enough memory for a workspace of " + std::to_string(units) + " elements of 8 bytes");
    return p;
}

void ZSIZE(Array a, std::int64_t& rows, std::int64_t& cols) {
    rows = host().get_m(a);
    cols = host().get_n(a);
}

double ZSCALR(Array a) { return host().get_scalar(a); }

void ZDISP(int unit, std::string_view text) {
    if (unit < 0) return;
    std::size_t L = text.size();
    while (L > 0 && text[L - 1] == ' ') --L;
    // Trailing blanks are cut and an all-blank line becomes one blank, so "ab  " gives the command
    // "disp 'ab' ".
    std::string body = L == 0 ? std::string(" ") : std::string(text.substr(0, L));
    std::string command = "disp '";
    for (char c : body) {
        // Room for a doubled quote, the closing quote and the blank.
        if (command.size() + 4 > kCommandLength) break;
        command += c;
        // A quote is doubled for MATLAB: it's becomes 'it''s'.
        if (c == '\'') command += '\'';
    }
    command += "' ";
    host().eval_string(command);
}

int ZCALL(int nlhs, Array* plhs, int nrhs, Array* prhs, std::string_view name) {
    return host().call_matlab(nlhs, plhs, nrhs, prhs, name);
}

void call_function(const Callee& f, int nlhs, Array* plhs, int nrhs, Array* prhs) {
    int status;
    if (f.handle) {
        Array args[16];
        // The handle takes args[0], so at most 15 arguments of the callee fit.
        if (nrhs + 1 > 16) throw std::logic_error("too many arguments for a callback");
        args[0] = f.handle;
        for (int i = 0; i < nrhs; ++i) args[i + 1] = prhs[i];
        status = ZCALL(nlhs, plhs, nrhs + 1, args, "feval");
    } else {
        status = ZCALL(nlhs, plhs, nrhs, prhs, f.name);
    }
    if (status != 0)
        ZERROR("Error in the user function " + std::string(f.label()) + ": " +
               std::string(host().call_error()));
}

int ZGLOBL(std::string_view rname, std::string_view variable) {
    Array g = host().get_matrix_ptr(variable);
    if (g && host().get_m(g) >= 1) {
        double v = host().get_scalar(g);
        // Truncates towards zero, so 3.7 gives 3 and -3.7 gives -3; NaN, infinities and values
        // beyond the 4-byte range give 0.
        if (std::isfinite(v) && std::fabs(v) < 2147483648.0) return static_cast<int>(std::trunc(v));
        return 0;
    }
    std::string_view stem = variable.substr(0, std::min(variable.find('_'), variable.size()));
    // The stem is the text before the first underscore ("n_a" gives "n"), or empty when there is
    // none.
    if (variable.find('_') == std::string_view::npos) stem = {};
    host().print_stdout("??? Error using ==> " + std::string(rname.substr(0, ZLEN(rname))));
    host().print_stdout("");
    host().print_stdout("Undefined dimension for assumed size array \"" + std::string(stem) + "\"");
    host().print_stdout("  i.e. MATLAB global \"" + std::string(variable) + "\" has not been set.");
    host().print_stdout("");
    ZERROR("see \"zeb_errors\" for further information.");
}

void ZVERSN() {
    host().print_stdout("Version data from RCS for UTILITY object orvenf marshalling layer, revision 1.0 " +
                        std::string(40, '='));
}

}  // namespace orvenf
