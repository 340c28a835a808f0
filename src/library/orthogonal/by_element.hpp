// SPDX-License-Identifier: BSD-3-Clause
// The kernels of the SVD core under one name per operation, chosen by the
// element type of the matrices (double or Complex), so that the real
// routines and their complex twins are written once as templates:
//   rotations   real (C, S) on a real matrix F06QXF, on a complex one F06VXF;
//               complex (C, S) on a complex matrix F06TXF
//   sequences   generated from a vector F06FQF / F06HQF, on a triangle
//               F06QTF / F06TTF, rebuilt from a tangent F06BCF / F06CCF
//   utilities   copy F06EFF / F06GFF (a real vector into a complex one
//               F06KFF), part copy F06QFF / F06TFF, negation F06FGF /
//               F06HGF, interchanges F06QKF / F06VKF, transposition.
#pragma once

#include "orven/complex.hpp"
#include "orven/kernels.hpp"
#include "orven/rotations.hpp"

namespace orven::orth {

inline void rotations(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C,
                      const double* S, double* A, int LDA) {
    F06QXF(SIDE, PIV, DIR, M, N, K1, K2, C, S, A, LDA);
}
inline void rotations(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C,
                      const double* S, Complex* A, int LDA) {
    F06VXF(SIDE, PIV, DIR, M, N, K1, K2, C, S, A, LDA);
}
inline void rotations(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C,
                      const Complex* S, Complex* A, int LDA) {
    F06TXF(SIDE, PIV, DIR, M, N, K1, K2, C, S, A, LDA);
}

inline void generate_sequence(char PIV, char DIR, int N, double& ALPHA, double* X, int INCX, double* C,
                              double* S) {
    F06FQF(PIV, DIR, N, ALPHA, X, INCX, C, S);
}
inline void generate_sequence(char PIV, char DIR, int N, Complex& ALPHA, Complex* X, int INCX, double* C,
                              Complex* S) {
    F06HQF(PIV, DIR, N, ALPHA, X, INCX, C, S);
}

inline void triangle_rotations(char SIDE, int N, int K1, int K2, double* C, double* S, double* A, int LDA) {
    F06QTF(SIDE, N, K1, K2, C, S, A, LDA);
}
inline void triangle_rotations(char SIDE, int N, int K1, int K2, double* C, Complex* S, Complex* A, int LDA) {
    F06TTF(SIDE, N, K1, K2, C, S, A, LDA);
}

inline void from_tangent(double T, double& C, double& S) { F06BCF(T, C, S); }
inline void from_tangent(Complex T, double& C, Complex& S) { F06CCF(T, C, S); }

inline void copy(int N, const double* X, int INCX, double* Y, int INCY) { F06EFF(N, X, INCX, Y, INCY); }
inline void copy(int N, const Complex* X, int INCX, Complex* Y, int INCY) { F06GFF(N, X, INCX, Y, INCY); }
inline void copy(int N, const double* X, int INCX, Complex* Y, int INCY) { F06KFF(N, X, INCX, Y, INCY); }

inline void copy_part(char PART, int M, int N, const double* A, int LDA, double* B, int LDB) {
    F06QFF(PART, M, N, A, LDA, B, LDB);
}
inline void copy_part(char PART, int M, int N, const Complex* A, int LDA, Complex* B, int LDB) {
    F06TFF(PART, M, N, A, LDA, B, LDB);
}

inline void negate(int N, double* X, int INCX) { F06FGF(N, X, INCX); }
inline void negate(int N, Complex* X, int INCX) { F06HGF(N, X, INCX); }

inline void interchange(char SIDE, char TRANS, int N, const double* RPERM, int K, double* B, int LDB) {
    F06QKF(SIDE, TRANS, N, RPERM, K, B, LDB);
}
inline void interchange(char SIDE, char TRANS, int N, const double* RPERM, int K, Complex* B, int LDB) {
    F06VKF(SIDE, TRANS, N, RPERM, K, B, LDB);
}

// Doubles an element of type T takes.
template <class T>
inline constexpr long kParts = sizeof(T) / sizeof(double);

}  // namespace orven::orth
