// SPDX-License-Identifier: BSD-3-Clause
// [A, C, IFAIL] = orvenf('f04adf', a, ia, b, ib, ic, m, n, ifail): complex
// system A*X = B with several right-hand sides by Crout factorization.
#include "gateways/gateway.hpp"
#include "orven/solvers.hpp"

namespace orvenf::gateways::f04adf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, b, ib, ic, m, n, ifail);
ORVENF_WORK(C, WK);

constexpr Argument kArguments[] = {
    {a, Cplx, rows_by(ia)}, {ia, Int, early}, {b, Cplx, rows_by(ib)}, {ib, Int, early},
    {ic, Int, early},       {m, Int, early},  {n, Int, early},        {ifail, Int},
};
constexpr WorkArray kWork[] = {{C, Cplx, Sz<ic>* max1(Sz<m>)}, {WK, Real, Sz<n> + one}};
constexpr Result kResults[] = {{a, Val<ia>, cols<a>}, {C, Val<ic>, max1(Val<m>)}, {ifail}};
// The routine works on N columns of a and, unless N is 0 (when it reads
// nothing), on M columns of b.
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>), cols_at_least(b, min(Val<m>, Val<n>* Val<m>))};

// The workspace holds complex numbers as pairs of doubles, the library's
// Complex.
orven::Complex* z(double* p) { return reinterpret_cast<orven::Complex*>(p); }

void call(const Workspace& w) {
    orven::F04ADF(z(w.c(a)), w.iv(ia), z(w.c(b)), w.iv(ib), w.iv(n), w.iv(m), z(w.c(C)), w.iv(ic), w.r(WK),
                  w.iv(ifail));
}

ORVENF_GATEWAY(f04adf);
}  // namespace orvenf::gateways::f04adf
