// SPDX-License-Identifier: BSD-3-Clause
// F06QXF (right side, variable pivot, backward: the eigenvector update of the
// symmetric QL iteration) on an n by n matrix with n-1 rotations, against the
// same rotations applied one at a time to column pairs by a system BLAS drot_
// (Debian's reference BLAS and single-threaded OpenBLAS, loaded at run time).
//
// Reported: GFLOP/s with 6 flops per element per rotation.  Quote ratios
// between rows of one run, not absolute figures: the machine is shared.
//
//   bench_rotations --benchmark_min_time=0.1
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "blas_loader.hpp"
#include "orven/detail/isa.hpp"
#include "orven/rotations.hpp"

namespace {

using orven_bench::Blas;

struct Problem {
    int n;
    std::vector<double> a, c, s;
    explicit Problem(int n_) : n(n_), a(static_cast<size_t>(n_) * n_), c(n_), s(n_) {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> u(-1, 1);
        for (double& v : a) v = u(rng);
        for (int k = 0; k < n; ++k) {
            const double th = 3.0 * u(rng);
            c[k] = std::fabs(std::cos(th));
            s[k] = std::sin(th);
        }
    }
};

void set_counters(benchmark::State& st, int n) {
    st.counters["GFLOP/s"] = benchmark::Counter(
        6.0 * n * (n - 1), benchmark::Counter::kIsIterationInvariantRate, benchmark::Counter::kIs1000);
}

void BM_F06QXF(benchmark::State& st) {
    Problem p(static_cast<int>(st.range(0)));
    const int n = p.n;
    for (auto _ : st) {
        orven::F06QXF('R', 'V', 'B', n, n, 1, n, p.c.data(), p.s.data(), p.a.data(), n);
        benchmark::ClobberMemory();
    }
    set_counters(st, n);
}

// The narrower paths of the same kernel (baseline SSE2, AVX2), for the
// record; the default above uses the widest the processor has.
void run_isa(benchmark::State& st, orven::detail::Isa level) {
    const orven::detail::Isa keep = orven::detail::isa();
    if (orven::detail::force_isa(level) != level) {
        orven::detail::force_isa(keep);
        st.SkipWithError("instruction set not available");
        return;
    }
    Problem p(static_cast<int>(st.range(0)));
    const int n = p.n;
    for (auto _ : st) {
        orven::F06QXF('R', 'V', 'B', n, n, 1, n, p.c.data(), p.s.data(), p.a.data(), n);
        benchmark::ClobberMemory();
    }
    orven::detail::force_isa(keep);
    set_counters(st, n);
}

void BM_F06QXF_sse2(benchmark::State& st) { run_isa(st, orven::detail::Isa::Baseline); }
void BM_F06QXF_avx2(benchmark::State& st) { run_isa(st, orven::detail::Isa::Avx2); }

void run_drot(benchmark::State& st, const Blas& blas) {
    const orven_bench::drot_t drot = blas.drot;
    if (!drot) {
        st.SkipWithError("BLAS not available");
        return;
    }
    Problem p(static_cast<int>(st.range(0)));
    const int n = p.n, one = 1;
    for (auto _ : st) {
        // Backward, planes (k, k+1): the order F06QXF uses.
        for (int k = n - 1; k >= 1; --k)
            drot(&n, p.a.data() + static_cast<size_t>(k - 1) * n, &one,
                 p.a.data() + static_cast<size_t>(k) * n, &one, &p.c[k - 1], &p.s[k - 1]);
        benchmark::ClobberMemory();
    }
    set_counters(st, n);
}

void BM_drot_reference(benchmark::State& st) { run_drot(st, Blas::reference()); }

void BM_drot_openblas(benchmark::State& st) { run_drot(st, Blas::openblas()); }

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {64, 128, 256, 512, 1000, 2000}) b->Arg(n);
}

BENCHMARK(BM_F06QXF)->Apply(sizes);
BENCHMARK(BM_F06QXF_avx2)->Apply(sizes);
BENCHMARK(BM_F06QXF_sse2)->Apply(sizes);
BENCHMARK(BM_drot_openblas)->Apply(sizes);
BENCHMARK(BM_drot_reference)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
