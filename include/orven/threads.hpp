// SPDX-License-Identifier: BSD-3-Clause
// How many threads the library's heavy routines use.
//
// Threads split the elements of a result (columns, rows, tiles, independent
// columns of a batch), never the terms of one element's sum: every element
// receives the same rounded operations in the same order at any thread
// count, so results are bit-identical whatever the setting.
//
// The count is, in order of precedence: the environment variable
// ORVEN_NUM_THREADS (a positive integer), then OMP_NUM_THREADS (its first
// value), then the number of processors the process may run on (its CPU
// affinity).  It is read at each call, so a change takes effect at the next
// call; set_thread_count() changes the process environment, which every
// copy of the library loaded in the process reads.
#pragma once

namespace orven {

// The number of threads a call started now would use (at least 1).
int thread_count();

// Sets ORVEN_NUM_THREADS to N (N >= 1), or removes it (N = 0), for the
// calls that follow.  Call it from the thread that calls the library, with
// no library call running.
void set_thread_count(int N);

// The processors the process may run on (its CPU affinity), at least 1.
int available_processors();

}  // namespace orven
