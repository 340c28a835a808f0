// Level-2 and Level-3 kernels against the system BLAS: Debian's reference
// BLAS and single-threaded OpenBLAS, both loaded at run time (blas_loader.hpp)
// and measured in the same process on the same data.
//
// Each case is named <kernel>/<impl>/<n> with impl = orven, ref or openblas;
// the counter GFLOPS is the rate of that run.  After the runs a table gives,
// for each kernel and n, the rate of orven and the ratios
// orven/openblas and orven/ref (time of the other divided by ours: above 1
// means faster).  Times are CPU times of this process, which suffer less than
// wall-clock times from the other work on a shared machine; still, quote the
// ratios, not absolute rates.
//
//   bench_kernels --benchmark_min_time=0.05 --benchmark_repetitions=3
//   bench_kernels --benchmark_filter='F06YAF' --benchmark_min_time=0.1
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "blas_loader.hpp"
#include "orven/kernels.hpp"

namespace {

using orven_bench::Blas;

enum Impl { kOrven, kRef, kOpen };
const char* const kImplName[] = {"orven", "ref", "openblas"};

std::vector<double> random_vector(std::size_t n, unsigned seed) {
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (auto& e : v) e = u(g);
    return v;
}

// A well-conditioned upper and lower triangle: a dominant diagonal.
std::vector<double> triangular(int n, unsigned seed) {
    auto a = random_vector(std::size_t(n) * n, seed);
    for (int j = 0; j < n; ++j) a[j + std::size_t(j) * n] = n;
    return a;
}

const Blas* blas(Impl impl) {
    if (impl == kOrven) return nullptr;
    const Blas& b = impl == kRef ? Blas::reference() : Blas::openblas();
    return b.ok() ? &b : nullptr;
}

void set_rate(benchmark::State& st, double flops) {
    st.counters["GFLOPS"] = benchmark::Counter(flops, benchmark::Counter::kIsIterationInvariantRate);
    st.counters["GFLOPS"].value /= 1e9;
}

// ---------------------------------------------------------------- cases

void gemv(benchmark::State& st, Impl impl, char trans, int n) {
    auto a = random_vector(std::size_t(n) * n, 1), x = random_vector(n, 2), y = random_vector(n, 3);
    const double alpha = 0.5, beta = 0.25;
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        if (b)
            b->dgemv(&trans, &n, &n, &alpha, a.data(), &n, x.data(), &one, &beta, y.data(), &one, 1);
        else
            orven::F06PAF(trans, n, n, alpha, a.data(), n, x.data(), 1, beta, y.data(), 1);
        benchmark::DoNotOptimize(y.data());
    }
    set_rate(st, 2.0 * n * n);
}

void symv(benchmark::State& st, Impl impl, int n) {
    auto a = random_vector(std::size_t(n) * n, 1), x = random_vector(n, 2), y = random_vector(n, 3);
    const double alpha = 0.5, beta = 0.25;
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        if (b)
            b->dsymv("U", &n, &alpha, a.data(), &n, x.data(), &one, &beta, y.data(), &one, 1);
        else
            orven::F06PCF('U', n, alpha, a.data(), n, x.data(), 1, beta, y.data(), 1);
        benchmark::DoNotOptimize(y.data());
    }
    set_rate(st, 2.0 * n * n);
}

void ger(benchmark::State& st, Impl impl, int n) {
    auto a = random_vector(std::size_t(n) * n, 1), x = random_vector(n, 2), y = random_vector(n, 3);
    const double alpha = 1e-3;
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        if (b)
            b->dger(&n, &n, &alpha, x.data(), &one, y.data(), &one, a.data(), &n);
        else
            orven::F06PMF(n, n, alpha, x.data(), 1, y.data(), 1, a.data(), n);
        benchmark::DoNotOptimize(a.data());
    }
    set_rate(st, 2.0 * n * n);
}

void syr2(benchmark::State& st, Impl impl, int n) {
    auto a = random_vector(std::size_t(n) * n, 1), x = random_vector(n, 2), y = random_vector(n, 3);
    const double alpha = 1e-3;
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        if (b)
            b->dsyr2("U", &n, &alpha, x.data(), &one, y.data(), &one, a.data(), &n, 1);
        else
            orven::F06PRF('U', n, alpha, x.data(), 1, y.data(), 1, a.data(), n);
        benchmark::DoNotOptimize(a.data());
    }
    set_rate(st, 2.0 * n * n);
}

void trsv(benchmark::State& st, Impl impl, char uplo, char trans, int n) {
    auto a = triangular(n, 1), x0 = random_vector(n, 2), x = x0;
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        x = x0;  // keep the data in range: repeated solves would underflow
        if (b)
            b->dtrsv(&uplo, &trans, "N", &n, a.data(), &n, x.data(), &one, 1, 1, 1);
        else
            orven::F06PJF(uplo, trans, 'N', n, a.data(), n, x.data(), 1);
        benchmark::DoNotOptimize(x.data());
    }
    set_rate(st, 1.0 * n * n);
}

void gemm(benchmark::State& st, Impl impl, char ta, char tb, int n) {
    auto a = random_vector(std::size_t(n) * n, 1), bm = random_vector(std::size_t(n) * n, 2),
         c = random_vector(std::size_t(n) * n, 3);
    const double alpha = -1.0, beta = 1.0;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        if (b)
            b->dgemm(&ta, &tb, &n, &n, &n, &alpha, a.data(), &n, bm.data(), &n, &beta, c.data(), &n, 1, 1);
        else
            orven::F06YAF(ta, tb, n, n, n, alpha, a.data(), n, bm.data(), n, beta, c.data(), n);
        benchmark::DoNotOptimize(c.data());
    }
    set_rate(st, 2.0 * n * n * double(n));
}

void trsm(benchmark::State& st, Impl impl, char side, char uplo, char trans, char diag, int n) {
    auto a = triangular(n, 1), b0 = random_vector(std::size_t(n) * n, 2), bm = b0;
    const double alpha = 1.0;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        st.PauseTiming();
        bm = b0;
        st.ResumeTiming();
        if (b)
            b->dtrsm(&side, &uplo, &trans, &diag, &n, &n, &alpha, a.data(), &n, bm.data(), &n, 1, 1, 1, 1);
        else
            orven::F06YJF(side, uplo, trans, diag, n, n, alpha, a.data(), n, bm.data(), n);
        benchmark::DoNotOptimize(bm.data());
    }
    set_rate(st, 1.0 * n * n * double(n));
}

// ---------------------------------------------------------------- ratios

// Collects the time per iteration of every run and prints, at the end, the
// ratio of each BLAS to orven for the same kernel and n.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;  // kernel/impl/n
            const auto s1 = name.find('/'), s2 = name.rfind('/');
            if (s1 == std::string::npos || s1 == s2) continue;
            const std::string key = name.substr(0, s1) + "/" + name.substr(s2 + 1);
            const std::string impl = name.substr(s1 + 1, s2 - s1 - 1);
            // With --benchmark_repetitions the fastest repetition counts:
            // the others were slowed by the machine's other work.
            const double t = r.GetAdjustedCPUTime();
            auto& slot = times_[key];
            if (slot.count(impl) && slot[impl] <= t) continue;
            slot[impl] = t;
            auto g = r.counters.find("GFLOPS");
            if (impl == "orven" && g != r.counters.end()) rate_[key] = g->second.value;
            if (std::find(order_.begin(), order_.end(), key) == order_.end()) order_.push_back(key);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %10s %14s %12s\n", "kernel/n", "orven GF/s", "vs openblas", "vs ref");
        for (const auto& key : order_) {
            auto& t = times_[key];
            auto ratio = [&](const char* other) {
                if (!t.count("orven") || !t.count(other)) return std::string("-");
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2f", t[other] / t["orven"]);
                return std::string(buf);
            };
            std::printf("%-22s %10.2f %14s %12s\n", key.c_str(), rate_[key], ratio("openblas").c_str(),
                        ratio("ref").c_str());
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
    std::map<std::string, double> rate_;
    std::vector<std::string> order_;
};

template <class F>
void add(const std::string& kernel, int n, bool with_ref, F f) {
    for (Impl impl : {kOrven, kOpen, kRef}) {
        if (impl == kRef && !with_ref) continue;
        if (impl != kOrven && !blas(impl)) continue;
        const std::string name = kernel + "/" + kImplName[impl] + "/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) { f(st, impl, n); })
            ->Unit(benchmark::kMicrosecond);
    }
}

void register_all() {
    for (int n : {64, 256, 1000, 2000}) {
        add("F06PAF_N", n, true, [](benchmark::State& s, Impl i, int n) { gemv(s, i, 'N', n); });
        add("F06PAF_T", n, true, [](benchmark::State& s, Impl i, int n) { gemv(s, i, 'T', n); });
        add("F06PCF_U", n, true, [](benchmark::State& s, Impl i, int n) { symv(s, i, n); });
        add("F06PMF", n, true, [](benchmark::State& s, Impl i, int n) { ger(s, i, n); });
        add("F06PRF_U", n, true, [](benchmark::State& s, Impl i, int n) { syr2(s, i, n); });
        add("F06PJF_UN", n, true, [](benchmark::State& s, Impl i, int n) { trsv(s, i, 'U', 'N', n); });
        add("F06PJF_UT", n, true, [](benchmark::State& s, Impl i, int n) { trsv(s, i, 'U', 'T', n); });
    }
    for (int n : {64, 256, 1000, 2000}) {
        // The reference BLAS takes seconds per call at n = 2000.
        add("F06YAF_NN", n, n <= 1000, [](benchmark::State& s, Impl i, int n) { gemm(s, i, 'N', 'N', n); });
        add("F06YAF_TN", n, n <= 1000, [](benchmark::State& s, Impl i, int n) { gemm(s, i, 'T', 'N', n); });
        add("F06YJF_LLNU", n, n <= 1000,
            [](benchmark::State& s, Impl i, int n) { trsm(s, i, 'L', 'L', 'N', 'U', n); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
