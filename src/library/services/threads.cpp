// SPDX-License-Identifier: BSD-3-Clause
// The thread count and the parallel parts, over OpenMP (GCC's runtime, the
// one Octave itself loads, so the process has one pool of threads).
#include <omp.h>
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

#include "orven/detail/parallel.hpp"
#include "orven/threads.hpp"

namespace orven {

namespace {

// A positive count read from the start of TEXT ("4", "4,2"), 0 when it is
// not one.  Values above 4096 are taken as 4096.
int count_in(const char* text) {
    if (text == nullptr) return 0;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno != 0 || v < 1) return 0;
    if (*end != '\0' && *end != ',' && *end != ' ') return 0;
    return v > 4096 ? 4096 : static_cast<int>(v);
}

thread_local bool t_in_part = false;

std::atomic<bool> g_fine_parts{false};

}  // namespace

int available_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    return 1;
}

int thread_count() {
    if (const int n = count_in(std::getenv("ORVEN_NUM_THREADS"))) return n;
    if (const int n = count_in(std::getenv("OMP_NUM_THREADS"))) return n;
    // The affinity is read once: a process seldom changes it, and the call
    // is a system call.
    static const int processors = available_processors();
    return processors;
}

void set_thread_count(int N) {
    if (N >= 1)
        setenv("ORVEN_NUM_THREADS", std::to_string(N).c_str(), 1);
    else
        unsetenv("ORVEN_NUM_THREADS");
}

namespace detail {

bool in_parallel_part() { return t_in_part; }

void force_fine_parts(bool fine) { g_fine_parts.store(fine, std::memory_order_relaxed); }

int parts_for(double work, double min_part_work) {
    if (t_in_part) return 1;
    const int threads = thread_count();
    if (g_fine_parts.load(std::memory_order_relaxed)) return threads;
    if (threads <= 1 || !(work >= 2 * min_part_work)) return 1;
    const double most = work / min_part_work;
    return most < threads ? static_cast<int>(most) : threads;
}

void run_parts(int parts, void (*fn)(void*, int), void* ctx) {
    if (parts <= 1 || t_in_part) {
        for (int p = 0; p < parts; ++p) fn(ctx, p);
        return;
    }
    std::exception_ptr failure;
    std::mutex failure_lock;
#pragma omp parallel num_threads(parts)
    {
        const bool was_in_part = t_in_part;
        t_in_part = true;
        const int threads = omp_get_num_threads();
        // The runtime may give fewer threads than asked: each thread then
        // takes every threads-th part, so every part runs exactly once.
        for (int p = omp_get_thread_num(); p < parts; p += threads) {
            try {
                fn(ctx, p);
            } catch (...) {
                std::lock_guard<std::mutex> hold(failure_lock);
                if (!failure) failure = std::current_exception();
            }
        }
        t_in_part = was_in_part;
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace detail
}  // namespace orven
