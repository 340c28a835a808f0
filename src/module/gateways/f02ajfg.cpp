// SPDX-License-Identifier: BSD-3-Clause
// [EVALR, EVALI, IFAIL] = orvenf('f02ajf', ar, iar, ai, iai, n, ifail):
// eigenvalues of a complex general matrix given as real and imaginary parts.
#include "gateways/gateway.hpp"
#include "orven/nseig.hpp"

namespace orvenf::gateways::f02ajf {
using namespace gw;

ORVENF_ARGUMENTS(ar, iar, ai, iai, n, ifail);
ORVENF_WORK(EVALR, EVALI, IROW);

constexpr Argument kArguments[] = {
    {ar, Real, matrix(iar, n)}, {iar, Int, early}, {ai, Real, matrix(iai, n)},
    {iai, Int, early},          {n, Int, early},   {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {EVALR, Real, Sz<n>},
    {EVALI, Real, Sz<n>},
    {IROW, Int, Sz<n>},
};
constexpr Result kResults[] = {{EVALR, Val<n>, one}, {EVALI, Val<n>, one}, {ifail}};
// The routine reads two N by N matrices with leading dimensions IAR and IAI.
constexpr Need kNeeds[] = {rows_at_least(ar, Val<n>), rows_at_least(ai, Val<n>)};

void call(const Workspace& w) {
    orven::F02AJF(w.r(ar), w.iv(iar), w.r(ai), w.iv(iai), w.iv(n), w.r(EVALR), w.r(EVALI), w.i(IROW),
                  w.iv(ifail));
}

ORVENF_GATEWAY(f02ajf);
}  // namespace orvenf::gateways::f02ajf
