// SPDX-License-Identifier: BSD-3-Clause
// The scaling of a symmetric-definite pencil (F02ADF, F02AEF) whose data
// lie outside the safe range of scaling.hpp.
#pragma once

#include "orven/detail/scaling.hpp"

namespace orven::geneig {

// A and B are given by their upper triangles and measured apart: one whose
// largest element lies outside kNormal is multiplied by 2^ea (A) or 2^eb (B,
// an even power, so that the Cholesky factor L of B scales by 2^(eb/2)
// exactly).  C = L^-1 A L^-T then scales by 2^(ea-eb), and so do the
// eigenvalues; the eigenvectors L^-T y scale by 2^(-eb/2).  Nothing is
// scaled when the arguments are such that F01AEF refuses them.
struct PencilScale {
    int ea = 0, eb = 0;

    PencilScale(int N, double* A, int IA, double* B, int IB) {
        using namespace scaling;
        if (N < 1 || IA < N || IB < N) return;
        ea = exponent(norm(Part::Upper, N, N, A, IA), kNormal);
        eb = exponent(norm(Part::Upper, N, N, B, IB), kNormal, true);
        scale(ea, Part::Upper, N, N, A, IA);
        scale(eb, Part::Upper, N, N, B, IB);
    }

    // After a successful reduction: A's strictly upper triangle and B's
    // upper triangle back as they came; the lower triangle of A (C, or
    // what the reduction of C left there) and the strictly lower triangle
    // of B (L) multiplied back, and DL (the diagonal of L) when given.
    void after_reduction(int N, double* A, int IA, double* B, int IB, double* DL) const {
        using namespace scaling;
        scale(-ea, Part::StrictUpper, N, N, A, IA);
        scale(eb - ea, Part::Lower, N, N, A, IA);
        scale(-eb, Part::Upper, N, N, B, IB);
        scale(-eb / 2, Part::StrictLower, N, N, B, IB);
        if (DL != nullptr) scale(-eb / 2, N, DL);
    }

    // After B was found not positive-definite: A holds the mirrored matrix,
    // B its upper triangle and, below, what the factorization reached (L
    // in the columns it finished), DL the diagonal of B.
    void after_failure(int N, double* A, int IA, double* B, int IB, double* DL, int code) const {
        using namespace scaling;
        if (code != 1) return;
        scale(-ea, Part::All, N, N, A, IA);
        scale(-eb, Part::Upper, N, N, B, IB);
        scale(-eb / 2, Part::StrictLower, N, N, B, IB);
        scale(-eb, N, DL);
    }
};

}  // namespace orven::geneig
