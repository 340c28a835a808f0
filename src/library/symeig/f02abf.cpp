// SPDX-License-Identifier: BSD-3-Clause
#include "orven/services.hpp"
#include "orven/symeig.hpp"
#include "orven/detail/scaling.hpp"

namespace orven {

// F02ABF: all eigenvalues and eigenvectors of the real symmetric matrix
// whose lower triangle is held in A(IA, N), by Householder reduction with
// accumulation (F01AJF) and the shifted QL iteration on the accumulated
// matrix (F02AMF).
//   A      in: lower triangle of the matrix; not changed, and its strictly
//          upper triangle is never read.
//   IA     leading dimension of A (>= N; not checked).
//   N      order (>= 1; not checked).
//   EVAL   out: the eigenvalues in ascending order.
//   V(IV, N) out: column j is the eigenvector of EVAL(j); the columns are
//          orthonormal to working accuracy, with no sign convention.
//   IV     leading dimension of V (>= N; not checked).
//   WORK   workspace of N elements.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  the QL iteration needed more than 30*N iterations in total.
// A matrix whose largest element lies outside the safe range of scaling.hpp
// (2^-969 to 2^969) is reduced multiplied by a power of two that brings it
// into the range (its lower triangle copied so into V, which the reduction
// may take as its input); the eigenvalues are multiplied back.
void F02ABF(const double* A, int IA, int N, double* EVAL, double* V, int IV, double* WORK, int& IFAIL) {
    using namespace scaling;
    const int mode = IFAIL;
    const int e = exponent(norm(Part::Lower, N, N, A, IA), kNormal);
    IFAIL = 1;
    if (e == 0) {
        F01AJF(N, 0.0, A, IA, EVAL, WORK, V, IV);
    } else {
        for (long j = 0; j < N; ++j)
            for (long i = j; i < N; ++i) V[i + j * IV] = times_pow2(A[i + j * IA], e);
        F01AJF(N, 0.0, V, IV, EVAL, WORK, V, IV);
    }
    F02AMF(N, X02AJF(), EVAL, WORK, V, IV, IFAIL);
    scale(-e, N, EVAL);
    if (IFAIL != 0) IFAIL = P01ABF(mode, IFAIL, "F02ABF", 0, nullptr);
}

}  // namespace orven
