// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <type_traits>

#include "bidiagonal.hpp"
#include "by_element.hpp"
#include "common.hpp"
#include "orven/detail/isa.hpp"
#include "orven/kernels.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/rotations.hpp"
#include "orven/detail/scalar.hpp"
#include "orven/detail/services.hpp"
#include "scratch.hpp"

namespace orven {

namespace {

template <class T>
inline constexpr bool kComplex = std::is_same_v<T, Complex>;

inline double real_part(double x) { return x; }
inline double real_part(Complex x) { return x.re; }

// The rotation (c, s) that F06BAF generates from (Re z, Im z), and r, the
// value it leaves in place of Re z: z * (c - i s) = r, |r| = |z|.
inline double phase_of(Complex z, double& c, double& s) {
    double x = z.re, y = z.im;
    F06BAF(x, y, c, s);
    return x;
}

// F02SWF (T = double) and F02UWF (T = Complex): R = Q B P^H with B real
// upper bidiagonal.  RS: where the sines of a step's rotations are kept
// while they are applied, position i of the step's sequence at RS[i]
// (the real routine's D, the complex one's CWORK); XS likewise for the
// sines of the left rotations while Q is expanded (E, or CWORK).  The
// cosines go to E while a step runs and to D while Q is expanded.
template <class T>
void to_bidiagonal(int N, T* A, int LDA, double* D, double* E, int NCOLY, T* Y, int LDY, bool WANTQ, T* Q,
                   int LDQ, T* RS, T* XS, int& IFAIL, const char* SRNAME) {
    int nerr = 0;
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, SRNAME);
    if (LDA < N) P01ABY(LDA, "LDA", IFAIL, nerr, SRNAME);
    if (NCOLY < 0) P01ABY(NCOLY, "NCOLY", IFAIL, nerr, SRNAME);
    if (NCOLY > 0 && LDY < N) P01ABY(LDY, "LDY", IFAIL, nerr, SRNAME);
    if (WANTQ && LDQ < N) P01ABY(LDQ, "LDQ", IFAIL, nerr, SRNAME);
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, SRNAME, 80);
        return;
    }
    const MatView<T> a(A, LDA), q(Q, LDQ);
    Vec d(D), e(E);
    bool fused = false;
    if constexpr (!kComplex<T>) fused = orth::swf_fused(N, A, LDA, D, E, NCOLY, Y, LDY, WANTQ, Q, LDQ);
    if (!fused) {
        for (int k = 1; k <= N - 2; ++k) {
            // Row k: rotations of the column pairs (j-1, j), j = N down to k+2,
            // reduce A(k, k+1..N) to A(k, k+1); cosines in E(k+1..), sines in
            // RS.  Applied to the trailing triangle, whose form is restored
            // by left rotations returned in the same places.  A complex row
            // is conjugated first, so that the generator, which annihilates
            // elements of a column, gives the rotations that annihilate the
            // row from the right.
            const int nr = N - k - 1;
            if constexpr (kComplex<T>)
                for (int j = k + 1; j <= N; ++j) a(k, j) = conj(a(k, j));
            orth::generate_sequence('V', 'B', nr, a(k, k + 1), a.at(k, k + 2), LDA, e.at(k + 1), RS + k);
            if constexpr (kComplex<T>) a(k, k + 1) = conj(a(k, k + 1));
            orth::triangle_rotations('R', N - k, 1, N - k, e.at(k + 1), RS + k, a.at(k + 1, k + 1), LDA);
            if (NCOLY > 0)
                orth::rotations('L', 'V', 'B', N - k, NCOLY, 1, N - k, e.at(k + 1), RS + k, Y + k, LDY);
            if (WANTQ) {
                orth::copy(nr, e.at(k + 1), 1, q.at(k, k + 2), LDQ);
                orth::copy(nr, RS + k, 1, q.at(k + 2, k), 1);
            }
        }
    }
    if constexpr (kComplex<T>) {
        // Phases make the bidiagonal real: row i is multiplied by p_i and
        // column i+1 by p'_i, which turn the diagonal element and then the
        // superdiagonal one into reals.  Y takes the row phases; Q gets
        // their conjugates on its diagonal (and A(i, i) the real value, as
        // D is scratch while Q is expanded); A(i, i+1) keeps conj(p'_i) for
        // the right factor.
        for (int i = 1; i <= N; ++i) {
            double c, s;
            d(i) = phase_of(a(i, i), c, s);
            const Complex p{c, -s};
            if (NCOLY > 0) F06GDF(NCOLY, p, Y + (i - 1), LDY);
            if (WANTQ) {
                q(i, i) = Complex{c, s};
                a(i, i) = Complex{d(i), 0.0};
            }
            if (i < N) {
                double c2, s2;
                e(i) = phase_of(a(i, i + 1) * p, c2, s2);
                a(i, i + 1) = Complex{c2, s2};
                a(i + 1, i + 1) = a(i + 1, i + 1) * Complex{c2, -s2};
            }
        }
    }
    if (WANTQ) {
        // Q = L_1^H L_2^H ... L_{N-2}^H (times the phases on its diagonal
        // for a complex R), grown from the bottom right corner.  The left
        // rotations of the plain loop are built as right ones on Q' when
        // the scratch area holds it (each rotation gives the same values
        // either way, as in F02SYF; a complex one with its sine
        // conjugated); Q' is zero but where set.
        T* qt = detail::isa() >= detail::Isa::Avx2
                    ? reinterpret_cast<T*>(orth::scratch(orth::kParts<T> * N * static_cast<long>(N)))
                    : nullptr;
        if (qt) {
            const MatView<T> t(qt, N);
            std::fill(qt, qt + static_cast<long>(N) * N, T{});
            for (int i = 1; i <= N; ++i) {
                if constexpr (kComplex<T>)
                    t(i, i) = q(i, i);
                else
                    t(i, i) = 1.0;
            }
            for (int k = N - 2; k >= 1; --k) {
                for (int i = 1; i <= N - k - 1; ++i) {
                    d(k + i) = real_part(q(k, k + 1 + i));
                    XS[k + i - 1] = conj(-q(k + 1 + i, k));
                }
                orth::rotations('R', 'V', 'F', N - k, N - k, 1, N - k, d.at(k + 1), XS + k,
                                t.at(k + 1, k + 1), N);
            }
            orth::transpose(N, N, qt, N, Q, LDQ);
        } else {
            if constexpr (!kComplex<T>) q(N, N) = 1.0;
            if (N > 1) {
                q(N - 1, N) = T{};
                q(N, N - 1) = T{};
            }
            for (int k = N - 2; k >= 1; --k) {
                if constexpr (!kComplex<T>) q(k + 1, k + 1) = 1.0;
                q(k, k + 1) = T{};
                q(k + 1, k) = T{};
                for (int i = 1; i <= N - k - 1; ++i) {
                    d(k + i) = real_part(q(k, k + 1 + i));
                    XS[k + i - 1] = -q(k + 1 + i, k);
                    q(k, k + 1 + i) = T{};
                    q(k + 1 + i, k) = T{};
                }
                orth::rotations('L', 'V', 'F', N - k, N - k, 1, N - k, d.at(k + 1), XS + k,
                                q.at(k + 1, k + 1), LDQ);
            }
            if constexpr (!kComplex<T>) q(1, 1) = 1.0;
        }
    }
    if constexpr (kComplex<T>) {
        if (WANTQ)
            for (int i = 1; i <= N; ++i) d(i) = a(i, i).re;
    } else {
        for (int i = 1; i <= N - 1; ++i) {
            d(i) = a(i, i);
            e(i) = a(i, i + 1);
        }
        d(N) = a(N, N);
    }
    IFAIL = 0;
}

// F02SXF (T = double) and F02UXF (T = Complex): P^H from the tangents that
// the reduction left in A(l, l+2..N), formed in A (NCOLY < 1) or applied
// to Y.  Cosines in CS, sines in SN (N-2 each).  A complex reduction left
// conj(p'_i) in A(i, i+1), the phase of row i+1 of P^H.
template <class T>
void right_factor(int N, T* A, int LDA, int NCOLY, T* Y, int LDY, double* CS, T* SN, int& IFAIL,
                  const char* SRNAME) {
    int nerr = 0;
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, SRNAME);
    if (LDA < N) P01ABY(LDA, "LDA", IFAIL, nerr, SRNAME);
    if (NCOLY < 0) P01ABY(NCOLY, "NCOLY", IFAIL, nerr, SRNAME);
    if (NCOLY >= 1 && LDY < N) P01ABY(LDY, "LDY", IFAIL, nerr, SRNAME);
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, SRNAME, 80);
        return;
    }
    const MatView<T> a(A, LDA);
    // The diagonal element of row i+1 of P^H before the rotations: 1, or
    // the phase A(i, i+1) of a complex reduction.
    auto phase = [&](int i) {
        if constexpr (kComplex<T>)
            return a(i, i + 1);
        else
            return 1.0;
    };
    if (NCOLY < 1) {
        if (N >= 2) {
            a(N, N) = phase(N - 1);
            a(N - 1, N) = T{};
            a(N, N - 1) = T{};
        }
        for (int l = N - 2; l >= 1; --l) {
            a(l + 1, l + 1) = phase(l);
            a(l, l + 1) = T{};
            for (int j = l + 2; j <= N; ++j) {
                orth::from_tangent(-a(l, j), CS[j - l - 2], SN[j - l - 2]);
                a(l, j) = T{};
            }
            if constexpr (kComplex<T>)
                F06HBF(N - l, T{}, a.at(l + 1, l), 1);
            else
                F06FBF(N - l, 0.0, a.at(l + 1, l), 1);
            orth::rotations('R', 'V', 'F', N - l, N - l, 1, N - l, CS, SN, a.at(l + 1, l + 1), LDA);
        }
        a(1, 1) = from_real<T>(1.0);
    } else {
        for (int l = 1; l <= N - 2; ++l) {
            for (int j = l + 2; j <= N; ++j) orth::from_tangent(a(l, j), CS[j - 2], SN[j - 2]);
            orth::rotations('L', 'V', 'B', N, NCOLY, l + 1, N, CS, SN, Y, LDY);
        }
        if constexpr (kComplex<T>)
            for (int i = 1; i <= N - 1; ++i) F06GDF(NCOLY, phase(i), Y + i, LDY);
    }
    IFAIL = 0;
}

}  // namespace

// F02SWF: reduces the N by N upper triangular matrix R (in A) to upper
// bidiagonal form, R = Q B P', by plane rotations.
//   A(LDA, N)  in: R in the upper triangle.  out: the bidiagonal on the
//              diagonal and first superdiagonal; the tangents of the right
//              rotations in A(k, k+2..N) (for F02SXF).  The strictly lower
//              triangle is not referenced.
//   D(N), E(N) out: the diagonal and the superdiagonal E(i) = B(i, i+1).
//   NCOLY, Y(LDY, NCOLY)  Y := Q' Y (NCOLY = 0: no Y).
//   WANTQ, Q(LDQ, N)      out: Q.
//   IFAIL   failure mode in; out 0, or -1 for invalid arguments ("N" if
//           N < 0, "LDA" if LDA < N, "NCOLY" if NCOLY < 0, "LDY" if
//           NCOLY > 0 and LDY < N, "LDQ" if WANTQ and LDQ < N).
void F02SWF(int N, double* A, int LDA, double* D, double* E, int NCOLY, double* Y, int LDY, bool WANTQ,
            double* Q, int LDQ, int& IFAIL) {
    to_bidiagonal(N, A, LDA, D, E, NCOLY, Y, LDY, WANTQ, Q, LDQ, D, E, IFAIL, "F02SWF");
}

// F02UWF: the complex F02SWF.  R = Q B P^H with B real upper bidiagonal
// (D, E), which may have negative elements; Y := Q^H Y.  A keeps the
// tangents of the right rotations in A(k, k+2..N) and the phases of the
// rows of P^H in A(i, i+1) for F02UXF.  CWORK(N) complex scratch.
// Arguments and failures otherwise as F02SWF, under its own name.
void F02UWF(int N, Complex* A, int LDA, double* D, double* E, int NCOLY, Complex* Y, int LDY, bool WANTQ,
            Complex* Q, int LDQ, Complex* CWORK, int& IFAIL) {
    to_bidiagonal(N, A, LDA, D, E, NCOLY, Y, LDY, WANTQ, Q, LDQ, CWORK, CWORK, IFAIL, "F02UWF");
}

// F02SXF: from the tangents that F02SWF left in A(l, l+2..N), forms P'
// (NCOLY < 1: P' overwrites A) or applies it (Y := P' Y, Y N by NCOLY).
//   WORK(2N-2)  scratch: cosines from WORK(1), sines from WORK(N).
//   IFAIL  failure mode in; out 0, or -1 for invalid arguments ("N" if
//          N < 0, "LDA" if LDA < N, "NCOLY" if NCOLY < 0, "LDY" if
//          NCOLY >= 1 and LDY < N).
void F02SXF(int N, double* A, int LDA, int NCOLY, double* Y, int LDY, double* WORK, int& IFAIL) {
    right_factor(N, A, LDA, NCOLY, Y, LDY, WORK, WORK + (N - 1), IFAIL, "F02SXF");
}

// F02UXF: the complex F02SXF, from what F02UWF left in A: P^H formed in A
// (NCOLY < 1) or Y := P^H Y.  Cosines in RWORK(N-2), sines in CWORK(N-2).
// Failures as F02SXF, under its own name.
void F02UXF(int N, Complex* A, int LDA, int NCOLY, Complex* Y, int LDY, double* RWORK, Complex* CWORK,
            int& IFAIL) {
    right_factor(N, A, LDA, NCOLY, Y, LDY, RWORK, CWORK, IFAIL, "F02UXF");
}

}  // namespace orven
