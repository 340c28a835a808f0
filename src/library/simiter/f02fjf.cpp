// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "orven/detail/chebyshev.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"
#include "orven/simiter.hpp"
#include "orven/symeig.hpp"
#include "orven/detail/scaling.hpp"
#include "orven/detail/services.hpp"

namespace orven {
namespace {

// A negative flag from DOT or IMAGE: the routine stops with it at once.
// So it does, with code 5, when either returns a value that is not finite
// (an inner product that overflowed, an operator beyond the range of the
// numbers): what follows would be meaningless.
struct UserStop {
    int code;
};
constexpr int kNotFinite = 5;

// The operator is worked on as 2^e A when its size, measured by the first
// power step, lies outside this range: below it the squared inner products
// of the orthonormalization fall under the dependence threshold, above it
// they overflow.  Inside it nothing is scaled.
constexpr scaling::Range kOperator{-450, 450};

// The exponent e that brings the ratio NA/NX of the largest elements of
// A*x and x into [1/2, 1), or 0 when the ratio lies in kOperator (or one of
// them is 0 or not finite).
int operator_exponent(double na, double nx) {
    if (!(na > 0.0) || !(nx > 0.0) || !std::isfinite(na) || !std::isfinite(nx)) return 0;
    int ea = 0, ex = 0, er = 0;
    const double fa = std::frexp(na, &ea), fx = std::frexp(nx, &ex);
    (void)std::frexp(fa / fx, &er);
    const int en = ea - ex + er;  // 2^(en-1) <= na/nx < 2^en
    if (en - 1 >= kOperator.lo && en <= kOperator.hi) return 0;
    return -en;
}

// A column is taken as numerically dependent when reorthogonalization has
// not settled it after this many passes (only an inner product that is not
// one can need more than two).
constexpr int kMaxPasses = 32;

// 2*trunc(v) for a count that may come out huge, infinite or NaN: held to
// [2, 2**30].
int even_count(double v) {
    if (!(v < 536870912.0)) v = 536870912.0;
    if (v < 1.0) v = 1.0;
    return 2 * static_cast<int>(v);
}

// The whole state of one call.
class SimIter {
public:
    SimIter(int n, int k, F02FJF_DOT dot, F02FJF_IMAGE image, double* x, int nrx, double* work, double* rwork,
            int lrwork, int* iwork, int liwork)
        : N(n),
          K(k),
          L(std::max<long>(long(k) * k, 2L * n)),
          dot_(dot),
          image_(image),
          X(x, nrx),
          RW(rwork),
          LRW(lrwork),
          IW(iwork),
          LIW(liwork),
          R(work, k),
          H(work + L),
          F(work + L + k),
          PREV(work + L + 2 * k),
          S1(work),
          S2(work + n) {}

    const int N, K;
    const long L;

    // The exponent of the operator's scaling (kOperator), once the first
    // power step has measured it.
    int e = 0;

    double inner(const double* z, const double* w) {
        int flag = 0;
        const double v = dot_(flag, N, z, w, RW, LRW, IW, LIW);
        if (flag < 0) throw UserStop{flag};
        if (!std::isfinite(v)) throw UserStop{kNotFinite};
        return v;
    }
    // W := 2^e A Z.
    void apply(const double* z, double* w) {
        int flag = 0;
        image_(flag, N, z, w, RW, LRW, IW, LIW);
        if (flag < 0) throw UserStop{flag};
        for (int i = 0; i < N; ++i)
            if (!std::isfinite(w[i])) throw UserStop{kNotFinite};
        scaling::scale(e, N, w);
    }
    void randomize(long j) {
        for (long i = 1; i <= N; ++i) X(i, j) = 2.0 * G05CAF(0.0) - 1.0;
    }

    // Modified Gram-Schmidt of columns a..b of X against all earlier ones
    // in the inner product DOT; R(i, j) from the first pass.
    void orthonormalize(long a, long b, double small) {
        for (long j = a; j <= b; ++j) {
            double* xj = X.col(j);
            for (int pass = 1;; ++pass) {
                double s = 0.0;
                for (long i = 1; i < j; ++i) {
                    const double r = inner(X.col(i), xj);
                    if (pass == 1) R(i, j) = r;
                    s = s + r * r;
                    F06ECF(N, -r, X.col(i), 1, xj, 1);
                }
                const double r = inner(xj, xj);
                s = s + r;
                if (r > 0.001 * s && s > small) {
                    R(j, j) = std::sqrt(r);
                    F06EDF(N, 1.0 / R(j, j), xj, 1);
                    break;
                }
                if (!(r > small) || pass == kMaxPasses) {
                    R(j, j) = 0.0;
                    break;
                }
            }
        }
    }

private:
    F02FJF_DOT dot_;
    F02FJF_IMAGE image_;

public:
    Mat X;
    double* RW;
    int LRW;
    int* IW;
    int LIW;
    Mat R;
    Vec H, F, PREV;
    double *S1, *S2;  // two scratch vectors of length N in WORK(1..2N)
};

}  // namespace

// F02FJF: simultaneous iteration for the M eigenvalues of largest absolute
// value of a symmetric operator; see the header for the arguments.
void F02FJF(int N, int& M, int K, int& NOITS, double TOL, F02FJF_DOT DOT, F02FJF_IMAGE IMAGE,
            F02FJF_MONIT MONIT, int NOVECS, double* X, int NRX, double* EVAL, double* WORK, int LWORK,
            double* RWORK, int LRWORK, int* IWORK, int LIWORK, int& IFAIL) {
    const std::int64_t need = 3 * std::int64_t{K} + std::max(std::int64_t{K} * K, 2 * std::int64_t{N});
    if (M < 1 || M >= K || K > N || NRX < N || LWORK < need || LRWORK < 1 || LIWORK < 1) {
        IFAIL = P01ABF(IFAIL, 1, "F02FJF", 0, nullptr);
        return;
    }
    if (NOITS < 0) NOITS = 100;
    X02ZAZ();
    const double eps = MCONST[2], rmin = MCONST[4];
    const double small = rmin / eps;
    const double tolv = (TOL < eps || TOL > 1.0) ? eps : TOL;

    SimIter s(N, K, DOT, IMAGE, X, NRX, WORK, RWORK, LRWORK, IWORK, LIWORK);
    Mat& x = s.X;
    Vec eval(EVAL), h = s.H, f = s.F, prev = s.PREV;
    double ebound = 0.0;
    int iter = 0, nacc = 0, first = 1, nstab = 0, nphase = 0, nleft = 0, ndeg = 1, nstep = 0, code = 0;
    int last = 0, p = 1;
    double c = 0.0, c1 = 0.0;
    int reported_nstab = 0, reported_nacc = 0;

    // The estimates of a scaled operator are reported multiplied back, from
    // a copy in the second scratch vector (free whenever a report is made).
    auto report = [&](int state) {
        const double* d = eval.at(1);
        if (s.e != 0) {
            for (long j = 1; j <= K; ++j) s.S2[j - 1] = scaling::times_pow2(eval(j), -s.e);
            d = s.S2;
        }
        MONIT(state, iter, nstab, nacc, K, f.at(1), d);
    };
    auto finish = [&](int error) {
        NOITS = iter;
        scaling::scale(-s.e, K, EVAL);
        IFAIL = P01ABF(IFAIL, error, "F02FJF", 0, nullptr);
    };
    bool measured = false;

    try {
        for (long j = 1; j <= K; ++j) {
            f(j) = 4.0;
            prev(j) = 0.0;
        }
        const long from = (NOVECS >= 0 && NOVECS <= K) ? NOVECS + 1 : 1;
        for (long j = from; j <= K; ++j) s.randomize(j);
        s.orthonormalize(1, K, small);

        enum class Phase { A, B, C, D, E, Final } phase = Phase::A;
        while (phase != Phase::Final) {
            switch (phase) {
                case Phase::A: {
                    // A power step on the columns not yet accepted.  The
                    // first one measures the operator: the largest element
                    // of the images against that of the vectors.
                    const double nx = measured ? 0.0
                                               : scaling::norm(scaling::Part::All, N, K - first + 1,
                                                               x.col(first), NRX);
                    for (long j = first; j <= K; ++j) {
                        s.apply(x.col(j), s.S1);
                        F06EFF(N, s.S1, 1, x.col(j), 1);
                    }
                    if (!measured) {
                        measured = true;
                        s.e = operator_exponent(
                            scaling::norm(scaling::Part::All, N, K - first + 1, x.col(first), NRX), nx);
                        scaling::scale(s.e, scaling::Part::All, N, K - first + 1, x.col(first), NRX);
                    }
                    s.orthonormalize(first, K, small);
                    phase = Phase::B;
                    break;
                }

                case Phase::B: {
                    // Rayleigh-Ritz through the SVD of the trailing block of R.
                    if (iter == 0) {
                        bool replaced = false;
                        for (long j = 1; j <= K; ++j)
                            if (s.R(j, j) == 0.0) {
                                s.randomize(j);
                                replaced = true;
                            }
                        if (replaced) {
                            iter = 1;
                            s.orthonormalize(1, K, small);
                            phase = Phase::A;
                            break;
                        }
                    }
                    const int nb = K - nacc;
                    double dummy[1] = {0.0};
                    int fail = 0;
                    // The bidiagonal's diagonal goes to EVAL and its
                    // superdiagonal to H, both free until phase C.
                    F01LZF(nb, s.R.at(first, first), K, s.R.at(first, first), K, false, dummy, false, true,
                           x.col(first), NRX, N, false, dummy, 1, 1, eval.at(first), h.at(first), dummy,
                           dummy, fail);
                    fail = 1;
                    F02SZF(nb, eval.at(first), h.at(first), eval.at(first), false, dummy, true, x.col(first),
                           NRX, N, false, dummy, 1, 1, h.at(first), dummy, dummy, fail);
                    if (fail != 0) {
                        finish(5);
                        return;
                    }
                    iter = iter + 1;
                    ebound = std::max(ebound, eval(K));
                    if (nphase <= 3) {
                        s.randomize(K);
                        s.orthonormalize(K, K, small);
                    }
                    phase = Phase::C;
                    break;
                }

                case Phase::C: {
                    for (long j = first; j <= K - 1; ++j) {
                        const double q = (eval(j) - ebound) * (eval(j) + ebound);
                        if (q <= 0.0)
                            h(j) = 0.0;
                        else if (ebound == 0.0)
                            h(j) = std::log(eval(j)) + 1000.0;
                        else
                            h(j) = std::log((std::sqrt(q) + eval(j)) / ebound);
                    }
                    // Fewer values wanted when one does not stand out.
                    for (long j = nacc + 1; j <= M; ++j)
                        if (eval(j) <= ebound || (nphase >= 2 && eval(j) <= 0.999 * prev(j))) {
                            M = static_cast<int>(j - 1);
                            code = 2;
                            break;
                        }
                    if (M == 0) {
                        phase = Phase::Final;
                        break;
                    }
                    const double t = 1.0 + 0.1 * tolv;
                    while (nstab + 1 <= K - 1 && eval(nstab + 1) != 0.0 &&
                           eval(nstab + 1) <= t * prev(nstab + 1))
                        ++nstab;
                    if (nstab > M)
                        for (long j = M + 1; j <= nstab; ++j)
                            if (eval(j) <= ebound) {
                                nstab = static_cast<int>(j - 1);
                                break;
                            }

                    // Acceptance: groups of close rates, with the residual
                    // of each column against its close neighbours.
                    double g = 0.0;
                    last = nacc;
                    long group = first;
                    for (long j = first; j <= K - 1; ++j) {
                        if (j == last + 1) {
                            group = j;
                            last = static_cast<int>(j);
                            while (last + 1 <= K - 1 &&
                                   h(last) * h(last) < h(last + 1) * h(last + 1) +
                                                           (0.5 / iter) * h(last + 1) +
                                                           1.0 / (static_cast<double>(ndeg) * iter))
                                ++last;
                            if (last > nstab) {
                                last = static_cast<int>(j - 1);
                                break;
                            }
                        }
                        s.apply(x.col(j), s.S1);
                        double pp = 0.0;
                        for (long i = 1; i <= last; ++i) {
                            if (!(std::fabs(eval(i) - eval(j)) < 0.01 * eval(j))) continue;
                            const double sv = s.inner(s.S1, x.col(i));
                            F06ECF(N, -sv, x.col(i), 1, s.S1, 1);
                            pp = pp + sv * sv;
                        }
                        const double qq = pp != 0.0 ? s.inner(s.S1, s.S1) : 1.0;
                        g = std::max(g, std::sqrt(qq / (qq + pp)));
                        if (j == last) {
                            if (last >= M && f(M) * eval(M) < (eval(M) - ebound) * tolv) nacc = M;
                            if (f(last) > g)
                                for (long i = group; i <= last; ++i) f(i) = g;
                            if (last <= M && f(last) * eval(last) < (eval(last) - ebound) * tolv) nacc = last;
                        }
                    }
                    first = nacc + 1;

                    // The degree of the next Chebyshev sweep.
                    if (ebound <= 0.04 * eval(1)) {
                        ndeg = 1;
                        p = 1;
                    } else {
                        c = 2.0 / ebound;
                        c1 = 0.51 * c;
                        const double h1 = h(1) < 4.0 ? h(1) : 4.0;
                        p = even_count(std::trunc(4.0 / h1));
                        ndeg = std::min(ndeg, p);
                    }
                    // Give up value M when it cannot converge in time.
                    if (f(M) != 0.0 && 9 * std::int64_t{NOITS} > 10 * std::int64_t{iter}) {
                        const double xx = p * h(M);
                        const double sx = xx < 0.05 ? 0.5 * h(M) * xx
                                                    : h(M) + std::log(0.5 * std::exp(-2.0 * xx) + 0.5) / p;
                        const double gg = std::log(f(M) * eval(M) / ((eval(M) - ebound) * tolv));
                        if (iter * gg > static_cast<double>(NOITS) * (NOITS - iter) * sx) {
                            code = 3;
                            M = M - 1;
                        }
                    }
                    for (long j = first; j <= K - 1; ++j) prev(j) = eval(j);
                    if (iter >= NOITS) code = 4;
                    if (nacc < M && iter < NOITS) {
                        int state = nstab != reported_nstab ? 1 : 0;
                        if (nacc != reported_nacc) state = nstab != reported_nstab ? 3 : 2;
                        reported_nstab = nstab;
                        reported_nacc = nacc;
                        report(state);
                        phase = Phase::D;
                    } else {
                        phase = Phase::Final;
                    }
                    break;
                }

                case Phase::D: {
                    if (iter + ndeg > NOITS) {
                        nleft = -1;
                        if (ndeg > 1) ndeg = 2 * ((NOITS - iter + 1) / 2);
                    }
                    nstep = ndeg;
                    if (last >= M) {
                        const double ff = f(M) * eval(M) / ((eval(M) - ebound) * tolv);
                        if (!(ff * ff - 1.0 > 0.0)) {
                            phase = Phase::A;
                            break;
                        }
                        const int want = even_count(
                            0.5 * std::log(ff + std::sqrt(ff * ff - 1.0)) / (h(M) - h(nstab + 1)) + 1.01);
                        if (ndeg < want) {
                            nstep = ndeg;
                        } else {
                            nstep = want;
                            nleft = -1;
                        }
                    }
                    for (long j = first; j <= K; ++j) {
                        double* u = x.col(j);
                        if (ndeg == 1) {
                            s.apply(u, s.S1);
                            F06EFF(N, s.S1, 1, u, 1);
                        } else if (ndeg >= 2) {
                            simiter::chebyshev_sweep(N, u, s.S1, s.S2, c, c1, nstep,
                                                     [&](const double* z, double* w) { s.apply(z, w); });
                        }
                    }
                    s.orthonormalize(first, K, small);
                    phase = Phase::E;
                    break;
                }

                case Phase::E:
                    if (nacc < nstab) {
                        for (long j = first; j <= nstab; ++j) {
                            if (ndeg == 1) {
                                f(j) = f(j) * eval(nstab + 1) / eval(j);
                            } else {
                                const double a = std::exp(-nstep * h(nstab + 1));
                                const double b = std::exp(-nstep * (h(j) - h(nstab + 1)));
                                f(j) = f(j) * b * (1.0 + a * a) / (1.0 + (a * b) * (a * b));
                            }
                        }
                    }
                    iter = iter + nstep;
                    nleft = nleft - nstep;
                    if (nleft >= 0) {
                        phase = Phase::D;
                    } else {
                        nphase = nphase + 1;
                        nleft = 2 * nphase;
                        ndeg = 2 * ndeg;
                        phase = Phase::A;
                    }
                    break;

                case Phase::Final:
                    break;
            }
        }

        // The final Rayleigh-Ritz step on the projected (K-1) x (K-1) matrix.
        M = nacc;
        report(4);
        const int km = K - 1;
        s.orthonormalize(1, km, small);
        Mat b(WORK, km > 0 ? km : 1);
        for (long j = 1; j <= km; ++j) {
            s.apply(x.col(j), x.col(K));
            for (long i = j; i <= km; ++i) b(i, j) = s.inner(x.col(i), x.col(K));
        }
        if (km >= 1) {
            F01AJF(km, small, WORK, km, EVAL, h.at(1), WORK, km);
            int fail = 1;
            F02AMF(km, eps, EVAL, h.at(1), WORK, km, fail);
            if (fail != 0) {
                finish(5);
                return;
            }
            for (long i = 1; i <= km; ++i) {
                long pmax = i;
                for (long q = i + 1; q <= km; ++q)
                    if (std::fabs(eval(q)) > std::fabs(eval(pmax))) pmax = q;
                if (pmax > i) {
                    std::swap(eval(i), eval(pmax));
                    F06EGF(km, b.col(i), 1, b.col(pmax), 1);
                }
            }
            for (long i = 1; i <= N; ++i) {
                F06EFF(km, x.at(i, 1), NRX, h.at(1), 1);
                for (long j = 1; j <= km; ++j) x(i, j) = F06EAF(km, h.at(1), 1, b.col(j), 1);
            }
        }
        eval(K) = ebound;
        finish(code);
    } catch (const UserStop& stop) {
        finish(stop.code);
    }
}

}  // namespace orven
