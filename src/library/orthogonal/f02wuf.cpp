// SPDX-License-Identifier: BSD-3-Clause
#include "common.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"
#include "orven/detail/services.hpp"

namespace orven {

namespace {

// The three stages of the SVD of a triangle, by element type: reduction to
// bidiagonal form, the right factor, the bidiagonal QR iteration.  The
// complex stages take complex scratch CW (unused by the real ones).
void reduce(int N, double* A, int LDA, double* SV, double* E, int NCOLB, double* B, int LDB, bool WANTQ,
            double* Q, int LDQ, double* /*CW*/, int& IFAIL) {
    F02SWF(N, A, LDA, SV, E, NCOLB, B, LDB, WANTQ, Q, LDQ, IFAIL);
}
void reduce(int N, Complex* A, int LDA, double* SV, double* E, int NCOLB, Complex* B, int LDB, bool WANTQ,
            Complex* Q, int LDQ, Complex* CW, int& IFAIL) {
    F02UWF(N, A, LDA, SV, E, NCOLB, B, LDB, WANTQ, Q, LDQ, CW, IFAIL);
}
void form_right(int N, double* A, int LDA, double* W, double* /*CW*/, int& IFAIL) {
    F02SXF(N, A, LDA, 0, nullptr, 1, W, IFAIL);
}
void form_right(int N, Complex* A, int LDA, double* W, Complex* CW, int& IFAIL) {
    F02UXF(N, A, LDA, 0, nullptr, 1, W, CW, IFAIL);
}
void iterate(int N, double* D, double* E, int NCOLB, double* B, int LDB, int NROWY, double* Y, int LDY,
             int NCOLZ, double* Z, int LDZ, double* WORK, int& IFAIL) {
    F02SYF(N, D, E, NCOLB, B, LDB, NROWY, Y, LDY, NCOLZ, Z, LDZ, WORK, IFAIL);
}
void iterate(int N, double* D, double* E, int NCOLB, Complex* B, int LDB, int NROWY, Complex* Y, int LDY,
             int NCOLZ, Complex* Z, int LDZ, double* WORK, int& IFAIL) {
    F02UYF(N, D, E, NCOLB, B, LDB, NROWY, Y, LDY, NCOLZ, Z, LDZ, WORK, IFAIL);
}

// F02WUF (T = double) and F02XUF (T = Complex); LEN is the length of the
// record that counts invalid arguments.
template <class T>
void triangle_svd(int N, T* A, int LDA, int NCOLB, T* B, int LDB, bool WANTQ, T* Q, int LDQ, double* SV,
                  bool WANTP, double* WORK, T* CW, int& IFAIL, const char* SRNAME, int LEN) {
    int nerr = 0;
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, SRNAME);
    if (LDA < N) P01ABY(LDA, "LDA", IFAIL, nerr, SRNAME);
    if (NCOLB < 0) P01ABY(NCOLB, "NCOLB", IFAIL, nerr, SRNAME);
    if (LDB < N && NCOLB > 0) P01ABY(LDB, "LDB", IFAIL, nerr, SRNAME);
    if (LDQ < N && WANTQ) P01ABY(LDQ, "LDQ", IFAIL, nerr, SRNAME);
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, SRNAME, LEN);
        return;
    }
    int ifl = 1;
    reduce(N, A, LDA, SV, WORK, NCOLB, B, LDB, WANTQ, Q, LDQ, CW, ifl);
    if (WANTP) {
        ifl = 1;
        form_right(N, A, LDA, WORK + (N - 1), CW, ifl);
    }
    ifl = 1;
    iterate(N, SV, WORK, NCOLB, B, LDB, WANTQ ? N : 0, Q, LDQ, WANTP ? N : 0, A, LDA, WORK + (N - 1), ifl);
    IFAIL = orth::convergence_exit(IFAIL, ifl, SRNAME);
}

}  // namespace

// F02WUF: singular value decomposition R = Q S P' of the N by N upper
// triangular matrix R held in A.
//   A(LDA, N)    in: R (the strictly lower triangle is not referenced unless
//                WANTP).  out: P' when WANTP, else the superdiagonal part is
//                overwritten.
//   NCOLB, B(LDB, NCOLB)  B := Q' B.
//   WANTQ, Q(LDQ, N)      out: Q.
//   SV(N)        out: the singular values, non-negative, descending.
//   WORK         scratch of f02wuf's length (N-1 plus that of F02SYF); out:
//                WORK(1..N-1) the superdiagonal as the iteration left it,
//                WORK(N) one more than the number of sweeps.
//   IFAIL        failure mode in; out 0; -1 for invalid arguments ("N" if
//                N < 0, "LDA" if LDA < N, "NCOLB" if NCOLB < 0, "LDB" if
//                LDB < N and NCOLB > 0, "LDQ" if LDQ < N and WANTQ); K >= 2
//                when the iteration stopped with K values not found.
void F02WUF(int N, double* A, int LDA, int NCOLB, double* B, int LDB, bool WANTQ, double* Q, int LDQ,
            double* SV, bool WANTP, double* WORK, int& IFAIL) {
    triangle_svd(N, A, LDA, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, WANTP, WORK, static_cast<double*>(nullptr),
                 IFAIL, "F02WUF", 80);
}

// F02XUF: singular value decomposition R = Q S P^H of the complex N by N
// upper triangular matrix R held in A; F02WUF's arguments with complex A,
// B, Q (P^H in A when WANTP), the real scratch RWORK (F02WUF's WORK, with
// the same contents on return) and the complex scratch CWORK(N).  The
// record counting invalid arguments is 47 characters long.  Unlike
// F02WUF it returns 0 for N = 0 before checking the other arguments.
void F02XUF(int N, Complex* A, int LDA, int NCOLB, Complex* B, int LDB, bool WANTQ, Complex* Q, int LDQ,
            double* SV, bool WANTP, double* RWORK, Complex* CWORK, int& IFAIL) {
    if (N == 0) {
        IFAIL = 0;
        return;
    }
    triangle_svd(N, A, LDA, NCOLB, B, LDB, WANTQ, Q, LDQ, SV, WANTP, RWORK, CWORK, IFAIL, "F02XUF", 47);
}

}  // namespace orven
