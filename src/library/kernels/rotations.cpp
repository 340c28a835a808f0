// SPDX-License-Identifier: BSD-3-Clause
// Plane rotation generators: safe quotients, rotations from a pair and from
// a tangent, and sequences of rotations that reduce a vector.
#include <cmath>

#include "orven/detail/option.hpp"
#include "orven/complex.hpp"
#include "orven/matrix.hpp"
#include "orven/rotations.hpp"
#include "orven/services.hpp"
#include "plane_rotation.hpp"
#include "orven/detail/scalar.hpp"

namespace orven {

namespace {

// Constants fetched on the first call of the generators that need them.
struct RotConstants {
    double small;  // safe-range minimum
    double big;    // its reciprocal
    double rteps;  // sqrt(eps)
};
const RotConstants& rot_constants() {
    static const RotConstants k = [] {
        RotConstants r;
        r.small = X02AMF();
        r.big = 1.0 / r.small;
        r.rteps = std::sqrt(X02AJF());
        return r;
    }();
    return k;
}

}  // namespace

// F06BLF: the quotient A/B, saturated at +-big (big = 1/X02AMF) instead of
// overflowing.  OVFL := 1 when the quotient was saturated or both A and B are
// zero (the result is then 0), 0 otherwise.  Quotients that would underflow
// below |B|*small are returned as 0.
double F06BLF(double A, double B, int& OVFL) {
    const RotConstants& k = rot_constants();
    if (A == 0.0) {
        OVFL = (B == 0.0) ? 1 : 0;
        return 0.0;
    }
    if (B == 0.0) {
        OVFL = 1;
        return A < 0.0 ? -k.big : k.big;
    }
    const double absa = std::fabs(A);
    const double absb = std::fabs(B);
    if (absb >= 1.0) {
        OVFL = 0;
        if (absa < absb * k.small) return 0.0;
        return A / B;
    }
    if (absa <= absb * k.big) {
        OVFL = 0;
        return A / B;
    }
    OVFL = 1;
    return ((A < 0.0) != (B < 0.0)) ? -k.big : k.big;
}

// F06BCF: the rotation (C, S) whose tangent is T.  Tangents below sqrt(eps)
// give C = 1, S = T; above 1/sqrt(eps) C = 1/|T|, S = sign(T).
void F06BCF(double T, double& C, double& S) {
    const RotConstants& k = rot_constants();
    const double abst = std::fabs(T);
    if (abst < k.rteps) {
        C = 1.0;
        S = T;
    } else if (abst > 1.0 / k.rteps) {
        C = 1.0 / abst;
        S = std::copysign(1.0, T);
    } else {
        C = 1.0 / std::sqrt(1.0 + T * T);
        S = C * T;
    }
}

// F06BAF: the rotation (C, S) that annihilates B against A: on exit A holds
// r = C*A + S*B and B holds the tangent S/C.  B = 0 gives the identity and
// leaves A and B alone.
void F06BAF(double& A, double& B, double& C, double& S) {
    if (B == 0.0) {
        C = 1.0;
        S = 0.0;
        return;
    }
    int ovfl;
    const double t = F06BLF(B, A, ovfl);  // a saturated tangent is used as it is
    F06BCF(t, C, S);
    A = S * B + C * A;
    B = t;
}

// F06CLF: the complex quotient A/B by Smith's division, with the parts
// saturated at +-big instead of overflowing (OVFL := 1 then, and for 0/0).
Complex F06CLF(Complex A, Complex B, int& OVFL) {
    const RotConstants& k = rot_constants();
    double ar = A.re, ai = A.im, br = B.re, bi = B.im;
    if (ar == 0.0 && ai == 0.0) {
        OVFL = (br == 0.0 && bi == 0.0) ? 1 : 0;
        return {0.0, 0.0};
    }
    const double mx = std::fmax(std::fmax(std::fabs(ar), std::fabs(ai)),
                                std::fmax(std::fabs(br), std::fabs(bi)));
    if (mx >= k.big / 2.0) {
        ar /= 2.0;
        ai /= 2.0;
        br /= 2.0;
        bi /= 2.0;
    }
    if (br == 0.0 && bi == 0.0) {
        OVFL = 1;
        return {std::copysign(k.big, ar), std::copysign(k.big, ai)};
    }
    double r, d, nr, ni;
    if (std::fabs(br) < std::fabs(bi)) {
        r = br / bi;
        d = br * r + bi;
        nr = ar * r + ai;
        ni = ai * r - ar;
    } else {
        r = bi / br;
        d = r * bi + br;
        nr = ai * r + ar;
        ni = ai - ar * r;
    }
    const double absd = std::fabs(d);
    if (absd >= 1.0 || (std::fabs(nr) <= k.big * absd && std::fabs(ni) <= k.big * absd)) {
        OVFL = 0;
        return {nr / d, ni / d};
    }
    OVFL = 1;
    return {std::copysign(k.big, nr / d), std::copysign(k.big, ni / d)};
}

// F06CCF: the complex rotation (C, S) whose tangent is T: C = 1/sqrt(1+|T|^2),
// S = C*T, with |T| < sqrt(eps) giving C = 1, S = T and |T| > 1/sqrt(eps)
// giving S = T/|T|, C = 1/|T| (0 beyond 1/(2*small)).
void F06CCF(Complex T, double& C, Complex& S) {
    const RotConstants& k = rot_constants();
    const double limit = 1.0 / (2.0 * k.small);
    const double abst = A02ABF(T.re, T.im);
    if (abst < k.rteps) {
        C = 1.0;
        S = T;
    } else if (abst > 1.0 / k.rteps) {
        S = T / abst;
        C = (abst < limit) ? 1.0 / abst : 0.0;
    } else {
        C = 1.0 / std::sqrt(1.0 + abst * abst);
        S = C * T;
    }
}

// F06CAF: the complex rotation (C, S) that annihilates B against A: A :=
// C*A + conj(S)*B (kept real when A is real), B := the tangent S/C.
// B = 0 gives the identity and changes nothing else.
void F06CAF(Complex& A, Complex& B, double& C, Complex& S) {
    if (is_zero(B)) {
        C = 1.0;
        S = Complex{0.0, 0.0};
        return;
    }
    int ovfl;
    Complex t = F06CLF(B, A, ovfl);
    if (ovfl != 0) {
        // Saturated tangent: halve it, and for a real A give it back the
        // direction of B, which saturating both parts has lost.
        t = t / 2.0;
        if (A.im == 0.0) {
            const double abr = std::fabs(B.re), abi = std::fabs(B.im);
            const double rho = std::fmin(abr, abi) / std::fmax(abr, abi);
            if (abr < abi)
                t.re = t.re * rho;
            else
                t.im = t.im * rho;
        }
    }
    F06CCF(t, C, S);
    const Complex p = mul_conj(B, S);
    if (A.im == 0.0) {
        A = Complex{C * A.re + p.re, 0.0};
    } else {
        A = C * A + p;
    }
    B = t;
}

namespace {

// F06FQF and F06HQF, written once over the element type T of ALPHA, X and
// S.  With ALPHA behind x the element kept by the generator is the second
// of its plane, so each rotation is turned round to read in plane order:
// s := -conj(s), t := -conj(t).
template <class T>
void reduce_vector(char PIV, char DIR, int N, T& ALPHA, T* X, int INCX, double* C, T* S) {
    using kern::generate;
    const char piv = detail::option_letter(PIV), dir = detail::option_letter(DIR);
    if (N < 1 || (piv != 'V' && piv != 'F') || (dir != 'F' && dir != 'B')) return;
    const VecView<T> x = vec(X, N, INCX);
    const Vec c(C);
    const VecView<T> s(S);
    auto turn = [&](int k) {
        negate_conj(s(k));
        negate_conj(x(k));
    };
    if (piv == 'F' && dir == 'F') {
        for (int k = 1; k <= N; ++k) generate(ALPHA, x(k), c(k), s(k));
    } else if (piv == 'V' && dir == 'B') {
        for (int k = N; k >= 2; --k) generate(x(k - 1), x(k), c(k), s(k));
        generate(ALPHA, x(1), c(1), s(1));
    } else if (piv == 'F' && dir == 'B') {
        for (int k = N; k >= 1; --k) {
            generate(ALPHA, x(k), c(k), s(k));
            turn(k);
        }
    } else {  // "V", "F"
        for (int k = 1; k <= N - 1; ++k) {
            generate(x(k + 1), x(k), c(k), s(k));
            turn(k);
        }
        generate(ALPHA, x(N), c(N), s(N));
        turn(N);
    }
}

}  // namespace

// F06FQF: generates the N rotations that reduce (ALPHA; x) or (x; ALPHA):
//   PIV "F", DIR "F": ALPHA in front, rotation k in the plane (0, k);
//   PIV "V", DIR "B": ALPHA in front, planes (k-1, k), k = N..2, then (0, 1);
//   PIV "F", DIR "B": ALPHA behind, planes (k, N+1), k = N..1;
//   PIV "V", DIR "F": ALPHA behind, planes (k, k+1), k = 1..N-1, then (N, N+1).
// Rotation k goes to (C(k), S(k)) and its tangent to x(k); ALPHA := beta.
// With ALPHA behind, the sine and tangent are negated so that each rotation
// reads in the (first, second) order of its plane.  N < 1 or an unknown
// option letter: nothing is done.
void F06FQF(char PIV, char DIR, int N, double& ALPHA, double* X, int INCX, double* C, double* S) {
    reduce_vector(PIV, DIR, N, ALPHA, X, INCX, C, S);
}

// F06HQF: complex version of F06FQF with F06CAF; with ALPHA behind, each
// sine s becomes -conj(s) and each tangent t becomes -conj(t).
void F06HQF(char PIV, char DIR, int N, Complex& ALPHA, Complex* X, int INCX, double* C, Complex* S) {
    reduce_vector(PIV, DIR, N, ALPHA, X, INCX, C, S);
}

}  // namespace orven
