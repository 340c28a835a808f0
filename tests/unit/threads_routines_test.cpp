// SPDX-License-Identifier: BSD-3-Clause
// Every user-callable routine at 2, 3 and 8 threads gives the bits of its
// run on one thread: every output array and scalar, compared byte for byte.
//
// Threads split the elements of a result, never the terms of one element's
// sum, so nothing may change with the thread count.  On small problems the
// routines stay on one thread, so the first test makes every split that a
// call can make (detail::force_fine_parts) at orders below and above the
// routines' block sizes, with and without vectors, on every instruction-set
// path; the second runs larger problems at the routines' own thresholds.
// F02FJF's user functions must run on the calling thread only: they check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "orven/bisect.hpp"
#include "orven/geneig.hpp"
#include "orven/leastsq.hpp"
#include "orven/lu.hpp"
#include "orven/nseig.hpp"
#include "orven/services.hpp"
#include "orven/orthogonal.hpp"
#include "orven/simiter.hpp"
#include "orven/solvers.hpp"
#include "orven/sparse.hpp"
#include "orven/symeig.hpp"
#include "orven/threads.hpp"
#include "orven/detail/parallel.hpp"
#include "orven/detail/services.hpp"
#include "test_support.hpp"

using namespace orven;
using orven_test::Rng;

namespace {

// ---------------------------------------------------------------- outputs

// A routine's outputs, one after the other, as raw doubles (integers and
// flags converted exactly).
struct Out {
    // The outputs in call order, each stored as a double, so two runs compare by one byte
    // comparison of this vector.
    std::vector<double> v;
    template <class T>
    Out& operator<<(const std::vector<T>& x) {
        // Integer arrays are widened element by element; every int is exact in a double, so no
        // information is lost.
        if constexpr (std::is_same_v<T, int>) {
            for (int i : x) v.push_back(i);
        } else {
            // Any other element type is taken as its raw bytes, x.size() * sizeof(T) /
            // sizeof(double) doubles of it. Byte equality of these doubles is then byte equality
            // of the array.
            const double* p = reinterpret_cast<const double*>(x.data());
            v.insert(v.end(), p, p + x.size() * sizeof(T) / sizeof(double));
        }
        return *this;
    }
    // Scalars of type int or bool reach this overload by implicit conversion, which is exact, so
    // return codes and counts join the comparison.
    Out& operator<<(double x) {
        v.push_back(x);
        return *this;
    }
};

// A routine on its data: run() returns its outputs.
struct Case {
    // Used in failure messages and, in the larger-problem test, matched by prefix to choose cases.
    std::string name;
    // Each call rebuilds its inputs from fixed seeds inside the lambda. The one-thread run and
    // every later run therefore start from identical bytes, and no run sees another's leftovers.
    std::function<Out()> run;
};

// Builds the case name from the routine and the shape. For example, ("F07ADF", 7, 5) gives "F07ADF
// 7 by 5", and ("F02AAF", 5, 5) gives "F02AAF n = 5".
std::string label(const char* what, int m, int n) {
    char buf[96];
    // snprintf truncates rather than overruns if a label ever exceeded the 96-byte buffer.
    if (m != n)
        std::snprintf(buf, sizeof buf, "%s %d by %d", what, m, n);
    else
        std::snprintf(buf, sizeof buf, "%s n = %d", what, n);
    return buf;
}

// ---------------------------------------------------------------- data

std::size_t sz(long m, long n) { return std::size_t(m) * std::size_t(n); }

// Uniform in [-1, 1), column-major m by n.
std::vector<double> uniform(int m, int n, std::uint64_t seed) {
    // A fixed seed makes the values a function of the seed alone, which the thread comparison
    // depends on.
    Rng g(seed);
    std::vector<double> a(sz(m, n));
    for (double& x : a) x = g.next();
    return a;
}

// Symmetric with both triangles stored.
std::vector<double> symmetric(int n, std::uint64_t seed) {
    auto a = uniform(n, n, seed);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < j; ++i) a[i + sz(j, n)] = a[j + sz(i, n)];
    return a;
}

// Symmetric positive definite (diagonally dominant).
std::vector<double> spd(int n, std::uint64_t seed) {
    auto a = symmetric(n, seed);
    // Off-diagonal elements lie in [-1, 1), so each row's off-diagonal sum is below n - 1. That is
    // less than the diagonal n + 1, which makes the matrix strictly diagonally dominant with a
    // positive diagonal, and so definite. With n = 5, the diagonal is 6 and the rest of a row is
    // below 4.
    for (int j = 0; j < n; ++j) a[j + sz(j, n)] = n + 1.0;
    return a;
}

// The real and imaginary parts of a Hermitian matrix.
void hermitian(int n, std::uint64_t seed, std::vector<double>& ar, std::vector<double>& ai) {
    ar = symmetric(n, seed);
    // A separate seed keeps the imaginary part independent of the real part.
    ai = uniform(n, n, seed + 1);
    for (int j = 0; j < n; ++j) {
        // The upper imaginary part is the negated lower one, and the diagonal is zero, which
        // together make ar + i ai Hermitian.
        for (int i = 0; i < j; ++i) ai[i + sz(j, n)] = -ai[j + sz(i, n)];
        ai[j + sz(j, n)] = 0.0;
    }
}

std::vector<Complex> complex_uniform(int m, int n, std::uint64_t seed) {
    // Draws 2m by n doubles, twice as many as there are complex elements.
    auto d = uniform(2 * m, n, seed);
    std::vector<Complex> a(sz(m, n));
    // Copies all 2*m*n doubles' bytes into the storage of the m by n complex array.
    std::memcpy(static_cast<void*>(a.data()), d.data(), d.size() * sizeof(double));
    return a;
}

// ---------------------------------------------------------------- the routines

// Factorizations and solves: LU, Cholesky, Crout, refinement.
void linear_systems(std::vector<Case>& c, int n, int m) {
    // Three right-hand sides exercise the column split of the solves as well as of the
    // factorization.
    const int nrhs = 3;
    // Factorizes the m by n matrix, which is rectangular when m differs from n, with min(m, n)
    // pivots.
    c.push_back({label("F07ADF", m, n), [=] {
                     auto a = uniform(m, n, 1);
                     std::vector<int> ipiv(std::min(m, n));
                     int info = 0;
                     F07ADF(m, n, a.data(), m, ipiv.data(), info);
                     return Out() << a << ipiv << info;
                 }});
    // Each transpose option gets its own case. Both factorize the same seeded matrix and then
    // solve.
    for (char trans : {'N', 'T'})
        c.push_back({label(trans == 'N' ? "F07AEF N" : "F07AEF T", n, n), [=] {
                         auto a = uniform(n, n, 2);
                         auto b = uniform(n, nrhs, 3);
                         std::vector<int> ipiv(n);
                         int info = 0, info2 = 0;
                         F07ADF(n, n, a.data(), n, ipiv.data(), info);
                         // info2 reports the solve separately from the factorization's info.
                         F07AEF(trans, n, nrhs, a.data(), n, ipiv.data(), b.data(), n, info2);
                         return Out() << b << info << info2;
                     }});
    for (char uplo : {'L', 'U'})
        c.push_back({label(uplo == 'L' ? "F07FDF/F07FEF L" : "F07FDF/F07FEF U", n, n), [=] {
                         auto a = spd(n, 4);
                         auto b = uniform(n, nrhs, 5);
                         int info = 0, info2 = 0;
                         // The factor is recorded before F07FEF uses it, so a difference shows at
                         // the stage where it arises.
                         F07FDF(uplo, n, a.data(), n, info);
                         Out o;
                         o << a << info;
                         F07FEF(uplo, n, nrhs, a.data(), n, b.data(), n, info2);
                         return o << b << info2;
                     }});
    c.push_back({label("F04ARF", n, n), [=] {
                     auto a = uniform(n, n, 6);
                     auto b = uniform(n, 1, 7);
                     std::vector<double> x(n), wk(n);
                     // IFAIL = 1 asks for a quiet return with the code rather than a thrown hard
                     // failure, as the stage tests show for F02AMF and F02AVF.
                     int ifail = 1;
                     F04ARF(a.data(), n, b.data(), n, x.data(), wk.data(), ifail);
                     return Out() << a << x << wk << ifail;
                 }});
    c.push_back({label("F04ATF", n, n), [=] {
                     auto a = uniform(n, n, 8);
                     auto b = uniform(n, 1, 9);
                     std::vector<double> x(n), aa(sz(n, n)), w1(n), w2(n);
                     int ifail = 1;
                     // Here a is not among the outputs, but its copy aa and both work arrays are.
                     F04ATF(a.data(), n, b.data(), n, x.data(), aa.data(), n, w1.data(), w2.data(), ifail);
                     return Out() << x << aa << w1 << w2 << ifail;
                 }});
    c.push_back({label("F04ASF", n, n), [=] {
                     auto a = spd(n, 10);
                     auto b = uniform(n, 1, 11);
                     std::vector<double> x(n), w1(n), w2(n);
                     int ifail = 1;
                     F04ASF(a.data(), n, b.data(), n, x.data(), w1.data(), w2.data(), ifail);
                     return Out() << a << x << w1 << w2 << ifail;
                 }});
    c.push_back({label("F04ADF", n, n), [=] {
                     // A complex system, with a real work array.
                     auto a = complex_uniform(n, n, 12);
                     auto b = complex_uniform(n, nrhs, 13);
                     std::vector<Complex> x(sz(n, nrhs));
                     std::vector<double> wk(n);
                     int ifail = 1;
                     F04ADF(a.data(), n, b.data(), n, n, nrhs, x.data(), n, wk.data(), ifail);
                     return Out() << a << x << wk << ifail;
                 }});
}

// QR and its products, real and complex, on an M by N matrix (M >= N).
void qr(std::vector<Case>& c, int m, int n) {
    // Five columns of B, more than one, so the products with Q are split across columns as well.
    const int ncolb = 5;
    c.push_back({label("F01QCF/F01QDF/F01QEF", m, n), [=] {
                     auto a = uniform(m, n, 20);
                     auto b = uniform(m, ncolb, 21);
                     // b2 is an untouched copy of B. It receives the product with Q while b
                     // receives the product with Q'.
                     std::vector<double> zeta(n), work(std::max(n, ncolb)), b2 = b;
                     int f1 = 1, f2 = 1, f3 = 1, f4 = 1;
                     F01QCF(m, n, a.data(), m, zeta.data(), f1);
                     Out o;
                     o << a << zeta << f1;
                     F01QDF('T', 'S', m, n, a.data(), m, zeta.data(), ncolb, b.data(), m, work.data(), f2);
                     F01QDF('N', 'S', m, n, a.data(), m, zeta.data(), ncolb, b2.data(), m, work.data(), f3);
                     // F01QEF runs after both F01QDF calls have read a and zeta as F01QCF left
                     // them.
                     F01QEF('S', m, n, n, a.data(), m, zeta.data(), work.data(), f4);
                     return o << b << b2 << a << f2 << f3 << f4;
                 }});
    c.push_back({label("F01RCF/F01RDF/F01REF", m, n), [=] {
                     auto a = complex_uniform(m, n, 22);
                     auto b = complex_uniform(m, ncolb, 23);
                     std::vector<Complex> theta(n), work(std::max(n, ncolb)), b2 = b;
                     int f1 = 1, f2 = 1, f3 = 1, f4 = 1;
                     F01RCF(m, n, a.data(), m, theta.data(), f1);
                     Out o;
                     o << a << theta << f1;
                     // 'C' applies the conjugate transpose where the real case uses 'T'.
                     F01RDF('C', 'S', m, n, a.data(), m, theta.data(), ncolb, b.data(), m, work.data(), f2);
                     F01RDF('N', 'S', m, n, a.data(), m, theta.data(), ncolb, b2.data(), m, work.data(), f3);
                     F01REF('S', m, n, n, a.data(), m, theta.data(), work.data(), f4);
                     return o << b << b2 << a << f2 << f3 << f4;
                 }});
    c.push_back({label("F04JGF", m, n), [=] {
                     auto a = uniform(m, n, 24);
                     auto b = uniform(m, 1, 25);
                     std::vector<double> work(4 * n);
                     bool svd = false;
                     double sigma = 0.0;
                     int irank = 0, ifail = 1;
                     // The tolerance is 0.0. The rank, sigma and the SVD flag are outputs; the
                     // flag joins as 0 or 1.
                     F04JGF(m, n, a.data(), m, b.data(), 0.0, svd, sigma, irank, work.data(), 4 * n, ifail);
                     return Out() << a << b << work << double(svd) << sigma << irank << ifail;
                 }});
}

// The SVD drivers on an M by N matrix, with and without vectors and with
// a right-hand side.
void svd(std::vector<Case>& c, int m, int n, bool vectors) {
    // k = min(m, n) singular values. every_routine calls this with both (m, n) and (n, m), so both
    // the tall and the wide branches are run.
    const int ncolb = 2, k = std::min(m, n);
    const char* rname = vectors ? "F02WEF with vectors" : "F02WEF";
    c.push_back({label(rname, m, n), [=] {
                     auto a = uniform(m, n, 30);
                     auto b = uniform(m, ncolb, 31);
                     const bool wq = vectors, wp = vectors;
                     // Q gets an m by m array only for a wide matrix with vectors wanted. PT gets
                     // an n by n array only for a tall or square matrix with both sets wanted.
                     // Otherwise each gets one element and a leading dimension of 1.
                     std::vector<double> q(m < n && wq ? sz(m, m) : 1), sv(k),
                         pt(m >= n && wq && wp ? sz(n, n) : 1),
                         work(std::max(1L, f02wef_work_length(m, n, ncolb, wq, wp)));
                     int ifail = 1;
                     F02WEF(m, n, a.data(), m, ncolb, b.data(), m, wq, q.data(), m < n ? m : 1, sv.data(), wp,
                            pt.data(), m >= n && wq && wp ? n : 1, work.data(), ifail);
                     return Out() << a << b << q << sv << pt << work << ifail;
                 }});
    const char* cname = vectors ? "F02XEF with vectors" : "F02XEF";
    c.push_back({label(cname, m, n), [=] {
                     auto a = complex_uniform(m, n, 32);
                     auto b = complex_uniform(m, ncolb, 33);
                     const bool wq = vectors, wp = vectors;
                     long lr = 0, lc = 0;
                     // lr and lc receive the real and complex work lengths.
                     f02xef_work_lengths(m, n, ncolb, wq, wp, lr, lc);
                     std::vector<Complex> q(m < n && wq ? sz(m, m) : 1),
                         ph(m >= n && wq && wp ? sz(n, n) : 1), cwork(std::max(1L, lc));
                     std::vector<double> sv(k), rwork(std::max(1L, lr));
                     int ifail = 1;
                     F02XEF(m, n, a.data(), m, ncolb, b.data(), m, wq, q.data(), m < n ? m : 1, sv.data(), wp,
                            ph.data(), m >= n && wq && wp ? n : 1, rwork.data(), cwork.data(), ifail);
                     return Out() << a << b << q << sv << ph << rwork << cwork << ifail;
                 }});
}

// Symmetric, Hermitian and symmetric-definite eigenproblems; bisection.
void symmetric_eigen(std::vector<Case>& c, int n) {
    c.push_back({label("F02AAF", n, n), [=] {
                     auto a = symmetric(n, 40);
                     std::vector<double> eval(n), work(n);
                     int ifail = 1;
                     F02AAF(a.data(), n, n, eval.data(), work.data(), ifail);
                     return Out() << a << eval << work << ifail;
                 }});
    c.push_back({label("F02ABF", n, n), [=] {
                     // a is const, so F02ABF only reads it and it is left out of the outputs.
                     const auto a = symmetric(n, 41);
                     std::vector<double> eval(n), v(sz(n, n)), work(n);
                     int ifail = 1;
                     F02ABF(a.data(), n, n, eval.data(), v.data(), n, work.data(), ifail);
                     return Out() << eval << v << work << ifail;
                 }});
    c.push_back({label("F02AWF", n, n), [=] {
                     std::vector<double> ar, ai, eval(n), work(n), wkr(n), wki(n);
                     // ar and ai are filled here rather than declared with a size.
                     hermitian(n, 42, ar, ai);
                     int ifail = 1;
                     F02AWF(ar.data(), n, ai.data(), n, n, eval.data(), work.data(), wkr.data(), wki.data(),
                            ifail);
                     return Out() << ar << ai << eval << work << wkr << wki << ifail;
                 }});
    c.push_back({label("F02AXF", n, n), [=] {
                     std::vector<double> ar, ai, eval(n), vr(sz(n, n)), vi(sz(n, n)), work(n), wkr(n), wki(n);
                     hermitian(n, 43, ar, ai);
                     int ifail = 1;
                     F02AXF(ar.data(), n, ai.data(), n, n, eval.data(), vr.data(), n, vi.data(), n,
                            work.data(), wkr.data(), wki.data(), ifail);
                     return Out() << eval << vr << vi << work << wkr << wki << ifail;
                 }});
    c.push_back({label("F02ADF", n, n), [=] {
                     auto a = symmetric(n, 44);
                     // B is definite (see spd), as the symmetric-definite pencil needs.
                     auto b = spd(n, 45);
                     std::vector<double> eval(n), dl(n);
                     int ifail = 1;
                     F02ADF(a.data(), n, b.data(), n, n, eval.data(), dl.data(), ifail);
                     return Out() << a << b << eval << dl << ifail;
                 }});
    c.push_back({label("F02AEF", n, n), [=] {
                     auto a = symmetric(n, 46);
                     auto b = spd(n, 47);
                     std::vector<double> eval(n), v(sz(n, n)), dl(n), work(n);
                     int ifail = 1;
                     F02AEF(a.data(), n, b.data(), n, n, eval.data(), v.data(), n, dl.data(), work.data(),
                            ifail);
                     return Out() << a << b << eval << v << dl << work << ifail;
                 }});
    // All eigenvalues, and those of a part of the spectrum.
    for (const double lb : {-1e3, 0.0})
        c.push_back({label(lb < 0 ? "F02BBF all" : "F02BBF upper half", n, n), [=] {
                         auto a = symmetric(n, 48);
                         // The extra work array holds 7n elements, as in the scaling test.
                         std::vector<double> eval(n), v(sz(n, n)), d(n), e(n), e2(n), xw(7 * sz(n, 1)), ec(n);
                         std::vector<int> lw(n), its(n);
                         int nev = 0, ifail = 1;
                         F02BBF(a.data(), n, n, lb, 1e3, n, nev, eval.data(), v.data(), n, d.data(), e.data(),
                                e2.data(), xw.data(), ec.data(), lw.data(), its.data(), ifail);
                         // nev, the number of eigenvalues found, joins as a double.
                         return Out() << a << eval << v << d << e << e2 << ec << its << nev << ifail;
                     }});
}

// Nonsymmetric real and complex eigenproblems, and the QZ algorithm.
void nonsymmetric_eigen(std::vector<Case>& c, int n) {
    c.push_back({label("F02AFF", n, n), [=] {
                     auto a = uniform(n, n, 50);
                     std::vector<double> wr(n), wi(n);
                     std::vector<int> its(n);
                     int ifail = 1;
                     F02AFF(a.data(), n, n, wr.data(), wi.data(), its.data(), ifail);
                     return Out() << a << wr << wi << its << ifail;
                 }});
    c.push_back({label("F02AGF", n, n), [=] {
                     auto a = uniform(n, n, 51);
                     std::vector<double> wr(n), wi(n), vr(sz(n, n)), vi(sz(n, n));
                     std::vector<int> its(n);
                     int ifail = 1;
                     F02AGF(a.data(), n, n, wr.data(), wi.data(), vr.data(), n, vi.data(), n, its.data(),
                            ifail);
                     return Out() << a << wr << wi << vr << vi << its << ifail;
                 }});
    c.push_back({label("F02AJF", n, n), [=] {
                     auto ar = uniform(n, n, 52), ai = uniform(n, n, 53);
                     std::vector<double> wr(n), wi(n);
                     std::vector<int> irow(n);
                     int ifail = 1;
                     F02AJF(ar.data(), n, ai.data(), n, n, wr.data(), wi.data(), irow.data(), ifail);
                     return Out() << ar << ai << wr << wi << irow << ifail;
                 }});
    c.push_back({label("F02AKF", n, n), [=] {
                     auto ar = uniform(n, n, 54), ai = uniform(n, n, 55);
                     std::vector<double> wr(n), wi(n), vr(sz(n, n)), vi(sz(n, n));
                     std::vector<int> irow(n);
                     int ifail = 1;
                     F02AKF(ar.data(), n, ai.data(), n, n, wr.data(), wi.data(), vr.data(), n, vi.data(), n,
                            irow.data(), ifail);
                     return Out() << ar << ai << wr << wi << vr << vi << irow << ifail;
                 }});
    // With and without vectors. Without them, V shrinks to one element with a leading dimension of
    // 1.
    for (const bool matv : {false, true})
        c.push_back({label(matv ? "F02BJF with vectors" : "F02BJF", n, n), [=] {
                         auto a = uniform(n, n, 56), b = uniform(n, n, 57);
                         std::vector<double> ar(n), ai(n), beta(n), v(matv ? sz(n, n) : 1);
                         std::vector<int> its(n);
                         int ifail = 1;
                         // EPS1 = 0.0 is passed in both cases.
                         F02BJF(n, a.data(), n, b.data(), n, 0.0, ar.data(), ai.data(), beta.data(), matv,
                                v.data(), matv ? n : 1, its.data(), ifail);
                         return Out() << a << b << ar << ai << beta << v << its << ifail;
                     }});
}

// ---------------------------------------------------------------- F02FJF

// The operator of F02FJF: a symmetric matrix held here, applied by IMAGE.
// Both user functions record a call from any thread but the one that
// called F02FJF.
struct Operator {
    // Order of the operator. The user functions get n as an argument instead.
    int n = 0;
    // Dense symmetric matrix, column-major, both triangles stored.
    std::vector<double> a;
    // Id of the thread that set up and called F02FJF.
    std::thread::id caller;
    // Set by note_thread and checked after the call.
    bool foreign_call = false;
};
// Set only on the calling thread. On every other thread it keeps its initial nullptr, so it
// differs from g_op there.
thread_local Operator* t_op = nullptr;
// The user functions receive no pointer to the operator, so they reach it through this global.
Operator* g_op = nullptr;  // the same operator, seen from any thread

void note_thread() {
    // Either test catches a foreign thread: a thread where t_op was never set sees nullptr, and a
    // thread id differing from caller is flagged directly.
    if (t_op != g_op || std::this_thread::get_id() != g_op->caller) g_op->foreign_call = true;
}

// A plain left-to-right sum, so the result depends only on z and w and never on timing.
double op_dot(int&, int n, const double* z, const double* w, double*, int, int*, int) {
    note_thread();
    double s = 0.0;
    for (int i = 0; i < n; ++i) s = s + z[i] * w[i];
    return s;
}

// Computes w = A z row by row, each row's sum in a fixed order.
void op_image(int&, int n, const double* z, double* w, double*, int, int*, int) {
    note_thread();
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) s = s + g_op->a[i + sz(j, n)] * z[j];
        w[i] = s;
    }
}

// Records the thread and nothing else. The monitoring values are ignored.
void op_monit(int, int, int, int, int, const double*, const double*) { note_thread(); }

void simultaneous_iteration(std::vector<Case>& c, int n) {
    c.push_back({label("F02FJF", n, n), [=] {
                     Operator op;
                     op.n = n;
                     op.a = symmetric(n, 60);
                     // Adds 0.1 j to diagonal element j.
                     for (int j = 0; j < n; ++j) op.a[j + sz(j, n)] += 0.1 * j;
                     // The caller is recorded before the pointers are published, so every later
                     // check sees it.
                     op.caller = std::this_thread::get_id();
                     t_op = g_op = &op;
                     // k vectors are iterated and m eigenvalues wanted. With n = 5, k = 5 and m =
                     // 2; from n = 8 on, k = 8 and m = 5.
                     const int k = std::min(n, 8), want = std::max(1, k - 3);
                     // m and noits are passed in and returned, so both are compared.
                     int m = want, noits = 500, ifail = 1;
                     // The iteration draws replacement vectors from the
                     // library's generator: every run starts its sequence
                     // afresh (the first call sets the generator up).
                     G05CAF(0.0);
                     G05CAY(true);
                     // x holds the k starting vectors, n by k. The work length is 3k + max(k*k,
                     // 2n); for n = 5, that is 15 + max(25, 10) = 40.
                     std::vector<double> x = uniform(n, k, 61), eval(k),
                                         work(3 * sz(k, 1) + std::max(sz(k, k), 2 * sz(n, 1)));
                     double rwork[1] = {};
                     int iwork[1] = {};
                     // The tolerance is 1e-9.
                     F02FJF(n, m, k, noits, 1e-9, op_dot, op_image, op_monit, k, x.data(), n, eval.data(),
                            work.data(), int(work.size()), rwork, 1, iwork, 1, ifail);
                     // Cleared before returning, since op is local and would otherwise be left
                     // dangling behind both pointers.
                     t_op = g_op = nullptr;
                     // Non-fatal, so the outputs are still compared.
                     EXPECT_FALSE(op.foreign_call) << "a user function ran off the calling thread";
                     return Out() << x << eval << m << noits << ifail;
                 }});
}

// ---------------------------------------------------------------- sparse

void sparse(std::vector<Case>& c, int n) {
    c.push_back({label("F04FAF", n, n), [=] {
                     auto d = uniform(n, 1, 70), e = uniform(n, 1, 71), b = uniform(n, 1, 72);
                     // Shifting d into [2, 4) against couplings in [-1, 1) makes the tridiagonal
                     // matrix diagonally dominant.
                     for (double& x : d) x += 3.0;
                     int ifail = 1;
                     F04FAF(0, n, d.data(), e.data(), b.data(), ifail);
                     return Out() << d << e << b << ifail;
                 }});
    // An envelope of rows of up to 7 elements, diagonally dominant.
    c.push_back({label("F01MCF/F04MCF", n, n), [=] {
                     std::vector<int> nrow(n);
                     long lal = 0;
                     // Row i holds 1 + (5i mod min(i, 7)) elements, so between 1 and 7 and never
                     // more than i. Rows 1 to 7 give 1 each; row 8 gives 1 + 40 mod 7 = 6, and row
                     // 9 gives 4.
                     for (int i = 1; i <= n; ++i) lal += nrow[i - 1] = 1 + (i * 5) % std::min(i, 7);
                     auto a = uniform(int(lal), 1, 73);
                     // p walks to the end of each row, whose last element is its diagonal.
                     for (long p = 0, i = 0; i < n; ++i) {
                         p += nrow[i];
                         // At most six off-diagonal elements in [-1, 1) sum below 6, which keeps
                         // the diagonal 8.0 dominant.
                         a[p - 1] = 8.0;
                     }
                     std::vector<double> al(lal), d(n);
                     int ifail = 1;
                     F01MCF(n, a.data(), int(lal), nrow.data(), al.data(), d.data(), ifail);
                     Out o;
                     o << al << d << nrow << ifail;
                     auto b = uniform(n, 2, 74);
                     // Six values of the selector, each solving the same two right-hand sides into
                     // a fresh x.
                     for (int sel = 1; sel <= 6; ++sel) {
                         std::vector<double> x(sz(n, 2));
                         int f2 = 1;
                         F04MCF(n, al.data(), int(lal), d.data(), nrow.data(), 2, b.data(), n, sel, x.data(),
                                n, f2);
                         o << x << f2;
                     }
                     return o;
                 }});
    // One diagonal block: L unit lower and U upper triangular, packed by
    // rows (-L left of the diagonal, then U), no permutations.
    c.push_back({label("F04AXF", n, n), [=] {
                     std::vector<double> a;
                     std::vector<int> icn, ikeep(5 * sz(n, 1), 0);
                     Rng g(75);
                     for (int i = 1; i <= n; ++i) {
                         const std::size_t before = a.size();
                         // Up to three elements left of the diagonal, halved, in columns max(1, i
                         // - 3) to i - 1.
                         for (int j = std::max(1, i - 3); j < i; ++j) {
                             a.push_back(0.5 * g.next());
                             icn.push_back(j);
                         }
                         ikeep[3 * sz(n, 1) + i - 1] = int(a.size() - before);  // LENRL
                         // The diagonal element in [1, 3), then up to two elements to its right.
                         for (int j = i; j <= std::min(n, i + 2); ++j) {
                             a.push_back(j == i ? 2.0 + g.next() : g.next());
                             icn.push_back(j);
                         }
                         ikeep[i - 1] = int(a.size() - before);  // LENR
                         ikeep[sz(n, 1) + i - 1] = i;            // IP
                         ikeep[2 * sz(n, 1) + i - 1] = i;        // IQ
                     }
                     ikeep[4 * sz(n, 1)] = -1;  // LENOFF: no off-diagonal blocks
                     // The span from position 1 to the last stored element.
                     int idisp[2] = {1, int(a.size())};
                     Out o;
                     // Each mtype gets a fresh copy of the same right-hand side (seed 76), because
                     // rhs is overwritten.
                     for (int mtype : {1, 2}) {
                         auto rhs = uniform(n, 1, 76);
                         std::vector<double> w(n);
                         double resid = 0.0;
                         F04AXF(n, a.data(), int(a.size()), icn.data(), ikeep.data(), rhs.data(), w.data(),
                                mtype, idisp, resid);
                         o << rhs << resid;
                     }
                     return o;
                 }});
}

// Every routine at order n (and its rectangular shapes with m rows).
std::vector<Case> every_routine(int n, int m) {
    std::vector<Case> c;
    // The rectangular m by n case first, then the square one.
    linear_systems(c, n, m);
    linear_systems(c, n, n);
    qr(c, m, n);
    qr(c, n, n);
    for (const bool vectors : {false, true}) {
        // Both orientations of the SVD, since svd picks different arrays for tall and for wide
        // matrices.
        svd(c, m, n, vectors);
        svd(c, n, m, vectors);
    }
    symmetric_eigen(c, n);
    nonsymmetric_eigen(c, n);
    simultaneous_iteration(c, n);
    sparse(c, n);
    return c;
}

// ---------------------------------------------------------------- the runs

// Restores the thread count and the split rule when a test ends.
struct ThreadSetting {
    // The value of ORVEN_NUM_THREADS at construction, if it was set.
    std::string saved;
    bool had = false;
    ThreadSetting() {
        if (const char* s = std::getenv("ORVEN_NUM_THREADS")) {
            had = true;
            saved = s;
        }
    }
    ~ThreadSetting() {
        // Turned off first, so no later test inherits the forced fine split.
        detail::force_fine_parts(false);
        // Puts the variable back when it existed; otherwise calls set_thread_count(0).
        if (had)
            setenv("ORVEN_NUM_THREADS", saved.c_str(), 1);
        else
            set_thread_count(0);
    }
};

// Runs each case on one thread, then on 2, 3 and 8, and requires the same
// bytes.
void expect_thread_counts_agree(const std::vector<Case>& cases) {
    // Each case is run first on one thread, which gives the reference bytes.
    for (const Case& c : cases) {
        set_thread_count(1);
        const Out want = c.run();
        for (const int threads : {2, 3, 8}) {
            set_thread_count(threads);
            const Out got = c.run();
            // Fatal, because the byte comparison below needs equal lengths.
            ASSERT_EQ(got.v.size(), want.v.size()) << c.name;
            std::size_t first = got.v.size();
            // Bytes are compared rather than values, so NaN payloads and the sign of zero must
            // also agree. The element-by-element search runs only after the whole comparison
            // fails.
            if (std::memcmp(got.v.data(), want.v.data(), got.v.size() * sizeof(double)) != 0)
                for (first = 0; first < got.v.size(); ++first)
                    if (std::memcmp(&got.v[first], &want.v[first], sizeof(double)) != 0) break;
            // first equals the length exactly when nothing differs. The streamed message, which
            // indexes at first, is evaluated only when the check fails, that is, when first is in
            // range.
            EXPECT_EQ(first, got.v.size())
                << c.name << " at " << threads << " threads: output double " << first << " is "
                << got.v[first] << ", one thread gave " << want.v[first];
        }
    }
}

TEST(ThreadsRoutines, EverySplitGivesTheBitsOfOneThread) {
    ThreadSetting keep;
    // With fine parts forced, even the orders 5 and 40 are split across threads.
    detail::force_fine_parts(true);
    // Orders below and above the widths of the groups of columns, on every
    // path; rectangular shapes with an odd number of rows more (and, for the
    // SVD, fewer).
    orven_test::on_every_isa([&] {
        // 5 and 40 fall below and above the column-group widths. The row counts 7 and 53 are odd
        // and larger than n.
        for (const auto& [n, m] : {std::pair{5, 7}, std::pair{40, 53}}) {
            SCOPED_TRACE(n);
            expect_thread_counts_agree(every_routine(n, m));
        }
    });
    // Above the panel widths of the factorizations, on the default path.
    expect_thread_counts_agree(every_routine(70, 97));
}

// The heavier routines where their own thresholds start the threads.
TEST(ThreadsRoutines, LargerProblemsAtTheRoutinesOwnThresholds) {
    // The fine split is not forced here, so each routine chooses its own thresholds.
    ThreadSetting keep;
    std::vector<Case> c, all;
    // Order 200 and 231 rows, large enough for the routines' own thresholds to start the threads.
    const int n = 200, m = 231;
    linear_systems(all, n, m);
    qr(all, m, n);
    symmetric_eigen(all, n);
    nonsymmetric_eigen(all, n);
    // Keeps a case when its name begins with one of these prefixes. "F02BJF with" keeps only the
    // variant with vectors, and break adds each case at most once.
    for (Case& k : all)
        for (const char* name :
             {"F07ADF", "F04ARF", "F01QCF", "F01RCF", "F02ABF", "F02AEF", "F02AXF", "F02BJF with"})
            if (k.name.rfind(name, 0) == 0) {
                c.push_back(k);
                break;
            }
    expect_thread_counts_agree(c);
}

}  // namespace
