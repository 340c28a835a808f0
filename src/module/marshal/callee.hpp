// SPDX-License-Identifier: BSD-3-Clause
// A MATLAB function the module calls back: by name, or through a handle.
#pragma once

#include <string_view>

#include "host/host.hpp"

namespace orvenf {

struct Callee {
    std::string_view name;   // the name (up to its first blank), or empty
    Array handle = nullptr;  // a function handle, when one was given
    std::string_view role;   // what the routine calls it ("dot", "image")

    // How messages name it: by its name, or by its role for a handle.
    std::string_view label() const { return handle ? role : name; }
};

// Calls the function with the arguments; its results go to plhs.  An
// error inside the function ends the call of the module with a message
// that names the function and carries the function's own error text.
void call_function(const Callee& f, int nlhs, Array* plhs, int nrhs, Array* prhs);

}  // namespace orvenf
