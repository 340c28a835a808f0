// SPDX-License-Identifier: BSD-3-Clause
// The thread count at the Octave prompt: the private function behind
// orvenf_threads.m, a module of its own beside orvenf.mex.
//
//   n = orvenf_threads_mex ()      the count the library's next call uses
//   old = orvenf_threads_mex (n)   n >= 1 sets it, n = 0 returns to the
//                                  default; returns the count before
//
// The rule itself is the library's (orven::thread_count and
// set_thread_count): the setting is the process environment's
// ORVEN_NUM_THREADS, which orvenf.mex reads at its next call.  The page
// checks the argument and words the messages for the user; the checks here
// repeat the essentials, so nothing passed to this function directly can
// set a count the page would refuse.  Every message is a string literal:
// the error exit does not return, and no object is left to destroy.
#include <cmath>
#include <limits>

#include "mex.h"
#include "orven/threads.hpp"

extern "C" __attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                                                   const mxArray* prhs[]) {
    if (nrhs > 1) mexErrMsgTxt("too many arguments: at most one, the thread count");
    if (nlhs > 1) mexErrMsgTxt("too many results: one, the thread count");
    const int before = orven::thread_count();
    if (nrhs == 1) {
        const mxArray* a = prhs[0];
        if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a) || mxGetNumberOfElements(a) != 1)
            mexErrMsgTxt("the thread count must be a real double scalar");
        const double n = mxGetScalar(a);
        if (!(n >= 0 && n <= std::numeric_limits<int>::max() && n == std::floor(n)))
            mexErrMsgTxt("the thread count must be 0 or a positive integer");
        orven::set_thread_count(static_cast<int>(n));
    }
    plhs[0] = mxCreateDoubleScalar(before);
}
