// SPDX-License-Identifier: BSD-3-Clause
// [NEV, EVAL, V, ITS, IFAIL] = orvenf('f02bbf', a, ia, alb, ub, iv, m, n,
// ifail): the eigenvalues of a real symmetric matrix in [alb, ub) and their
// eigenvectors.
#include "gateways/gateway.hpp"
#include "orven/bisect.hpp"

namespace orvenf::gateways::f02bbf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, alb, ub, iv, m, n, ifail);
ORVENF_WORK(NEV, EVAL, V, D, E, E2, XW, EC, LW, ITS);

constexpr Argument kArguments[] = {
    {a, Real, matrix(ia, n)}, {ia, Int, early}, {alb, Real},     {ub, Real},
    {iv, Int, early},         {m, Int, early},  {n, Int, early}, {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {NEV, Int, one},      {EVAL, Real, Sz<m>}, {V, Real, Sz<m>* Sz<iv>},  {D, Real, Sz<n>},
    {E, Real, Sz<n>},     {E2, Real, Sz<n>},   {XW, Real, Lit<7>* Sz<n>}, {EC, Real, Sz<n>},
    {LW, Logical, Sz<n>}, {ITS, Int, Sz<m>},
};
constexpr Result kResults[] = {{NEV}, {EVAL, Val<m>, one}, {V, Val<iv>, Val<m>}, {ITS, Val<m>, one}, {ifail}};
// A is N by N with leading dimension IA, each column of V holds N rows.
constexpr Need kNeeds[] = {rows_at_least(a, Val<n>), leading_at_least(iv, Val<n>)};

void call(const Workspace& w) {
    orven::F02BBF(w.r(a), w.iv(ia), w.iv(n), *w.r(alb), *w.r(ub), w.iv(m), w.iv(NEV), w.r(EVAL), w.r(V),
                  w.iv(iv), w.r(D), w.r(E), w.r(E2), w.r(XW), w.r(EC), w.l(LW), w.i(ITS), w.iv(ifail));
}

ORVENF_GATEWAY(f02bbf);
}  // namespace orvenf::gateways::f02bbf
