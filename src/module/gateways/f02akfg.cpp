// SPDX-License-Identifier: BSD-3-Clause
// [EVALR, EVALI, VR, VI, IFAIL] = orvenf('f02akf', ar, iar, ai, iai, ivr, ivi,
// n, ifail): eigenvalues and eigenvectors of a complex general matrix given
// as real and imaginary parts.
#include "gateways/gateway.hpp"
#include "orven/nseig.hpp"

namespace orvenf::gateways::f02akf {
using namespace gw;

ORVENF_ARGUMENTS(ar, iar, ai, iai, ivr, ivi, n, ifail);
ORVENF_WORK(EVALR, EVALI, VR, VI, IROW);

constexpr Argument kArguments[] = {
    {ar, Real, matrix(iar, n)},
    {iar, Int, early},
    {ai, Real, matrix(iai, n)},
    {iai, Int, early},
    {ivr, Int, early},
    {ivi, Int, early},
    {n, Int, early},
    {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {EVALR, Real, Sz<n>},       {EVALI, Real, Sz<n>}, {VR, Real, Sz<n>* Sz<ivr>},
    {VI, Real, Sz<n>* Sz<ivi>}, {IROW, Int, Sz<n>},
};
constexpr Result kResults[] = {
    {EVALR, Val<n>, one}, {EVALI, Val<n>, one}, {VR, Val<ivr>, Val<n>}, {VI, Val<ivi>, Val<n>}, {ifail},
};
// N by N matrices with leading dimensions IAR, IAI, IVR and IVI.
constexpr Need kNeeds[] = {rows_at_least(ar, Val<n>), rows_at_least(ai, Val<n>),
                           leading_at_least(ivr, Val<n>), leading_at_least(ivi, Val<n>)};

void call(const Workspace& w) {
    orven::F02AKF(w.r(ar), w.iv(iar), w.r(ai), w.iv(iai), w.iv(n), w.r(EVALR), w.r(EVALI), w.r(VR), w.iv(ivr),
                  w.r(VI), w.iv(ivi), w.i(IROW), w.iv(ifail));
}

ORVENF_GATEWAY(f02akf);
}  // namespace orvenf::gateways::f02akf
