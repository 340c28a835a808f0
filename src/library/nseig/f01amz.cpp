// The complex matrix-vector kernels of the elimination Hessenberg reduction
// and of the back-transformation, on separate real and imaginary parts.
#include "complex_lr.hpp"

namespace orven {

// F01AMZ: y := y + B*x column after column (see complex_lr.hpp).  Each
// y(i) receives, for c = 1..N in order, the product (BR*XR - BI*XI,
// BR*XI + BI*XR) of B(i, c) and x(c).
void F01AMZ(int M, int N, const double* BR, int IBR, const double* BI, int IBI, const double* XR,
            const double* XI, double* YR, double* YI) {
    for (long c = 0; c < N; ++c) {
        const double xr = XR[c], xi = XI[c];
        const double* br = BR + c * IBR;
        const double* bi = BI + c * IBI;
        for (long i = 0; i < M; ++i) {
            const double pr = br[i] * xr - bi[i] * xi;
            const double pi = br[i] * xi + bi[i] * xr;
            YR[i] = YR[i] + pr;
            YI[i] = YI[i] + pi;
        }
    }
}

// F01AMY: forward elimination of column J (see complex_lr.hpp).  Step c
// reads A(c, J) as the earlier steps have left it.
void F01AMY(int K, int L, int J, double* AR, int IAR, double* AI, int IAI) {
    Mat ar(AR, IAR), ai(AI, IAI);
    double* yr = ar.col(J);
    double* yi = ai.col(J);
    for (long c = K + 1; c <= J && c < L; ++c) {
        const double xr = yr[c - 1], xi = yi[c - 1];
        const double* mr = ar.col(c - 1);
        const double* mi = ai.col(c - 1);
        for (long i = c; i < L; ++i) {  // rows c+1..L
            const double pr = mr[i] * xr - mi[i] * xi;
            const double pi = mr[i] * xi + mi[i] * xr;
            yr[i] = yr[i] - pr;
            yi[i] = yi[i] - pi;
        }
    }
}

}  // namespace orven
