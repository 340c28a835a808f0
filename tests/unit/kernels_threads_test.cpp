// SPDX-License-Identifier: BSD-3-Clause
// The kernels on several threads at once: routines that share the blocked
// product (real LU and Cholesky), the complex triangular solve by panels
// (two complex LU factorizations and solves) and the QR panels of the
// orthogonal family run side by side on two threads, many times, and every
// result must have the bits of the same routine run alone.  Scratch that
// two calls shared (a static packing buffer, a static panel) would mix one
// call's blocks into the other's results.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "orven/lu.hpp"
#include "orven/orthogonal.hpp"
#include "orven/detail/lu.hpp"
#include "test_support.hpp"

using namespace orven;
using orven_test::random_vector;
using orven_test::same_bits;

namespace {

// A routine on its own data; run() returns its outputs as doubles.
struct Job {
    std::string name;
    std::function<std::vector<double>()> run;
};

// "name n" (and " by m" when m > 0).
std::string label(const char* name, int n, int m = 0) {
    char buf[64];
    if (m > 0)
        std::snprintf(buf, sizeof buf, "%s %d by %d", name, n, m);
    else
        std::snprintf(buf, sizeof buf, "%s %d", name, n);
    return buf;
}

template <class T>
void append(std::vector<double>& out, const std::vector<T>& v) {
    const double* p = reinterpret_cast<const double*>(v.data());
    out.insert(out.end(), p, p + v.size() * sizeof(T) / sizeof(double));
}

// Real LU (F07ADF) of an n by n matrix: the blocked product and the
// triangular solve of the kernels.
Job real_lu(int n, std::uint64_t seed) {
    return {label("F07ADF", n), [=] {
                auto a = random_vector(std::size_t(n) * n, seed);
                std::vector<int> ipiv(n);
                int info = 0;
                F07ADF(n, n, a.data(), n, ipiv.data(), info);
                std::vector<double> out;
                append(out, a);
                out.push_back(info);
                for (int p : ipiv) out.push_back(p);
                return out;
            }};
}

// Cholesky (F07FDF) of a diagonally dominant symmetric matrix: the rank-k
// update and the blocked product.
Job cholesky(int n, std::uint64_t seed) {
    return {label("F07FDF", n), [=] {
                auto a = random_vector(std::size_t(n) * n, seed);
                for (int j = 0; j < n; ++j) {
                    for (int i = 0; i < j; ++i) a[i + std::size_t(j) * n] = a[j + std::size_t(i) * n];
                    a[j + std::size_t(j) * n] = 2.0 * n;
                }
                int info = 0;
                F07FDF('L', n, a.data(), n, info);
                a.push_back(info);
                return a;
            }};
}

// Complex Crout LU (F07ARG) and a solve with NRHS right-hand sides
// (F07ASG): the complex product and the complex triangular solve by panels.
Job complex_lu_solve(int n, int nrhs, char trans, std::uint64_t seed) {
    char name[32];
    std::snprintf(name, sizeof name, "F07ARG/F07ASG %c", trans);
    return {label(name, n), [=] {
                auto a = random_vector<Complex>(std::size_t(n) * n, seed);
                auto b = random_vector<Complex>(std::size_t(n) * nrhs, seed + 1);
                std::vector<double> rpiv(n);
                int info = 0;
                F07ARG(n, n, a.data(), n, rpiv.data(), info);
                int info2 = 0;
                if (info == 0) F07ASG(trans, n, nrhs, a.data(), n, rpiv.data(), b.data(), n, info2);
                std::vector<double> out;
                append(out, a);
                append(out, b);
                append(out, rpiv);
                out.push_back(info);
                out.push_back(info2);
                return out;
            }};
}

// QR factorization (F01QCF) of a tall matrix: the panels of the orthogonal
// family and their scratch area.
Job real_qr(int m, int n, std::uint64_t seed) {
    return {label("F01QCF", m, n), [=] {
                auto a = random_vector(std::size_t(m) * n, seed);
                std::vector<double> zeta(n);
                int ifail = 0;
                F01QCF(m, n, a.data(), m, zeta.data(), ifail);
                append(a, zeta);
                a.push_back(ifail);
                return a;
            }};
}

TEST(KernelsThreads, TwoThreadsGiveTheBitsOfOne) {
    // Each thread runs its own list of routines; the two lists use the same
    // kernels (the real product in the LU and the Cholesky factorization,
    // the complex solve by panels in both complex solves) at the same time.
    const std::vector<Job> first = {real_lu(300, 11), complex_lu_solve(160, 40, 'N', 21)};
    const std::vector<Job> second = {cholesky(280, 31), complex_lu_solve(190, 33, 'C', 41),
                                     real_qr(1500, 24, 51)};
    constexpr int kRounds = 6;
    orven_test::on_every_isa([&] {
        // Alone, on this thread.
        std::vector<std::vector<double>> want1, want2;
        for (const Job& j : first) want1.push_back(j.run());
        for (const Job& j : second) want2.push_back(j.run());

        // Side by side: every thread checks each of its results; the first
        // difference of each routine is kept for the report.
        std::vector<std::atomic<int>> bad(first.size() + second.size());
        std::vector<std::string> what(bad.size());
        std::latch start(2);
        auto worker = [&](const std::vector<Job>& jobs, const std::vector<std::vector<double>>& want,
                          std::size_t slot0, std::size_t offset) {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round)
                for (std::size_t k = 0; k < jobs.size(); ++k) {
                    // The two threads take their lists from different ends.
                    const std::size_t j = (k + offset * round) % jobs.size();
                    const auto got = jobs[j].run();
                    const auto same = same_bits(got, want[j]);
                    if (!same && bad[slot0 + j]++ == 0) what[slot0 + j] = same.message();
                }
        };
        std::thread t1(worker, std::cref(first), std::cref(want1), 0, 0);
        std::thread t2(worker, std::cref(second), std::cref(want2), first.size(), 1);
        t1.join();
        t2.join();
        for (std::size_t k = 0; k < first.size(); ++k)
            EXPECT_EQ(bad[k].load(), 0) << first[k].name << ": " << what[k];
        for (std::size_t k = 0; k < second.size(); ++k)
            EXPECT_EQ(bad[first.size() + k].load(), 0) << second[k].name << ": " << what[first.size() + k];
    });
}

}  // namespace
