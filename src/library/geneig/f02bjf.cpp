// SPDX-License-Identifier: BSD-3-Clause
#include "orven/geneig.hpp"
#include "orven/services.hpp"
#include "orven/detail/scaling.hpp"
#include "orven/detail/geneig.hpp"

namespace orven {

// F02BJF: all eigenvalues, and optionally eigenvectors, of the real
// generalized eigenproblem A x = lambda B x by the QZ algorithm, without
// inverting B.
//   N      order (>= 1; not checked, nor are the leading dimensions).
//   A(IA, N), B(IB, N)  in: the pencil.  out: the quasi-triangular pencil
//          (with MATV, the upper triangle of B holds the eigenvectors of the
//          quasi-triangular pencil); B(N, 1) holds the tolerance epsb.
//   EPS1   relative tolerance of negligible elements (X02AJF if <= 0).
//   ALPR, ALPI, BETA  out: eigenvalue j is (ALPR(j) + i ALPI(j)) / BETA(j),
//          BETA(j) >= 0 (0 for an infinite eigenvalue); a complex pair takes
//          positions j, j+1, non-negative imaginary part first.
//   MATV   whether eigenvectors are wanted.
//   V(IV, N) out (MATV only): column j the eigenvector of a real eigenvalue
//          j; for a pair at j, j+1 the real and imaginary parts of the
//          vector of eigenvalue j.  Each vector has Euclidean norm 1; a
//          complex one has its largest component real and positive.
//   ITS(N) out: the QZ iterations spent while the active block ended at
//          row j.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     en  the 30*N iterations allowed for the whole pencil ran out with the
//         active block ending at row en; the eigenvalues en+1..N are
//         delivered, no vectors are computed.
// A and B are measured apart.  One whose largest element lies outside the
// pencil's safe range, 2^-200 to 2^200, is worked on multiplied by a power
// of two that brings it into [1/2, 1): the shifts and the 2 by 2 blocks
// form products of up to four elements of A and B, which the range keeps
// inside the normal numbers.  Afterwards ALPR, ALPI and A are multiplied
// back by A's power, BETA, epsb and the triangular B by B's; the
// eigenvectors do not scale (with MATV, neither does the upper triangle of
// B, which then holds the eigenvectors of the quasi-triangular pencil).
void F02BJF(int N, double* A, int IA, double* B, int IB, double EPS1, double* ALPR, double* ALPI,
            double* BETA, bool MATV, double* V, int IV, int* ITS, int& IFAIL) {
    using namespace scaling;
    constexpr Range pencil{-200, 200};
    const int mode = IFAIL;
    const int ea = exponent(norm(Part::All, N, N, A, IA), pencil);
    const int eb = exponent(norm(Part::All, N, N, B, IB), pencil);
    scale(ea, Part::All, N, N, A, IA);
    scale(eb, Part::All, N, N, B, IB);
    IFAIL = 1;
    F02BJW(N, A, IA, B, IB, MATV, V, IV);
    F02BJX(N, A, IA, B, IB, EPS1, MATV, V, IV, ITS, IFAIL);
    if (IFAIL != 0) IFAIL = P01ABF(mode, IFAIL, "F02BJF", 0, nullptr);
    F02BJY(N, A, IA, B, IB, ALPR, ALPI, BETA, MATV, V, IV);
    const bool vectors = IFAIL == 0 && MATV;
    if (vectors) F02BJZ(N, A, IA, B, IB, ALPR, ALPI, BETA, V, IV);
    scale(-ea, N, ALPR);
    scale(-ea, N, ALPI);
    scale(-eb, N, BETA);
    scale(-ea, Part::All, N, N, A, IA);
    if (!vectors) scale(-eb, Part::Upper, N, N, B, IB);
    if (N > 1) B[N - 1] = times_pow2(B[N - 1], -eb);
}

}  // namespace orven
