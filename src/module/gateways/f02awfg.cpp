// SPDX-License-Identifier: BSD-3-Clause
// [EVAL, IFAIL] = orvenf('f02awf', ar, iar, ai, iai, n, ifail): eigenvalues
// of a complex Hermitian matrix given by its real and imaginary parts.
#include "gateways/gateway.hpp"
#include "orven/symeig.hpp"

namespace orvenf::gateways::f02awf {
using namespace gw;

ORVENF_ARGUMENTS(ar, iar, ai, iai, n, ifail);
ORVENF_WORK(EVAL, WORK, WKR, WKI);

constexpr Argument kArguments[] = {
    {ar, Real, matrix(iar, n)}, {iar, Int, early}, {ai, Real, matrix(iai, n)},
    {iai, Int, early},          {n, Int, early},   {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {EVAL, Real, Sz<n>},
    {WORK, Real, Sz<n>},
    {WKR, Real, Sz<n>},
    {WKI, Real, Sz<n>},
};
constexpr Result kResults[] = {{EVAL, Val<n>, one}, {ifail}};
// Two N by N matrices with leading dimensions IAR and IAI.
constexpr Need kNeeds[] = {rows_at_least(ar, Val<n>), rows_at_least(ai, Val<n>)};

void call(const Workspace& w) {
    orven::F02AWF(w.r(ar), w.iv(iar), w.r(ai), w.iv(iai), w.iv(n), w.r(EVAL), w.r(WORK), w.r(WKR), w.r(WKI),
                  w.iv(ifail));
}

ORVENF_GATEWAY(f02awf);
}  // namespace orvenf::gateways::f02awf
