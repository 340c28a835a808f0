// SPDX-License-Identifier: BSD-3-Clause
// Pieces shared by the dense solvers: the argument records and the
// iterative-refinement loop of F04AHF and F04AFF.
#pragma once

#include <cmath>
#include <string>

#include "orven/matrix.hpp"
#include "orven/services.hpp"

namespace orven::solvers {

inline constexpr std::size_t kRecordLength = 80;

inline std::string record(const std::string& text) { return fixed(text, kRecordLength); }

// "(1X,'** On entry, <name>.lt.0: <name> =',I16)"
inline std::string negative(const char* name, int v) {
    const std::string nm(name);
    return record(" ** On entry, " + nm + ".lt.0: " + nm + " =" + fmt_int(v, 16));
}
inline std::string n_negative(int N) { return negative("N", N); }

// "(1X,'** On entry, <name>.lt.max(1,N): <name> =',I16,', N =',I16)"
inline std::string ld_too_small(const char* name, int LD, int N) {
    const std::string nm(name);
    return record(" ** On entry, " + nm + ".lt.max(1,N): " + nm + " =" + fmt_int(LD, 16) +
                  ", N =" + fmt_int(N, 16));
}

// The refinement loop: X := 0 and R := B; then, repeatedly, R := A^-1*R
// (solve), X := X + R, and for each column the largest elements of X and of
// the correction; then, unless the loop ends, residual(i) puts b - A*x of
// each column i into R.  (The residuals of a step do not enter its tests, so
// they are formed only when another step follows; R holds the last
// corrections on return.)  The solutions are accepted when every correction
// is at most 2*EPS times its column's largest solution element; a step
// whose largest relative correction is not at most half the previous step's
// ends the loop with code 1 under SRNAME.  A solution or correction that is
// not finite gives that column the relative correction NaN, which no later
// step can halve.
template <class Solve, class Residual>
void refine(int N, int NRHS, const double* B, int IB, double EPS, double* X, int IX, double* R, int IR,
            int& ITER, int& IFAIL, const char* SRNAME, Solve solve, Residual residual) {
    const int isave = IFAIL;
    CMat b(B, IB);
    Mat x(X, IX), r(R, IR);
    for (int i = 1; i <= NRHS; ++i)
        for (int j = 1; j <= N; ++j) {
            r(j, i) = b(j, i);
            x(j, i) = 0.0;
        }
    double previous = 0.0;
    ITER = 0;
    for (;;) {
        solve();
        ++ITER;
        double ratio = 0.0;
        bool not_converged = false;
        for (int i = 1; i <= NRHS; ++i) {
            double xmax = 0.0, dmax = 0.0;
            bool finite = true;
            for (int j = 1; j <= N; ++j) {
                const double d = r(j, i);
                const double v = x(j, i) + d;
                x(j, i) = v;
                finite = finite && std::isfinite(v) && std::isfinite(d);
                xmax = std::fmax(xmax, std::fabs(v));
                dmax = std::fmax(dmax, std::fabs(d));
            }
            if (!finite) {
                ratio = NAN;
                not_converged = true;
                continue;
            }
            if (ratio * xmax < dmax) ratio = dmax / xmax;
            if (2.0 * EPS * xmax < dmax) not_converged = true;
        }
        if (ITER == 1 || ratio <= 0.5 * previous) {
            previous = ratio;
            if (!not_converged) {
                IFAIL = 0;
                return;
            }
        } else {
            IFAIL = P01ABF(isave, 1, SRNAME, 0, nullptr);
            return;
        }
        for (int i = 1; i <= NRHS; ++i) residual(i);
    }
}

}  // namespace orven::solvers
