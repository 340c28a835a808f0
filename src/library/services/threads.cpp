// SPDX-License-Identifier: BSD-3-Clause
// The thread count and the parallel parts, on a pool of threads of the
// library's own.
//
// The parts of a call are claimed one at a time, by the calling thread and
// by whichever pool threads are awake, so a call never waits for a thread
// that has no core to run on: on a busy machine the caller claims the
// parts the others have not started and the call runs as on one thread.
// A pool thread that finds no work spins briefly, then sleeps; nothing
// spins for long, so idle threads cost the machine nothing.
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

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

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Pauses a waiting thread spends before it sleeps (some tens of
// microseconds): long enough to catch the next call of a loop of parallel
// steps, short enough to leave a busy machine's cores to others.
constexpr int kSpins = 2000;

// The job of the moment in one word, so that a part is claimed by one
// compare-and-swap that also checks the job is still the same: the
// generation (32 bits), the next part to claim (16) and the parts (16).
struct JobWord {
    std::uint64_t w;
    std::uint32_t generation() const { return static_cast<std::uint32_t>(w >> 32); }
    unsigned next() const { return static_cast<unsigned>(w >> 16) & 0xFFFF; }
    unsigned parts() const { return static_cast<unsigned>(w) & 0xFFFF; }
    static std::uint64_t make(std::uint32_t generation, unsigned parts) {
        return (std::uint64_t{generation} << 32) | parts;
    }
};
constexpr std::uint64_t kNextOne = std::uint64_t{1} << 16;
constexpr int kMostParts = 0xFFFF;

class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Stops and joins the threads: at the end of the process, or when the
    // module holding the library is unloaded (its code must not run on).
    ~Pool() {
        std::lock_guard<std::mutex> hold(busy_);
        stop_.store(true, std::memory_order_release);
        job_.store(JobWord::make(++generation_, 0), std::memory_order_release);
        job_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Runs fn(ctx, p) for p in [0, parts), false when the pool is running
    // another caller's job (the caller then runs the parts itself).
    bool run(int parts, void (*fn)(void*, int), void* ctx) {
        std::unique_lock<std::mutex> hold(busy_, std::try_to_lock);
        if (!hold.owns_lock()) return false;
        grow(parts - 1);
        fn_ = fn;
        ctx_ = ctx;
        failure_ = nullptr;
        done_.store(0, std::memory_order_relaxed);
        const std::uint64_t w = JobWord::make(++generation_, static_cast<unsigned>(parts));
        job_.store(w, std::memory_order_release);
        job_.notify_all();
        work(w);
        // Wait for the parts that pool threads claimed and still run.
        int spins = 0;
        for (int d; (d = done_.load(std::memory_order_acquire)) != parts;) {
            if (spins < kSpins) {
                cpu_relax();
                ++spins;
            } else {
                done_.wait(d, std::memory_order_acquire);
            }
        }
        if (failure_) std::rethrow_exception(failure_);
        return true;
    }

private:
    // Claims and runs parts of the job of word W until none is left or the
    // job has changed.
    void work(std::uint64_t w) {
        const std::uint32_t generation = JobWord{w}.generation();
        for (;;) {
            const JobWord j{w};
            if (j.generation() != generation || j.next() >= j.parts()) return;
            if (job_.compare_exchange_weak(w, w + kNextOne, std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
                run_part(static_cast<int>(j.next()), static_cast<int>(j.parts()));
                w = job_.load(std::memory_order_acquire);
            }
        }
    }

    void run_part(int p, int parts) {
        const bool was_in_part = t_in_part;
        t_in_part = true;
        try {
            fn_(ctx_, p);
        } catch (...) {
            std::lock_guard<std::mutex> hold(failure_lock_);
            if (!failure_) failure_ = std::current_exception();
        }
        t_in_part = was_in_part;
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) done_.notify_one();
    }

    void thread_main() {
        std::uint32_t seen = 0;
        for (;;) {
            std::uint64_t w = job_.load(std::memory_order_acquire);
            int spins = 0;
            while (JobWord{w}.generation() == seen) {
                if (spins < kSpins) {
                    cpu_relax();
                    ++spins;
                } else {
                    job_.wait(w, std::memory_order_acquire);
                }
                w = job_.load(std::memory_order_acquire);
            }
            seen = JobWord{w}.generation();
            if (stop_.load(std::memory_order_acquire)) return;
            work(w);
        }
    }

    // At least N threads; fewer when the system gives no more (the caller
    // then claims more of the parts itself).
    void grow(int n) {
        while (static_cast<int>(threads_.size()) < n) {
            try {
                threads_.emplace_back([this] { thread_main(); });
            } catch (const std::system_error&) {
                return;
            }
        }
    }

    std::mutex busy_;  // held by the caller whose job the pool runs
    std::vector<std::thread> threads_;
    std::uint32_t generation_ = 0;
    std::atomic<std::uint64_t> job_{0};
    std::atomic<int> done_{0};
    std::atomic<bool> stop_{false};
    void (*fn_)(void*, int) = nullptr;
    void* ctx_ = nullptr;
    std::mutex failure_lock_;
    std::exception_ptr failure_;
};

Pool& pool() {
    static Pool p;
    return p;
}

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
    if (parts <= 1 || t_in_part || parts > kMostParts || !pool().run(parts, fn, ctx)) {
        // One part, a part of another call, or the pool busy with another
        // caller's job: the parts in order on the calling thread.
        const bool was_in_part = t_in_part;
        t_in_part = parts > 1;
        try {
            for (int p = 0; p < parts; ++p) fn(ctx, p);
        } catch (...) {
            t_in_part = was_in_part;
            throw;
        }
        t_in_part = was_in_part;
    }
}

}  // namespace detail
}  // namespace orven
