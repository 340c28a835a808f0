// SPDX-License-Identifier: BSD-3-Clause
#include "scratch.hpp"

#include <new>

namespace orven::orth {

namespace {

// The area of the calling thread, taken from the heap at its first request
// and kept until the thread ends.
struct Area {
    double* p = nullptr;
    ~Area() { ::operator delete(p, std::align_val_t(64)); }
};

thread_local Area t_area;

}  // namespace

double* scratch(long n) {
    if (n < 0 || n > kScratchDoubles) return nullptr;
    if (!t_area.p)
        t_area.p = static_cast<double*>(
            ::operator new(sizeof(double) * kScratchDoubles, std::align_val_t(64)));
    return t_area.p;
}

}  // namespace orven::orth
