#include "common.hpp"
#include "orven/matrix.hpp"
#include "orven/orthogonal.hpp"

namespace orven {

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
void F02WUF(int N, double* A, int LDA, int NCOLB, double* B, int LDB, bool WANTQ, double* Q,
            int LDQ, double* SV, bool WANTP, double* WORK, int& IFAIL) {
    int nerr = 0;
    if (N < 0) P01ABY(N, "N", IFAIL, nerr, "F02WUF");
    if (LDA < N) P01ABY(LDA, "LDA", IFAIL, nerr, "F02WUF");
    if (NCOLB < 0) P01ABY(NCOLB, "NCOLB", IFAIL, nerr, "F02WUF");
    if (LDB < N && NCOLB > 0) P01ABY(LDB, "LDB", IFAIL, nerr, "F02WUF");
    if (LDQ < N && WANTQ) P01ABY(LDQ, "LDQ", IFAIL, nerr, "F02WUF");
    if (nerr > 0 || N == 0) {
        IFAIL = orth::count_exit(IFAIL, nerr, "F02WUF", 80);
        return;
    }
    int ifl = 1;
    F02SWF(N, A, LDA, SV, WORK, NCOLB, B, LDB, WANTQ, Q, LDQ, ifl);
    if (WANTP) {
        ifl = 1;
        F02SXF(N, A, LDA, 0, nullptr, 1, WORK + (N - 1), ifl);
    }
    ifl = 1;
    F02SYF(N, SV, WORK, NCOLB, B, LDB, WANTQ ? N : 0, Q, LDQ, WANTP ? N : 0, A, LDA,
           WORK + (N - 1), ifl);
    IFAIL = orth::convergence_exit(IFAIL, ifl, "F02WUF");
}

}  // namespace orven
