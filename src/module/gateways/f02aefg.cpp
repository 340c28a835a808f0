// SPDX-License-Identifier: BSD-3-Clause
// [EVAL, V, IFAIL] = orvenf('f02aef', a, ia, b, ib, iv, n, ifail):
// eigenvalues and eigenvectors of A x = lambda B x, A symmetric, B
// symmetric positive-definite.
#include "gateways/gateway.hpp"
#include "orven/geneig.hpp"

namespace orvenf::gateways::f02aef {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, b, ib, iv, n, ifail);
ORVENF_WORK(EVAL, V, DL, WORK);

constexpr Argument kArguments[] = {
    {a, Real, matrix(ia, n)}, {ia, Int, early}, {b, Real, matrix(ib, n)}, {ib, Int, early}, {iv, Int, early},
    {n, Int, early},          {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {EVAL, Real, Sz<n>},
    {V, Real, Sz<n>* Sz<iv>},
    {DL, Real, Sz<n>},
    {WORK, Real, Sz<n>},
};
constexpr Result kResults[] = {{EVAL, Val<n>, one}, {V, Val<iv>, Val<n>}, {ifail}};
// V is N by N with leading dimension IV.  (IA or IB below N is the
// routine's own error 2, found before it reads A or B.)
constexpr Need kNeeds[] = {leading_at_least(iv, Val<n>)};

void call(const Workspace& w) {
    orven::F02AEF(w.r(a), w.iv(ia), w.r(b), w.iv(ib), w.iv(n), w.r(EVAL), w.r(V), w.iv(iv), w.r(DL),
                  w.r(WORK), w.iv(ifail));
}

ORVENF_GATEWAY(f02aef);
}  // namespace orvenf::gateways::f02aef
