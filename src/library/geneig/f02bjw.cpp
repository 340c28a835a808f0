#include <cmath>

#include "orven/geneig.hpp"
#include "orven/matrix.hpp"
#include "qz.hpp"

namespace orven {

// F02BJW: first stage of the QZ algorithm.  Reduces A to upper Hessenberg
// and B to upper triangular form by orthogonal transformations Q' A Z,
// Q' B Z.
//   N      order (>= 1; not checked).
//   A(IA, N), B(IB, N)  in: the pencil.  out: the reduced pencil (the
//          elements below the subdiagonal of A and below the diagonal of B
//          are set to zero).
//   MATV   whether Z is wanted.
//   V(IV, N) out (MATV only): Z, the product of the right-hand
//          transformations.
// No error codes.
//
// B is triangularized column by column by Householder reflections applied
// to B and A from the left; then the subdiagonal of A is brought in from
// the bottom of each column by plane reflections of adjacent rows, each
// followed by the plane reflection of adjacent columns that removes the
// element it brought below the diagonal of B.
void F02BJW(int N, double* A, int IA, double* B, int IB, bool MATV, double* V, int IV) {
    Mat a(A, IA), b(B, IB), v(V, IV);
    if (MATV)
        for (long j = 1; j <= N; ++j)
            for (long i = 1; i <= N; ++i) v(i, j) = i == j ? 1.0 : 0.0;

    for (long l = 1; l < N; ++l) {
        double s = 0.0;
        for (long i = l + 1; i <= N; ++i) s = s + std::fabs(b(i, l));
        if (s == 0.0) continue;
        s = s + std::fabs(b(l, l));
        double r = 0.0;
        for (long i = l; i <= N; ++i) {
            b(i, l) = b(i, l) / s;
            r = r + b(i, l) * b(i, l);
        }
        r = std::sqrt(r);
        if (b(l, l) < 0.0) r = -r;
        b(l, l) = b(l, l) + r;
        const double rho = r * b(l, l);
        auto reflect = [&](const Mat& x, long j) {
            double t = 0.0;
            for (long i = l; i <= N; ++i) t = t + b(i, l) * x(i, j);
            t = -t / rho;
            for (long i = l; i <= N; ++i) x(i, j) = x(i, j) + t * b(i, l);
        };
        for (long j = l + 1; j <= N; ++j) reflect(b, j);
        for (long j = 1; j <= N; ++j) reflect(a, j);
        b(l, l) = -s * r;
        for (long i = l + 1; i <= N; ++i) b(i, l) = 0.0;
    }

    for (long k = 1; k <= N - 2; ++k) {
        for (long l = N - 1; l >= k + 1; --l) {
            const long l1 = l + 1;
            // Rows l, l1: zero A(l1, k).
            double s = std::fabs(a(l, k)) + std::fabs(a(l1, k));
            if (s != 0.0) {
                const qz::Reflection2 q = qz::reflection(a(l, k), a(l1, k), s);
                for (long j = k; j <= N; ++j) q.apply(a(l, j), a(l1, j));
                for (long j = l; j <= N; ++j) q.apply(b(l, j), b(l1, j));
                a(l1, k) = 0.0;
            }
            // Columns l1, l: zero B(l1, l).
            s = std::fabs(b(l1, l1)) + std::fabs(b(l1, l));
            if (s != 0.0) {
                const qz::Reflection2 z = qz::reflection(b(l1, l1), b(l1, l), s);
                for (long i = 1; i <= l1; ++i) z.apply(b(i, l1), b(i, l));
                for (long i = 1; i <= N; ++i) z.apply(a(i, l1), a(i, l));
                if (MATV)
                    for (long i = 1; i <= N; ++i) z.apply(v(i, l1), v(i, l));
                b(l1, l) = 0.0;
            }
        }
    }
}

}  // namespace orven
