// SPDX-License-Identifier: BSD-3-Clause
// [EVALR, EVALI, VR, VI, ITS, IFAIL] = orvenf('f02agf', a, ia, ivr, ivi, n,
// ifail): eigenvalues and eigenvectors of a real general matrix.
#include "gateways/gateway.hpp"
#include "orven/nseig.hpp"

namespace orvenf::gateways::f02agf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, ivr, ivi, n, ifail);
ORVENF_WORK(EVALR, EVALI, VR, VI, ITS);

constexpr Argument kArguments[] = {
    {a, Real, matrix(ia, n)}, {ia, Int, early}, {ivr, Int, early},
    {ivi, Int, early},        {n, Int, early},  {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {EVALR, Real, Sz<n>},       {EVALI, Real, Sz<n>}, {VR, Real, Sz<n>* Sz<ivr>},
    {VI, Real, Sz<n>* Sz<ivi>}, {ITS, Int, Sz<n>},
};
constexpr Result kResults[] = {
    {EVALR, Val<n>, one},   {EVALI, Val<n>, one}, {VR, Val<ivr>, Val<n>},
    {VI, Val<ivi>, Val<n>}, {ITS, Val<n>, one},   {ifail},
};
// N by N matrices with leading dimensions IA, IVR and IVI.
constexpr Need kNeeds[] = {rows_at_least(a, Val<n>), leading_at_least(ivr, Val<n>),
                           leading_at_least(ivi, Val<n>)};

void call(const Workspace& w) {
    orven::F02AGF(w.r(a), w.iv(ia), w.iv(n), w.r(EVALR), w.r(EVALI), w.r(VR), w.iv(ivr), w.r(VI), w.iv(ivi),
                  w.i(ITS), w.iv(ifail));
}

ORVENF_GATEWAY(f02agf);
}  // namespace orvenf::gateways::f02agf
