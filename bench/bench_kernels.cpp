// SPDX-License-Identifier: BSD-3-Clause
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
#include <cstring>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "blas_loader.hpp"
#include "orven/kernels.hpp"

namespace {

using orven_bench::Blas;

// Impl indexes kImplName, so the enumerators and the names must stay in the same order; add() puts
// the name into each case name, and RatioReporter matches on the strings "orven", "openblas" and
// "ref".
enum Impl { kOrven, kRef, kOpen };
const char* const kImplName[] = {"orven", "ref", "openblas"};

// Draws n doubles uniformly from [-1, 1) with a fixed seed, so every implementation of a case sees
// identical operands; each case uses seeds 1, 2 and 3 for its operands.
std::vector<double> random_vector(std::size_t n, unsigned seed) {
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (auto& e : v) e = u(g);
    return v;
}

// Gives nullptr for orven and for a library that failed to load. Each case body calls our kernel
// whenever this is null, so add() must skip an unloaded BLAS, or its case would time orven under
// the BLAS's name.
const Blas* blas(Impl impl) {
    if (impl == kOrven) return nullptr;
    const Blas& b = impl == kRef ? Blas::reference() : Blas::openblas();
    return b.ok() ? &b : nullptr;
}

// The counter holds the flops of one call as an iteration-invariant rate: the library multiplies
// by the iteration count and divides by the measured time, giving flops per second, which the next
// line scales to GFLOPS. Example: symv at n = 1000 does 2e6 flops; at 1 ms per call that is 2e9
// flops/s, shown as 2.
void set_rate(benchmark::State& st, double flops) {
    st.counters["GFLOPS"] = benchmark::Counter(flops, benchmark::Counter::kIsIterationInvariantRate);
    st.counters["GFLOPS"].value /= 1e9;
}

// ---------------------------------------------------------------- cases

void symv(benchmark::State& st, Impl impl, int n) {
    // a is a full n by n column-major array with leading dimension n, of which 'U' reads only the
    // upper triangle; y is not reset, but beta = 0.25 makes y = 0.25 y + 0.5 A x settle instead of
    // growing.
    auto a = random_vector(std::size_t(n) * n, 1), x = random_vector(n, 2), y = random_vector(n, 3);
    const double alpha = 0.5, beta = 0.25;
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        // The trailing 1 is the hidden length of the character argument "U" that the Fortran
        // convention appends.
        if (b)
            b->dsymv("U", &n, &alpha, a.data(), &n, x.data(), &one, &beta, y.data(), &one, 1);
        else
            orven::F06PCF('U', n, alpha, a.data(), n, x.data(), 1, beta, y.data(), 1);
        // Marks y as used, so the compiler cannot drop a call whose result nothing reads.
        benchmark::DoNotOptimize(y.data());
    }
    // Each of the n*n elements of the symmetric matrix takes part in one multiply-add, so 2 n^2
    // flops: 131072 at n = 256.
    set_rate(st, 2.0 * n * n);
}

void syr2(benchmark::State& st, Impl impl, int n) {
    auto a = random_vector(std::size_t(n) * n, 1), x = random_vector(n, 2), y = random_vector(n, 3);
    // a is updated in place on every iteration; with |x|, |y| < 1 each call adds less than 2e-3 to
    // an element, so entries grow only slowly over many iterations.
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
    // Only the upper triangle is updated, about n^2/2 elements, each with two multiply-adds: 2 n^2
    // flops.
    set_rate(st, 2.0 * n * n);
}

// The kernels that have a complex twin, written once over the element type
// T (double or Complex): the same data drawn part by part, the BLAS's
// d- or z-routine, flops counted as real operations (a complex
// multiply-add is 8).

using orven::Complex;

// kComplex selects the z-routines and the complex overloads at compile time, and kFlopsPerMulAdd
// counts a complex multiply-add as 8 real flops and a real one as 2.
template <class T>
constexpr bool kComplex = std::is_same_v<T, Complex>;
template <class T>
constexpr double kFlopsPerMulAdd = kComplex<T> ? 8.0 : 2.0;

template <class T>
std::vector<T> random_data(std::size_t n, unsigned seed) {
    // Draws as many doubles as fill n elements of T and copies them in bytewise. With a Complex of
    // two doubles, n = 3 draws 6 doubles, filling the parts of each element in turn.
    const auto v = random_vector(n * sizeof(T) / sizeof(double), seed);
    std::vector<T> z(n);
    std::memcpy(static_cast<void*>(z.data()), v.data(), v.size() * sizeof(double));
    return z;
}

// A well-conditioned triangle: a dominant diagonal.
template <class T>
std::vector<T> triangular(int n, unsigned seed) {
    auto a = random_data<T>(std::size_t(n) * n, seed);
    // a[j + j*n] is the diagonal in column-major order; setting it to n, against off-diagonal
    // parts in [-1, 1), keeps repeated triangular solves well scaled.
    for (int j = 0; j < n; ++j) a[j + std::size_t(j) * n] = T{double(n)};
    return a;
}

// A scalar of type T: the real part re, and im for a complex T.
template <class T>
T scalar(double re, double im) {
    // For real T the imaginary part is multiplied by zero and dropped: scalar<double>(0.5, 0.25)
    // is 0.5, while scalar<Complex>(0.5, 0.25) is (0.5, 0.25).
    if constexpr (kComplex<T>)
        return T{re, im};
    else
        return re + 0.0 * im;
}

// Arrays and scalars as the Fortran BLAS takes them.
const double* f(const double* p) { return p; }
// The complex overloads reinterpret an array of Complex as the interleaved doubles that the
// z-routines' pointer types expect; the real ones pass the pointer through.
double* f(double* p) { return p; }
const double* f(const Complex* p) { return reinterpret_cast<const double*>(p); }
double* f(Complex* p) { return reinterpret_cast<double*>(p); }

// Our kernels under one name per operation.
void ours_gemv(char t, int n, double al, const double* a, const double* x, double be, double* y) {
    // Each wrapper fixes the shape the BLAS branch uses: square n by n, leading dimension n and
    // unit strides, so both branches compute the same operation.
    orven::F06PAF(t, n, n, al, a, n, x, 1, be, y, 1);
}
void ours_gemv(char t, int n, Complex al, const Complex* a, const Complex* x, Complex be, Complex* y) {
    orven::F06SAF(t, n, n, al, a, n, x, 1, be, y, 1);
}
void ours_ger(int n, double al, const double* x, const double* y, double* a) {
    orven::F06PMF(n, n, al, x, 1, y, 1, a, n);
}
void ours_ger(int n, Complex al, const Complex* x, const Complex* y, Complex* a) {
    orven::F06SNF(n, n, al, x, 1, y, 1, a, n);
}
// diag is fixed at 'N', matching the "N" passed to the BLAS trsv.
void ours_trsv(char u, char t, int n, const double* a, double* x) { orven::F06PJF(u, t, 'N', n, a, n, x, 1); }
void ours_trsv(char u, char t, int n, const Complex* a, Complex* x) {
    orven::F06SJF(u, t, 'N', n, a, n, x, 1);
}
void ours_gemm(char ta, char tb, int n, double al, const double* a, const double* b, double be, double* c) {
    orven::F06YAF(ta, tb, n, n, n, al, a, n, b, n, be, c, n);
}
void ours_gemm(char ta, char tb, int n, Complex al, const Complex* a, const Complex* b, Complex be,
               Complex* c) {
    orven::F06ZAF(ta, tb, n, n, n, al, a, n, b, n, be, c, n);
}
void ours_trsm(char s, char u, char t, char d, int n, double al, const double* a, double* b) {
    orven::F06YJF(s, u, t, d, n, n, al, a, n, b, n);
}
void ours_trsm(char s, char u, char t, char d, int n, Complex al, const Complex* a, Complex* b) {
    orven::F06ZJF(s, u, t, d, n, n, al, a, n, b, n);
}

template <class T>
void gemv(benchmark::State& st, Impl impl, char trans, int n) {
    auto a = random_data<T>(std::size_t(n) * n, 1), x = random_data<T>(n, 2), y = random_data<T>(n, 3);
    // beta = 0.25 keeps y bounded across iterations, as in symv; trans may be 'N', 'T' or, for
    // Complex, 'C', and is handed unchanged to both branches.
    const T alpha = scalar<T>(0.5, 0.25), beta = scalar<T>(0.25, 0.0);
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        // The z- and d-routines share one pointer type, so the ternary picks either and a single
        // call serves both element types.
        if (b)
            (kComplex<T> ? b->zgemv : b->dgemv)(&trans, &n, &n, f(&alpha), f(a.data()), &n, f(x.data()), &one,
                                                f(&beta), f(y.data()), &one, 1);
        else
            ours_gemv(trans, n, alpha, a.data(), x.data(), beta, y.data());
        benchmark::DoNotOptimize(y.data());
    }
    // n^2 multiply-adds: 2 n^2 real flops, or 8 n^2 for complex, 8e6 at n = 1000.
    set_rate(st, kFlopsPerMulAdd<T> * n * n);
}

// Rank-1 update (DGER, ZGERC).
template <class T>
void ger(benchmark::State& st, Impl impl, int n) {
    auto a = random_data<T>(std::size_t(n) * n, 1), x = random_data<T>(n, 2), y = random_data<T>(n, 3);
    // A small alpha keeps the entries of a growing slowly, since a is updated in place on every
    // iteration.
    const T alpha = scalar<T>(1e-3, 1e-3);
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        if (b)
            (kComplex<T> ? b->zgerc : b->dger)(&n, &n, f(&alpha), f(x.data()), &one, f(y.data()), &one,
                                               f(a.data()), &n);
        else
            ours_ger(n, alpha, x.data(), y.data(), a.data());
        benchmark::DoNotOptimize(a.data());
    }
    set_rate(st, kFlopsPerMulAdd<T> * n * n);
}

template <class T>
void trsv(benchmark::State& st, Impl impl, char uplo, char trans, int n) {
    // x0 keeps the right-hand side, so each iteration solves the same system.
    auto a = triangular<T>(n, 1), x0 = random_data<T>(n, 2), x = x0;
    const int one = 1;
    const Blas* b = blas(impl);
    for (auto _ : st) {
        // The copy is timed; it is O(n) against the O(n^2) solve.
        x = x0;  // keep the data in range: repeated solves would underflow
        if (b)
            (kComplex<T> ? b->ztrsv : b->dtrsv)(&uplo, &trans, "N", &n, f(a.data()), &n, f(x.data()), &one, 1,
                                                1, 1);
        else
            ours_trsv(uplo, trans, n, a.data(), x.data());
        benchmark::DoNotOptimize(x.data());
    }
    // A triangular solve does n^2/2 multiply-adds: n^2 real flops, 65536 at n = 256.
    set_rate(st, kFlopsPerMulAdd<T> / 2 * n * n);
}

template <class T>
void gemm(benchmark::State& st, Impl impl, char ta, char tb, int n) {
    auto a = random_data<T>(std::size_t(n) * n, 1), bm = random_data<T>(std::size_t(n) * n, 2),
         c = random_data<T>(std::size_t(n) * n, 3);
    // c is not restored, so each call computes C := C - A*B and c drifts by -A*B; its entries grow
    // only linearly with the iteration count.
    const T alpha = scalar<T>(-1.0, 0.0), beta = scalar<T>(1.0, 0.0);
    const Blas* b = blas(impl);
    for (auto _ : st) {
        if (b)
            (kComplex<T> ? b->zgemm : b->dgemm)(&ta, &tb, &n, &n, &n, f(&alpha), f(a.data()), &n,
                                                f(bm.data()), &n, f(&beta), f(c.data()), &n, 1, 1);
        else
            ours_gemm(ta, tb, n, alpha, a.data(), bm.data(), beta, c.data());
        benchmark::DoNotOptimize(c.data());
    }
    // n^3 multiply-adds, computed in double: 1.6e10 real flops at n = 2000.
    set_rate(st, kFlopsPerMulAdd<T> * n * n * double(n));
}

template <class T>
void trsm(benchmark::State& st, Impl impl, char side, char uplo, char trans, char diag, int n) {
    auto a = triangular<T>(n, 1), b0 = random_data<T>(std::size_t(n) * n, 2), bm = b0;
    const T alpha = scalar<T>(1.0, 0.0);
    const Blas* b = blas(impl);
    for (auto _ : st) {
        // B is restored outside the timed region; solving in place again and again would keep
        // dividing B by the dominant diagonal.
        st.PauseTiming();
        bm = b0;
        st.ResumeTiming();
        if (b)
            (kComplex<T> ? b->ztrsm : b->dtrsm)(&side, &uplo, &trans, &diag, &n, &n, f(&alpha), f(a.data()),
                                                &n, f(bm.data()), &n, 1, 1, 1, 1);
        else
            ours_trsm(side, uplo, trans, diag, n, alpha, a.data(), bm.data());
        benchmark::DoNotOptimize(bm.data());
    }
    // Solving n right-hand sides against an n by n triangle takes n^3/2 multiply-adds.
    set_rate(st, kFlopsPerMulAdd<T> / 2 * n * n * double(n));
}

// ---------------------------------------------------------------- ratios

// Collects the time per iteration of every run and prints, at the end, the
// ratio of each BLAS to orven for the same kernel and n.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The base class prints the usual rows first; this then records the runs for the table.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Aggregate rows (mean, median, stddev) and failed runs are skipped, so only single
            // repetitions enter the table.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;  // kernel/impl/n
            // Splits at the first and last slash: "F06YAF_NN/openblas/256" gives key
            // "F06YAF_NN/256" and impl "openblas"; a name with fewer than two slashes is skipped.
            const auto s1 = name.find('/'), s2 = name.rfind('/');
            if (s1 == std::string::npos || s1 == s2) continue;
            const std::string key = name.substr(0, s1) + "/" + name.substr(s2 + 1);
            const std::string impl = name.substr(s1 + 1, s2 - s1 - 1);
            // With --benchmark_repetitions the fastest repetition counts:
            // the others were slowed by the machine's other work.
            const double t = r.GetAdjustedCPUTime();
            auto& slot = times_[key];
            // Only a faster repetition replaces the stored time, so the minimum over repetitions
            // is kept.
            if (slot.count(impl) && slot[impl] <= t) continue;
            slot[impl] = t;
            auto g = r.counters.find("GFLOPS");
            // The orven rate is stored together with its fastest time, so the table shows the rate
            // of that same repetition.
            if (impl == "orven" && g != r.counters.end()) rate_[key] = g->second.value;
            // order_ keeps keys in first-seen order, so the table follows registration order
            // rather than the sorted order of the maps.
            if (std::find(order_.begin(), order_.end(), key) == order_.end()) order_.push_back(key);
        }
    }
    // Runs once after all cases, when every time is known.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %10s %14s %12s\n", "kernel/n", "orven GF/s", "vs openblas", "vs ref");
        for (const auto& key : order_) {
            auto& t = times_[key];
            auto ratio = [&](const char* other) {
                // "-" when either side is missing, e.g. ref at n = 2000 for F06YAF.
                if (!t.count("orven") || !t.count(other)) return std::string("-");
                char buf[32];
                // Time of the other divided by ours: openblas at 200 us and orven at 100 us give
                // 2.00.
                std::snprintf(buf, sizeof buf, "%.2f", t[other] / t["orven"]);
                return std::string(buf);
            };
            // rate_[key] reads as 0 for a key with no orven run.
            std::printf("%-22s %10.2f %14s %12s\n", key.c_str(), rate_[key], ratio("openblas").c_str(),
                        ratio("ref").c_str());
        }
    }

private:
    // Key "kernel/n", then impl name, then the fastest time per iteration.
    std::map<std::string, std::map<std::string, double>> times_;
    std::map<std::string, double> rate_;
    std::vector<std::string> order_;
};

template <class F>
void add(const std::string& kernel, int n, bool with_ref, F f) {
    // Registers one case per implementation, in the order orven, openblas, ref.
    for (Impl impl : {kOrven, kOpen, kRef}) {
        if (impl == kRef && !with_ref) continue;
        if (impl != kOrven && !blas(impl)) continue;
        const std::string name = kernel + "/" + kImplName[impl] + "/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
            // The lambda captures f, impl and n by value, so each registered case keeps its own
            // copies after add() returns.
            f(st, impl, n);
        })->Unit(benchmark::kMicrosecond);
    }
}

void register_all() {
    // Real Level-2 kernels at four orders, all compared with the reference BLAS.
    for (int n : {64, 256, 1000, 2000}) {
        add("F06PAF_N", n, true, [](benchmark::State& s, Impl i, int n) { gemv<double>(s, i, 'N', n); });
        add("F06PAF_T", n, true, [](benchmark::State& s, Impl i, int n) { gemv<double>(s, i, 'T', n); });
        add("F06PCF_U", n, true, [](benchmark::State& s, Impl i, int n) { symv(s, i, n); });
        add("F06PMF", n, true, [](benchmark::State& s, Impl i, int n) { ger<double>(s, i, n); });
        add("F06PRF_U", n, true, [](benchmark::State& s, Impl i, int n) { syr2(s, i, n); });
        add("F06PJF_UN", n, true,
            [](benchmark::State& s, Impl i, int n) { trsv<double>(s, i, 'U', 'N', n); });
        add("F06PJF_UT", n, true,
            [](benchmark::State& s, Impl i, int n) { trsv<double>(s, i, 'U', 'T', n); });
    }
    // Level-3 orders include n = 100, the order of the complex end-to-end cases.
    for (int n : {64, 100, 256, 1000, 2000}) {
        // The reference BLAS takes seconds per call at n = 2000.
        add("F06YAF_NN", n, n <= 1000,
            [](benchmark::State& s, Impl i, int n) { gemm<double>(s, i, 'N', 'N', n); });
        add("F06YAF_TN", n, n <= 1000,
            [](benchmark::State& s, Impl i, int n) { gemm<double>(s, i, 'T', 'N', n); });
        add("F06YJF_LLNU", n, n <= 1000,
            [](benchmark::State& s, Impl i, int n) { trsm<double>(s, i, 'L', 'L', 'N', 'U', n); });
    }
    // The complex kernels at the orders of the end-to-end benchmarks.
    for (int n : {100, 300, 1000}) {
        using Z = Complex;
        // Complex cases compare with the reference BLAS only up to n = 300.
        add("F06ZAF_NN", n, n <= 300, [](benchmark::State& s, Impl i, int n) { gemm<Z>(s, i, 'N', 'N', n); });
        add("F06ZAF_CN", n, n <= 300, [](benchmark::State& s, Impl i, int n) { gemm<Z>(s, i, 'C', 'N', n); });
        add("F06ZAF_NC", n, n <= 300, [](benchmark::State& s, Impl i, int n) { gemm<Z>(s, i, 'N', 'C', n); });
        // Each form gives side, uplo, trans and diag in that order; the lambda captures the
        // pointer to the string literal.
        for (const char* form : {"LLNU", "LUNN", "LUCN", "RUNN", "RUCN"})
            add(std::string("F06ZJF_") + form, n, n <= 300, [form](benchmark::State& s, Impl i, int n) {
                trsm<Z>(s, i, form[0], form[1], form[2], form[3], n);
            });
        // The 'C' case is the conjugate transpose.
        add("F06SAF_N", n, true, [](benchmark::State& s, Impl i, int n) { gemv<Z>(s, i, 'N', n); });
        add("F06SAF_T", n, true, [](benchmark::State& s, Impl i, int n) { gemv<Z>(s, i, 'T', n); });
        add("F06SAF_C", n, true, [](benchmark::State& s, Impl i, int n) { gemv<Z>(s, i, 'C', n); });
        add("F06SNF", n, true, [](benchmark::State& s, Impl i, int n) { ger<Z>(s, i, n); });
        add("F06SJF_UN", n, true, [](benchmark::State& s, Impl i, int n) { trsv<Z>(s, i, 'U', 'N', n); });
        add("F06SJF_UC", n, true, [](benchmark::State& s, Impl i, int n) { trsv<Z>(s, i, 'U', 'C', n); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Cases must be registered before Initialize, which parses flags such as --benchmark_filter.
    register_all();
    benchmark::Initialize(&argc, argv);
    // An unknown flag ends the program with status 1 instead of being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    // The runner calls the reporter's ReportRuns as runs finish and Finalize at the end, which
    // prints the ratio table.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
