// SPDX-License-Identifier: BSD-3-Clause
// The heavy routines at 1 and 2 threads: wall and processor time of one
// call each, the speedup S2 and the parallel fraction p = 2(1 - 1/S2) it
// implies, with Amdahl's 1/((1-p) + p/16) for 16 threads.  On a machine that
// other work shares, wall times are noise; the processor time spent off the
// calling thread at 2 threads gives a second p (the parts being even), which
// counts only the parts' own work: the pool's idle threads sleep.
//
//   routine_threads [ORDER ...] [ROUTINE ...]   (default orders 1000 2000)
#include <time.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "orven/geneig.hpp"
#include "orven/lu.hpp"
#include "orven/orthogonal.hpp"
#include "orven/solvers.hpp"
#include "orven/symeig.hpp"
#include "orven/threads.hpp"
using namespace orven;
// Seconds as a double for the given clock: CLOCK_MONOTONIC for wall time, CLOCK_PROCESS_CPUTIME_ID
// for all threads of the process, CLOCK_THREAD_CPUTIME_ID for the calling thread only.
static double now(clockid_t c) {
    timespec t;
    clock_gettime(c, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}
// A xorshift generator with a multiplied output; the state s must not be zero.
struct R {
    unsigned long long s;
    double next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        // Keeps the top 53 bits, scales by 2^-52 to [0, 2) and subtracts 1, giving [-1, 1).
        return double((s * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-52 - 1.0;
    }
};
static std::vector<double> rnd(size_t k, unsigned long long seed) {
    // Seed 0 starts from state 1; from state 0 the generator would return -1 forever.
    R g{seed * 7919 + 1};
    std::vector<double> v(k);
    for (auto& x : v) x = g.next();
    return v;
}
// Symmetric with diagonal n: each row has n-1 off-diagonal entries in [-1, 1), summing below n-1,
// so the matrix is strictly diagonally dominant with a positive diagonal and hence positive
// definite.
static std::vector<double> spd(int n, unsigned long long seed) {
    auto a = rnd(size_t(n) * n, seed);
    for (int j = 0; j < n; ++j) {
        // Copies the lower element (j, i) into the upper one (i, j).
        for (int i = 0; i < j; ++i) a[i + size_t(j) * n] = a[j + size_t(i) * n];
        a[j + size_t(j) * n] = n;
    }
    return a;
}
// The same mirroring without a dominant diagonal: symmetric but indefinite in general.
static std::vector<double> sym(int n, unsigned long long seed) {
    auto a = rnd(size_t(n) * n, seed);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < j; ++i) a[i + size_t(j) * n] = a[j + size_t(i) * n];
    return a;
}

struct Case {
    const char* name;
    // make builds the inputs for order n once, outside the timing, and returns a closure that
    // performs one call.
    std::function<std::function<void()>(int)> make;
};

int main(int argc, char** argv) {
    std::vector<int> sizes;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        // An argument starting with a digit is an order; any other is a routine name to run.
        if (argv[i][0] >= '0' && argv[i][0] <= '9')
            sizes.push_back(atoi(argv[i]));
        else
            only.push_back(argv[i]);
    }
    // With no orders given, 1000 and 2000 are used.
    if (sizes.empty()) sizes = {1000, 2000};
    std::vector<Case> cases = {
        {"F07ADF",
         [](int n) {
             auto a0 = rnd(size_t(n) * n, 1);
             return std::function<void()>([=] {
                 // The routine works in place, so each call works on a fresh copy of a0; the n^2
                 // copy is part of the timed call.
                 auto a = a0;
                 std::vector<int> ip(n);
                 int info;
                 F07ADF(n, n, a.data(), n, ip.data(), info);
             });
         }},
        {"F07FDF",
         [](int n) {
             auto a0 = spd(n, 2);
             return std::function<void()>([=] {
                 auto a = a0;
                 int info;
                 F07FDF('L', n, a.data(), n, info);
             });
         }},
        {"F04ARF",
         [](int n) {
             auto a0 = rnd(size_t(n) * n, 3);
             auto b = rnd(n, 4);
             return std::function<void()>([=] {
                 auto a = a0;
                 std::vector<double> c(n), wk(n);
                 int f = 1;
                 F04ARF(a.data(), n, b.data(), n, c.data(), wk.data(), f);
             });
         }},
        {"F04ASF",
         [](int n) {
             auto a0 = spd(n, 5);
             auto b = rnd(n, 6);
             return std::function<void()>([=] {
                 auto a = a0;
                 std::vector<double> c(n), w1(n), w2(n);
                 int f = 1;
                 F04ASF(a.data(), n, b.data(), n, c.data(), w1.data(), w2.data(), f);
             });
         }},
        {"F01QCF+QEF",
         [](int n) {
             auto a0 = rnd(size_t(n) * n, 7);
             return std::function<void()>([=] {
                 auto a = a0;
                 std::vector<double> z(n), w(n);
                 int f = 1;
                 F01QCF(n, n, a.data(), n, z.data(), f);
                 // f is set back to 1, so F01QEF starts from the same value whatever F01QCF left
                 // in it.
                 f = 1;
                 F01QEF('S', n, n, n, a.data(), n, z.data(), w.data(), f);
             });
         }},
        {"F02ABF",
         [](int n) {
             auto a = sym(n, 8);
             // a is captured by value and not copied per call; in this non-mutable lambda it is
             // const, so F02ABF gets a read-only array.
             return std::function<void()>([=] {
                 std::vector<double> e(n), v(size_t(n) * n), w(n);
                 int f = 1;
                 F02ABF(a.data(), n, n, e.data(), v.data(), n, w.data(), f);
             });
         }},
        {"F02AEF",
         [](int n) {
             auto a0 = sym(n, 9);
             auto b0 = spd(n, 10);
             return std::function<void()>([=] {
                 auto a = a0;
                 auto b = b0;
                 std::vector<double> e(n), v(size_t(n) * n), dl(n), w(n);
                 int f = 1;
                 F02AEF(a.data(), n, b.data(), n, n, e.data(), v.data(), n, dl.data(), w.data(), f);
             });
         }},
        {"F02AXF",
         [](int n) {
             auto ar = sym(n, 11);
             auto ai = rnd(size_t(n) * n, 12);
             // Real part symmetric, imaginary part antisymmetric with a zero diagonal: together a
             // Hermitian matrix.
             for (int j = 0; j < n; ++j) {
                 for (int i = 0; i < j; ++i) ai[i + size_t(j) * n] = -ai[j + size_t(i) * n];
                 ai[j + size_t(j) * n] = 0;
             }
             return std::function<void()>([=] {
                 std::vector<double> e(n), vr(size_t(n) * n), vi(size_t(n) * n), w(n), wr(n), wi(n);
                 int f = 1;
                 F02AXF(ar.data(), n, ai.data(), n, n, e.data(), vr.data(), n, vi.data(), n, w.data(),
                        wr.data(), wi.data(), f);
             });
         }},
        {"F02WEF",
         [](int n) {
             auto a0 = rnd(size_t(n) * n, 13);
             return std::function<void()>([=] {
                 auto a = a0;
                 std::vector<double> q(1), sv(n), pt(size_t(n) * n),
                     w(f02wef_work_length(n, n, 0, true, true));
                 int f = 1;
                 F02WEF(n, n, a.data(), n, 0, nullptr, 1, true, q.data(), 1, sv.data(), true, pt.data(), n,
                        w.data(), f);
             });
         }},
        {"F02XEF",
         [](int n) {
             // 2 n^2 doubles, reinterpreted as n by n Complex values.
             auto a0 = rnd(size_t(2) * n * n, 14);
             return std::function<void()>([=] {
                 auto a = a0;
                 long lr, lc;
                 // lr and lc are the real and complex work lengths for the same arguments as the
                 // call.
                 f02xef_work_lengths(n, n, 0, true, true, lr, lc);
                 std::vector<double> sv(n), rw(lr);
                 std::vector<Complex> q(1), ph(size_t(n) * n), cw(lc);
                 int f = 1;
                 F02XEF(n, n, reinterpret_cast<Complex*>(a.data()), n, 0, nullptr, 1, true, q.data(), 1,
                        sv.data(), true, ph.data(), n, rw.data(), cw.data(), f);
             });
         }},
        {"F02BJF",
         [](int n) {
             auto a0 = rnd(size_t(n) * n, 15);
             auto b0 = rnd(size_t(n) * n, 16);
             return std::function<void()>([=] {
                 auto a = a0;
                 auto b = b0;
                 std::vector<double> ar(n), ai(n), be(n), v(size_t(n) * n);
                 std::vector<int> its(n);
                 int f = 1;
                 F02BJF(n, a.data(), n, b.data(), n, 0.0, ar.data(), ai.data(), be.data(), true, v.data(), n,
                        its.data(), f);
             });
         }},
        {"F04ADF",
         [](int n) {
             // a and b are interleaved doubles holding n by n and n Complex values; c holds n
             // Complex for the solution.
             auto a0 = rnd(size_t(2) * n * n, 17);
             auto b = rnd(2 * size_t(n), 18);
             return std::function<void()>([=] {
                 auto a = a0;
                 std::vector<double> c(2 * size_t(n)), wk(n);
                 int f = 1;
                 F04ADF(reinterpret_cast<Complex*>(a.data()), n, reinterpret_cast<const Complex*>(b.data()),
                        n, n, 1, reinterpret_cast<Complex*>(c.data()), n, wk.data(), f);
             });
         }},
    };
    // p(wall) from the measured speedup; p(cpu) from the share of the
    // processor time spent off the calling thread at 2 threads (parts split
    // evenly: p = 2 * share), which a loaded machine does not distort.
    printf("%-11s %5s %8s %8s %8s %8s %6s %7s %7s %7s %7s\n", "routine", "n", "wall1", "cpu1", "wall2",
           "cpu2", "S2", "p(wall)", "S16", "p(cpu)", "S16");
    for (int n : sizes)
        for (auto& c : cases) {
            // Names must match exactly, as given on the command line.
            if (!only.empty()) {
                bool hit = false;
                for (auto& o : only) hit |= o == c.name;
                if (!hit) continue;
            }
            auto f = c.make(n);
            // Indexed by thread count, 1 and 2; element 0 is unused.
            double w[3], p[3], m[3];
            for (int t : {1, 2}) {
                // The thread count is set before each call, so the second call runs with 2
                // threads.
                set_thread_count(t);
                double w0 = now(CLOCK_MONOTONIC), p0 = now(CLOCK_PROCESS_CPUTIME_ID),
                       m0 = now(CLOCK_THREAD_CPUTIME_ID);
                // One call per thread count, not repeated: a single measurement each.
                f();
                w[t] = now(CLOCK_MONOTONIC) - w0;
                p[t] = now(CLOCK_PROCESS_CPUTIME_ID) - p0;
                m[t] = now(CLOCK_THREAD_CPUTIME_ID) - m0;
            }
            // From S2 = 1/((1-p) + p/2), p = 2(1 - 1/S2). Example: wall1 2.0 s and wall2 1.25 s
            // give S2 = 1.6, p = 0.75, S16 = 1/(0.25 + 0.046875) = 3.37.
            const double s = w[1] / w[2], pf = 2 * (1 - 1 / s), s16 = 1 / ((1 - pf) + pf / 16);
            // p[2] - m[2] is processor time spent off the calling thread. Example: cpu2 2.4 s with
            // 1.5 s on the calling thread gives a share of 0.375 and p = 0.75.
            const double pc = 2 * (p[2] - m[2]) / p[2], s16c = 1 / ((1 - pc) + pc / 16);
            printf("%-11s %5d %8.3f %8.3f %8.3f %8.3f %6.2f %7.2f %7.2f %7.2f %7.2f\n", c.name, n, w[1], p[1],
                   w[2], p[2], s, pf, s16, pc, s16c);
            // Each row is flushed as soon as it is done, since a single case can take a long time.
            fflush(stdout);
        }
}
