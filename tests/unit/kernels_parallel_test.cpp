// SPDX-License-Identifier: BSD-3-Clause
// The kernels that share their result between threads (Level 3, the
// batched reflector updates, the rotation sequences, the Level-2 products
// that split): every form on a table of shapes, at 1, 2, 3 and 8 threads on
// every instruction-set path, with the bits of the one-thread call and of
// the plain loops.  With the thresholds scaled down, small problems are cut
// into many uneven parts (parts of one group of lines, parts with none);
// at the measured thresholds, sizes just below and above the first cut.
// A kernel called from inside a part runs on that part's thread alone and
// gives the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kernels_reference.hpp"
#include "orven/detail/kernels.hpp"
#include "orven/detail/parallel.hpp"
#include "orven/detail/reflector_updates.hpp"
#include "orven/kernels.hpp"
#include "orven/rotations.hpp"
#include "orven/threads.hpp"
#include "test_support.hpp"

using namespace orven;

namespace {

constexpr int kThreadCounts[] = {2, 3, 8};

// The thresholds scaled by SCALE for the test's life; the thread count
// the process had is restored at the end.
class Settings {
public:
    explicit Settings(double scale) {
        if (const char* v = std::getenv("ORVEN_NUM_THREADS")) saved_ = std::atoi(v);
        kern::set_part_work_scale(scale);
    }
    ~Settings() {
        kern::set_part_work_scale(1.0);
        set_thread_count(saved_);
    }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    int saved_ = 0;
};

// Thresholds so small that any call with two groups of lines is cut.
constexpr double kTiny = 1e-9;

// A call of a kernel on its own copy of the data: run() returns the
// outputs as doubles; want holds those of the plain loops.
struct Case {
    std::string what;
    std::function<std::vector<double>()> run;
    std::vector<double> want;
};

template <class T>
std::vector<double> doubles(const std::vector<T>& v) {
    const double* p = reinterpret_cast<const double*>(v.data());
    return std::vector<double>(p, p + v.size() * sizeof(T) / sizeof(double));
}

// Every case on every instruction-set path: on one thread with the bits of
// the plain loops, on 2, 3 and 8 threads with the bits of one thread.
void expect_same_bits_on_threads(const std::vector<Case>& cases) {
    orven_test::on_every_isa([&] {
        for (const Case& c : cases) {
            set_thread_count(1);
            const std::vector<double> one = c.run();
            ASSERT_TRUE(ref::same_bits(one, c.want)) << c.what << ", one thread, against the plain loops";
            for (int threads : kThreadCounts) {
                set_thread_count(threads);
                ASSERT_TRUE(ref::same_bits(c.run(), one)) << c.what << ", " << threads << " threads";
            }
        }
    });
}

std::string shape(const char* name, std::initializer_list<int> dims) {
    std::string s = name;
    for (int d : dims) s += " " + std::to_string(d);
    return s;
}

// ---------------------------------------------------------------- Level 3

void gemm(char ta, char tb, int m, int n, int k, double alpha, const double* a, int lda, const double* b,
          int ldb, double beta, double* c, int ldc) {
    F06YAF(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}
void gemm(char ta, char tb, int m, int n, int k, Complex alpha, const Complex* a, int lda, const Complex* b,
          int ldb, Complex beta, Complex* c, int ldc) {
    F06ZAF(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}
void trsm(char side, char uplo, char t, char diag, int m, int n, double alpha, const double* a, int lda,
          double* b, int ldb) {
    F06YJF(side, uplo, t, diag, m, n, alpha, a, lda, b, ldb);
}
void trsm(char side, char uplo, char t, char diag, int m, int n, Complex alpha, const Complex* a, int lda,
          Complex* b, int ldb) {
    F06ZJF(side, uplo, t, diag, m, n, alpha, a, lda, b, ldb);
}

// The product C := ALPHA*op(A)*op(B) + BETA*C of an m by n by k shape.
template <class T>
Case gemm_case(char ta, char tb, int m, int n, int k, double alpha, double beta, unsigned seed) {
    const int lda = (ta == 'N' ? m : k) + 1, ldb = (tb == 'N' ? k : n) + 2, ldc = m + 3;
    const T al = ref::scalar<T>(alpha), be = ref::scalar<T>(beta);
    const bool specials = seed % 2 == 0;
    const auto a = ref::data<T>(std::size_t(lda) * (ta == 'N' ? k : m), seed, specials);
    auto b = ref::data<T>(std::size_t(ldb) * (tb == 'N' ? n : k), seed + 1, specials);
    for (std::size_t e = 3; e < b.size(); e += 11) b[e] = T{};  // skipped terms
    const auto c0 = ref::data<T>(std::size_t(ldc) * n, seed + 2, specials);
    auto want = c0;
    ref::gemm<T>(ta, tb, m, n, k, al, {const_cast<T*>(a.data()), lda}, {b.data(), ldb}, be,
                 {want.data(), ldc});
    std::string what = shape(std::is_same_v<T, double> ? "F06YAF" : "F06ZAF", {m, n, k});
    what += std::string(" ") + ta + tb + " alpha " + std::to_string(alpha) + " beta " + std::to_string(beta);
    return {what,
            [=] {
                auto c = c0;
                gemm(ta, tb, m, n, k, al, a.data(), lda, b.data(), ldb, be, c.data(), ldc);
                return doubles(c);
            },
            doubles(want)};
}

// The solve with several right-hand sides: B m by n, A of order m (left)
// or n (right), well away from singular, its other triangle NaN.
template <class T>
Case trsm_case(char side, char uplo, char t, char diag, int m, int n, double alpha, unsigned seed) {
    const int na = side == 'L' ? m : n, lda = na + 1, ldb = m + 2;
    const T al = ref::scalar<T>(alpha);
    const bool specials = seed % 2 == 0;
    auto a = ref::data<T>(std::size_t(lda) * na, seed, specials);
    for (std::size_t e = 1; e < a.size(); e += 9) a[e] = T{};  // skipped columns
    for (int j = 0; j < na; ++j) a[j + std::size_t(j) * lda] += from_real<T>(4.0);
    const auto b0 = [&] {
        auto b = ref::data<T>(std::size_t(ldb) * n, seed + 1, specials);
        for (std::size_t e = 2; e < b.size(); e += 7) b[e] = T{};  // skipped steps
        return b;
    }();
    auto want = b0;
    ref::trsm<T>(side == 'L', uplo == 'U', t, diag == 'N', m, n, al, {a.data(), lda}, {want.data(), ldb});
    for (int j = 0; j < na; ++j)
        for (int i = 0; i < na; ++i)
            if ((uplo == 'U' ? i > j : i < j) || (i == j && diag == 'U'))
                a[i + std::size_t(j) * lda] = ref::nan_value<T>();
    std::string what = shape(std::is_same_v<T, double> ? "F06YJF" : "F06ZJF", {m, n});
    what += std::string(" ") + side + uplo + t + diag + " alpha " + std::to_string(alpha);
    return {what,
            [=] {
                auto b = b0;
                trsm(side, uplo, t, diag, m, n, al, a.data(), lda, b.data(), ldb);
                return doubles(b);
            },
            doubles(want)};
}

// The rank-k update of the UPLO triangle of an n by n C; the other
// triangle must keep its values (NaNs included).
Case syrk_case(char uplo, char t, int n, int k, double alpha, double beta, unsigned seed) {
    const int lda = (t == 'N' ? n : k) + 1, ldc = n + 1;
    const bool specials = seed % 2 == 0;
    const auto a = ref::data(std::size_t(lda) * (t == 'N' ? k : n), seed, specials);
    const auto c0 = ref::data(std::size_t(ldc) * n, seed + 1, true);
    auto want = c0;
    ref::syrk(uplo == 'U', t != 'N', n, k, alpha, {const_cast<double*>(a.data()), lda}, beta,
              {want.data(), ldc});
    std::string what = shape("F06YPF", {n, k}) + " " + uplo + t + " beta " + std::to_string(beta);
    return {what,
            [=] {
                auto c = c0;
                F06YPF(uplo, t, n, k, alpha, a.data(), lda, beta, c.data(), ldc);
                return c;
            },
            want};
}

template <class T>
std::vector<Case> gemm_cases() {
    // Wide shapes split by columns, tall ones by rows; 1, 7 and 257 lines.
    const int dims[][3] = {{1, 1, 1}, {7, 257, 5}, {257, 7, 9}, {40, 33, 70}, {1, 40, 20}, {33, 130, 3}};
    const char ops[] = {'N', 'T', 'C'};
    std::vector<Case> cases;
    unsigned seed = 100;
    for (auto& d : dims)
        for (char ta : ops)
            for (char tb : ops) cases.push_back(gemm_case<T>(ta, tb, d[0], d[1], d[2], -0.5, 1.0, ++seed));
    // The special values of ALPHA and BETA on one wide and one tall shape.
    for (auto ab : {std::pair{1.0, 0.0}, std::pair{1.0, 1.0}, std::pair{2.0, 0.25}, std::pair{-1.0, -1.0}})
        for (auto t : {std::pair{'N', 'N'}, std::pair{'T', 'C'}}) {
            cases.push_back(gemm_case<T>(t.first, t.second, 9, 130, 11, ab.first, ab.second, ++seed));
            cases.push_back(gemm_case<T>(t.first, t.second, 130, 9, 11, ab.first, ab.second, ++seed));
        }
    return cases;
}

template <class T>
std::vector<Case> trsm_cases() {
    // From the left the columns of B are shared, from the right its rows:
    // 257 of them against a small triangle, a square shape, and one of the
    // small shapes in turn.
    const std::pair<int, int> small[] = {{1, 20}, {20, 1}, {7, 3}};
    std::vector<Case> cases;
    unsigned seed = 500;
    int form = 0;
    for (char side : {'L', 'R'})
        for (char uplo : {'U', 'L'})
            for (char t : {'N', 'T', 'C'})
                for (char diag : {'N', 'U'}) {
                    const std::pair<int, int> wide = side == 'L' ? std::pair{17, 257} : std::pair{257, 17};
                    for (auto d : {wide, std::pair{40, 40}, small[form++ % 3]}) {
                        ++seed;
                        cases.push_back(trsm_case<T>(side, uplo, t, diag, d.first, d.second,
                                                     seed % 3 == 0 ? 1.0 : -1.5, seed));
                    }
                }
    return cases;
}

template <class T>
class KernelsParallelLevel3 : public ::testing::Test {};
TYPED_TEST_SUITE(KernelsParallelLevel3, orven_test::RealAndComplex);

TYPED_TEST(KernelsParallelLevel3, ProductSameBitsOnAnyThreadCount) {
    Settings settings(kTiny);
    expect_same_bits_on_threads(gemm_cases<TypeParam>());
}

TYPED_TEST(KernelsParallelLevel3, TriangularSolveSameBitsOnAnyThreadCount) {
    Settings settings(kTiny);
    expect_same_bits_on_threads(trsm_cases<TypeParam>());
}

TEST(KernelsParallel, RankKUpdateSameBitsOnAnyThreadCount) {
    Settings settings(kTiny);
    std::vector<Case> cases;
    unsigned seed = 900;
    // 257 columns: four whole blocks of 64 and one of 1; 130 with K = 0
    // (only BETA applies).
    const std::pair<int, int> dims[] = {{1, 1}, {7, 3}, {257, 5}, {130, 33}, {130, 0}};
    for (char uplo : {'U', 'L'})
        for (char t : {'N', 'T'})
            for (auto d : dims)
                for (double beta : {0.0, 1.0, -0.5}) {
                    if (d.second == 0 && beta == 1.0) continue;  // a quick return
                    cases.push_back(syrk_case(uplo, t, d.first, d.second, 1.25, beta, ++seed));
                }
    expect_same_bits_on_threads(cases);
}

// At the measured thresholds: the smallest problems that are cut, and
// ones just below the cut (which start no thread) give the bits of the
// plain loops either way.
TEST(KernelsParallel, Level3AtTheMeasuredThresholds) {
    Settings settings(1.0);
    std::vector<Case> cases;
    unsigned seed = 1300;
    for (int n : {100, 160}) {
        cases.push_back(gemm_case<double>('N', 'N', n, n, n, -0.5, 1.0, ++seed));
        cases.push_back(gemm_case<double>('T', 'N', n, n + 1, n, -0.5, 0.0, ++seed));
        cases.push_back(trsm_case<double>('L', 'U', 'N', 'N', n, n + 5, -1.5, ++seed));
        cases.push_back(trsm_case<double>('R', 'L', 'T', 'N', n + 5, n, 1.0, ++seed));
        cases.push_back(syrk_case('L', 'N', n + 40, n, 1.25, 0.5, ++seed));
    }
    for (int n : {60, 100}) {
        cases.push_back(gemm_case<Complex>('C', 'N', n, n, n, -0.5, 1.0, ++seed));
        cases.push_back(trsm_case<Complex>('L', 'L', 'C', 'N', n, n + 3, -1.5, ++seed));
        cases.push_back(trsm_case<Complex>('R', 'U', 'N', 'U', n + 3, n, -1.5, ++seed));
    }
    expect_same_bits_on_threads(cases);
}

// ---------------------------------------------------------------- Level 2

// The products that split: y := ALPHA*op(A)*x + BETA*y by rows of A (op =
// A) or by columns (op = A'), and the rank-1 update by columns, with
// negative increments too.
TEST(KernelsParallel, Level2SameBitsOnAnyThreadCount) {
    Settings settings(kTiny);
    std::vector<Case> cases;
    unsigned seed = 1500;
    const std::pair<int, int> dims[] = {{257, 7}, {7, 257}, {40, 41}, {1, 30}, {30, 1}};
    for (auto d : dims)
        for (auto inc : {std::pair{1, 1}, std::pair{-2, 3}}) {
            const int incx = inc.first, incy = inc.second;
            const int m = d.first, n = d.second, lda = m + 2;
            const auto a = ref::data(std::size_t(lda) * n, ++seed, true);
            for (char t : {'N', 'T'}) {
                const int lx = t == 'N' ? n : m, ly = t == 'N' ? m : n;
                auto x = ref::data(std::size_t(lx) * 2, ++seed, false);
                x[1] = 0.0;  // a skipped column
                const auto y0 = ref::data(std::size_t(ly) * 3, ++seed, true);
                for (double beta : {0.0, 0.5}) {
                    auto want = y0;
                    ref::gemv<double>(t, m, n, -1.25, {const_cast<double*>(a.data()), lda},
                                      {x.data(), lx, incx}, beta, {want.data(), ly, incy});
                    cases.push_back(
                        {shape("F06PAF", {m, n, incx, incy}) + " " + t + " beta " + std::to_string(beta),
                         [=] {
                             auto y = y0;
                             F06PAF(t, m, n, -1.25, a.data(), lda, x.data(), incx, beta, y.data(), incy);
                             return y;
                         },
                         want});
                }
            }
            auto x = ref::data(std::size_t(m) * 2, ++seed, true);
            auto y = ref::data(std::size_t(n) * 3, ++seed, false);
            y[0] = 0.0;
            auto want = a;
            ref::ger<double>('T', m, n, 0.75, {x.data(), m, incx}, {y.data(), n, incy}, {want.data(), lda});
            cases.push_back({shape("F06PMF", {m, n, incx, incy}),
                             [=] {
                                 auto r = a;
                                 F06PMF(m, n, 0.75, x.data(), incx, y.data(), incy, r.data(), lda);
                                 return r;
                             },
                             want});
        }
    expect_same_bits_on_threads(cases);
}

// ---------------------------------------------------------------- reflector updates

using kern::ReflectorUpdate;

// nr updates on lines 1..n: runs of three-line reflectors on consecutive
// k with two-line ones and rotations mixed in; k never decreases when
// SWEEP (as the column operations up to k require).
std::vector<ReflectorUpdate> updates(int nr, int n, bool sweep, unsigned seed) {
    orven_test::Rng g(seed);
    std::vector<ReflectorUpdate> R;
    long k = 1;
    for (int b = 0; b < nr; ++b) {
        const unsigned pick = g.below(10);
        const int kind = pick < 7 ? 3 : pick < 9 ? 2 : 1;
        if (!sweep && pick == 0) k = 1 + g.below(unsigned(n - 3));
        if (k + kind - 1 > n) k = sweep ? n - kind + 1 : 1;
        R.push_back({k, 1.0 + g.next() / 2, g.next(), g.next(), g.next(), g.next(), kind, 0});
        if (k + 3 <= n) ++k;
    }
    return R;
}

// The row operations of R on columns lo..hi of an n-column matrix with m
// rows, the column operations of R on its rows lo..hi, and those of the
// sweep-ordered S each up to its own k.
std::vector<Case> reflector_cases(int m, int n, int nr, int lo, int hi, unsigned seed) {
    const int ld = m + 3;
    const auto a0 = ref::data(std::size_t(ld) * n, seed, true);
    const auto R = updates(nr, std::min(m, n), false, seed + 1);
    const auto S = updates(nr, n, true, seed + 2);
    const std::string what = shape("", {m, n, nr, lo, hi});
    std::vector<Case> cases;
    auto want = a0;
    if (hi <= n) {
        for (int j = lo; j <= hi; ++j)
            for (const auto& f : R) kern::row_update(Mat(want.data(), ld).col(j), f);
        cases.push_back({"row_updates" + what,
                         [=] {
                             auto a = a0;
                             kern::row_updates(Mat(a.data(), ld), lo, hi, R.data(), nr);
                             return a;
                         },
                         want});
    }
    if (hi <= m) {
        want = a0;
        for (const auto& f : R) kern::col_update(Mat(want.data(), ld), f, lo, hi);
        cases.push_back({"col_updates" + what,
                         [=] {
                             auto a = a0;
                             kern::col_updates(Mat(a.data(), ld), lo, hi, R.data(), nr);
                             return a;
                         },
                         want});
        want = a0;
        for (const auto& f : S) {
            const long last = f.k < hi ? f.k : hi;
            if (last >= lo) kern::col_update(Mat(want.data(), ld), f, lo, last);
        }
        cases.push_back({"col_updates_to_k" + what,
                         [=] {
                             auto a = a0;
                             kern::col_updates_to_k(Mat(a.data(), ld), lo, hi, S.data(), nr);
                             return a;
                         },
                         want});
    }
    return cases;
}

TEST(KernelsParallel, ReflectorUpdatesSameBitsOnAnyThreadCount) {
    Settings settings(kTiny);
    std::vector<Case> cases;
    unsigned seed = 2000;
    // Row operations run along columns, column operations along rows: 257
    // of them (sixteen groups of sixteen and one), and shorter ranges.
    for (int n : {20, 257})
        for (int nr : {1, 40})
            for (auto range : {std::pair{1, n}, std::pair{2, n - 1}, std::pair{5, 5}})
                for (Case& c : reflector_cases(n, n, nr, range.first, range.second, seed += 3))
                    cases.push_back(std::move(c));
    expect_same_bits_on_threads(cases);
}

// ---------------------------------------------------------------- rotation sequences

// Plane (p, q) of rotation k.
void plane(char piv, long k, int k1, int k2, long& p, long& q) {
    p = piv == 'T' ? k1 : k;
    q = piv == 'B' ? k2 : k + 1;
}

// The sequence applied rotation by rotation, line by line: real (c, s) to
// one real pair, complex (c, s) from the left p := c*p + conj(s)*q,
// q := c*q - s*p, from the right p := c*p + s*q, q := c*q - conj(s)*p.
template <class T, class S>
void plain_sequence(char side, char piv, char dir, int m, int n, int k1, int k2, const double* c, const S* s,
                    T* a, int lda) {
    auto at = [&](long i, long j) -> T& { return a[(i - 1) + (j - 1) * lda]; };
    for (int t = 0; t < k2 - k1; ++t) {
        const long k = dir == 'F' ? k1 + t : k2 - 1 - t;
        const double ck = c[k - 1];
        const S sk = s[k - 1];
        if (ck == 1.0 && is_zero(sk)) continue;
        long p, q;
        plane(piv, k, k1, k2, p, q);
        const long lines = side == 'L' ? n : m;
        for (long l = 1; l <= lines; ++l) {
            T& x = side == 'L' ? at(p, l) : at(l, p);
            T& y = side == 'L' ? at(q, l) : at(l, q);
            const T x0 = x, y0 = y;
            if constexpr (std::is_same_v<S, double>) {
                x = ck * x0 + sk * y0;
                y = ck * y0 - sk * x0;
            } else if (side == 'L') {
                x = ck * x0 + conj_mul(sk, y0);
                y = ck * y0 - sk * x0;
            } else {
                x = ck * x0 + sk * y0;
                y = ck * y0 - conj_mul(sk, x0);
            }
        }
    }
}

// F06QXF, F06VXF and F06TXF (real and complex rotations) on an m by n
// matrix, rotations K1..K2-1 with every seventh one the identity; only
// F06QXF unless ALL.
std::vector<Case> rotation_cases(char side, char piv, char dir, int m, int n, unsigned seed,
                                 bool all = true) {
    const int lda = m + 1, planes = side == 'L' ? m : n;
    const int k1 = planes > 4 ? 2 : 1, k2 = planes;
    orven_test::Rng g(seed);
    std::vector<double> c(k2), s(k2);
    std::vector<Complex> zs(k2);
    for (int k = 0; k < k2; ++k) {
        const double th = g.next() * 3;
        c[k] = std::cos(th);
        s[k] = std::sin(th);
        zs[k] = Complex{s[k] * 0.6, s[k] * 0.8};
        if (k % 7 == 3) c[k] = 1.0, s[k] = 0.0, zs[k] = Complex{0.0, 0.0};  // skipped
    }
    const auto a0 = ref::data(std::size_t(lda) * n, seed + 1, true);
    const auto z0 = ref::data<Complex>(all ? std::size_t(lda) * n : 0, seed + 2, true);
    const std::string what = shape("", {m, n, k1, k2}) + " " + side + piv + dir;
    std::vector<Case> cases;
    auto want = a0;
    plain_sequence(side, piv, dir, m, n, k1, k2, c.data(), s.data(), want.data(), lda);
    cases.push_back({"F06QXF" + what,
                     [=] {
                         auto a = a0;
                         F06QXF(side, piv, dir, m, n, k1, k2, c.data(), s.data(), a.data(), lda);
                         return a;
                     },
                     want});
    if (!all) return cases;
    auto zwant = z0;
    plain_sequence(side, piv, dir, m, n, k1, k2, c.data(), s.data(), zwant.data(), lda);
    cases.push_back({"F06VXF" + what,
                     [=] {
                         auto a = z0;
                         F06VXF(side, piv, dir, m, n, k1, k2, c.data(), s.data(), a.data(), lda);
                         return doubles(a);
                     },
                     doubles(zwant)});
    zwant = z0;
    plain_sequence(side, piv, dir, m, n, k1, k2, c.data(), zs.data(), zwant.data(), lda);
    cases.push_back({"F06TXF" + what,
                     [=] {
                         auto a = z0;
                         F06TXF(side, piv, dir, m, n, k1, k2, c.data(), zs.data(), a.data(), lda);
                         return doubles(a);
                     },
                     doubles(zwant)});
    return cases;
}

TEST(KernelsParallel, RotationSequencesSameBitsOnAnyThreadCount) {
    Settings settings(kTiny);
    std::vector<Case> cases;
    unsigned seed = 3000;
    // Side "R" shares rows (257 of them: four blocks of 64 and one row), "L"
    // columns; single lines too.
    const std::pair<int, int> dims[] = {{257, 9}, {9, 257}, {1, 40}, {40, 1}, {70, 70}};
    for (auto d : dims)
        for (char side : {'L', 'R'})
            for (char piv : {'V', 'T', 'B'})
                for (char dir : {'F', 'B'}) {
                    if ((side == 'L' ? d.first : d.second) < 2) continue;
                    const bool single = d.first == 1 || d.second == 1;
                    if (single && (piv != 'V' || dir != 'F')) continue;  // one form on single lines
                    for (Case& c : rotation_cases(side, piv, dir, d.first, d.second, seed += 3))
                        cases.push_back(std::move(c));
                }
    expect_same_bits_on_threads(cases);
}

// At the measured thresholds: a Level-2 product, batches of reflector
// updates and rotation sequences just below and above the first cut.
TEST(KernelsParallel, OtherKernelsAtTheMeasuredThresholds) {
    Settings settings(1.0);
    std::vector<Case> cases;
    unsigned seed = 5000;
    for (auto d : {std::pair{1000, 1000}, std::pair{1500, 1400}}) {
        const int m = d.first, n = d.second, lda = m;
        const auto a = ref::data(std::size_t(lda) * n, ++seed, false);
        const auto x = ref::data(std::size_t(n), ++seed, false);
        const auto y0 = ref::data(std::size_t(m), ++seed, false);
        auto want = y0;
        ref::gemv<double>('N', m, n, 0.5, {const_cast<double*>(a.data()), lda},
                          {const_cast<double*>(x.data()), n, 1}, 1.0, {want.data(), m, 1});
        cases.push_back({shape("F06PAF N", {m, n}),
                         [=] {
                             auto y = y0;
                             F06PAF('N', m, n, 0.5, a.data(), lda, x.data(), 1, 1.0, y.data(), 1);
                             return y;
                         },
                         want});
    }
    // Row operations: 40 updates on 1200 and 2600 columns; column
    // operations on 3000 and 8000 rows.
    for (Case& c : reflector_cases(20, 1200, 40, 1, 1200, 5100)) cases.push_back(std::move(c));
    for (Case& c : reflector_cases(20, 2600, 40, 1, 2600, 5200)) cases.push_back(std::move(c));
    for (Case& c : reflector_cases(3000, 20, 40, 1, 3000, 5300)) cases.push_back(std::move(c));
    for (Case& c : reflector_cases(8000, 20, 40, 1, 8000, 5400)) cases.push_back(std::move(c));
    // Real rotations (the complex ones share the partition): about 200 of
    // them on 1000 and 2000 rows (side "R"), on 100 and 300 columns ("L").
    for (int m : {1000, 2000})
        for (Case& c : rotation_cases('R', 'V', 'F', m, 203, 5500 + m, false)) cases.push_back(std::move(c));
    for (int n : {100, 300})
        for (Case& c : rotation_cases('L', 'T', 'B', 201, n, 5600 + n, false)) cases.push_back(std::move(c));
    expect_same_bits_on_threads(cases);
}

// ---------------------------------------------------------------- nesting

// A kernel called from inside a part runs there alone (a nested call is
// never cut again) and gives the bits of a call from outside.
TEST(KernelsParallel, KernelInsideAPartRunsAloneWithTheSameBits) {
    Settings settings(kTiny);
    const std::vector<Case> cases = {gemm_case<double>('N', 'T', 70, 67, 16, -0.5, 1.0, 4001),
                                     trsm_case<Complex>('L', 'U', 'C', 'N', 17, 257, -1.5, 4002),
                                     syrk_case('U', 'T', 257, 5, 1.25, 0.0, 4003)};
    orven_test::on_every_isa([&] {
        set_thread_count(4);
        for (const Case& c : cases) {
            std::vector<std::vector<double>> got(3);
            std::vector<int> inner(3, 0);
            detail::parallel_parts(3, [&](int p) {
                inner[p] = detail::parts_for(1e12, 1.0);
                got[p] = c.run();
            });
            for (int p = 0; p < 3; ++p) {
                EXPECT_EQ(inner[p], 1) << "part " << p << " would cut its work again";
                EXPECT_TRUE(ref::same_bits(got[p], c.want)) << c.what << ", inside part " << p;
            }
        }
    });
}

}  // namespace
