#include "orven/services.hpp"
#include "orven/symeig.hpp"

namespace orven {

// F02AAF: all eigenvalues of the real symmetric matrix whose lower triangle
// is held in A(IA, N), by Householder reduction (F01AGF) and the shifted QL
// iteration (F02AVF).
//   A      in: lower triangle of the matrix.  out: the strictly lower
//          triangle holds the Householder vectors; the diagonal and the
//          strictly upper triangle (never read) are unchanged.
//   IA     leading dimension of A (>= N; not checked).
//   N      order (>= 1; not checked).
//   EVAL   out: the eigenvalues in ascending order.
//   WORK   workspace of N elements.
//   IFAIL  failure mode in (IFAIL convention); out 0 on success or
//     1  the QL iteration needed more than 30*N iterations in total.
void F02AAF(double* A, int IA, int N, double* EVAL, double* WORK, int& IFAIL) {
    const int mode = IFAIL;
    IFAIL = 1;
    F01AGF(N, 0.0, A, IA, EVAL, WORK, WORK);
    F02AVF(N, X02AJF(), EVAL, WORK, IFAIL);
    if (IFAIL != 0) IFAIL = P01ABF(mode, IFAIL, "F02AAF", 0, nullptr);
}

}  // namespace orven
