// SPDX-License-Identifier: BSD-3-Clause
// [EVAL, VR, VI, IFAIL] = orvenf('f02axf', ar, iar, ai, iai, ivr, ivi, n,
// ifail): eigenvalues and eigenvectors of a complex Hermitian matrix given
// by its real and imaginary parts.
#include "gateways/gateway.hpp"
#include "orven/symeig.hpp"

namespace orvenf::gateways::f02axf {
using namespace gw;

ORVENF_ARGUMENTS(ar, iar, ai, iai, ivr, ivi, n, ifail);
ORVENF_WORK(EVAL, VR, VI, WORK, WKR, WKI);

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
    {EVAL, Real, Sz<n>}, {VR, Real, Sz<n>* Sz<ivr>}, {VI, Real, Sz<n>* Sz<ivi>},
    {WORK, Real, Sz<n>}, {WKR, Real, Sz<n>},         {WKI, Real, Sz<n>},
};
constexpr Result kResults[] = {{EVAL, Val<n>, one}, {VR, Val<ivr>, Val<n>}, {VI, Val<ivi>, Val<n>}, {ifail}};
// N by N matrices with leading dimensions IAR, IAI, IVR and IVI.
constexpr Need kNeeds[] = {rows_at_least(ar, Val<n>), rows_at_least(ai, Val<n>),
                           leading_at_least(ivr, Val<n>), leading_at_least(ivi, Val<n>)};

void call(const Workspace& w) {
    orven::F02AXF(w.r(ar), w.iv(iar), w.r(ai), w.iv(iai), w.iv(n), w.r(EVAL), w.r(VR), w.iv(ivr), w.r(VI),
                  w.iv(ivi), w.r(WORK), w.r(WKR), w.r(WKI), w.iv(ifail));
}

ORVENF_GATEWAY(f02axf);
}  // namespace orvenf::gateways::f02axf
