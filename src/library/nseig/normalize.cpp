// SPDX-License-Identifier: BSD-3-Clause
// Normalization of eigenvectors held as real and imaginary parts, shared by
// F02AGF and F02AKF.
#include <cmath>

#include "orven/detail/complex_lr.hpp"

namespace orven::nseig {

void normalize_columns(int N, double* VR, int IVR, double* VI, int IVI) {
    Mat vr(VR, IVR), vi(VI, IVI);
    for (long j = 1; j <= N; ++j) {
        double big = 0.0;
        for (long i = 1; i <= N; ++i) {
            const double ar = std::fabs(vr(i, j));
            const double ai = std::fabs(vi(i, j));
            if (ar > big) big = ar;
            if (ai > big) big = ai;
        }
        // A zero column (possible only through underflow) is left as it is.
        if (!(big > 0.0)) continue;
        for (long i = 1; i <= N; ++i) {
            vr(i, j) /= big;
            vi(i, j) /= big;
        }
        // The first component of largest modulus, k, and the sum of squares.
        long k = 1;
        double kmax = -1.0;
        double sum = 0.0;
        for (long i = 1; i <= N; ++i) {
            const double m2 = vr(i, j) * vr(i, j) + vi(i, j) * vi(i, j);
            if (m2 > kmax) {
                kmax = m2;
                k = i;
            }
            sum += m2;
        }
        const double ckr = vr(k, j);
        const double cki = vi(k, j);
        const double nv = std::sqrt((ckr * ckr + cki * cki) * sum);
        for (long i = 1; i <= N; ++i) {
            const double a = vr(i, j);
            const double b = vi(i, j);
            vr(i, j) = (a * ckr + b * cki) / nv;
            vi(i, j) = (b * ckr - a * cki) / nv;
        }
    }
}

}  // namespace orven::nseig
