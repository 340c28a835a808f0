// SPDX-License-Identifier: BSD-3-Clause
// [EVALR, EVALI, ITS, IFAIL] = orvenf('f02aff', a, ia, n, ifail):
// eigenvalues of a real general matrix.
#include "gateways/gateway.hpp"
#include "orven/nseig.hpp"

namespace orvenf::gateways::f02aff {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, n, ifail);
ORVENF_WORK(EVALR, EVALI, ITS);

constexpr Argument kArguments[] = {
    {a, Real, matrix(ia, n)},
    {ia, Int, early},
    {n, Int, early},
    {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {EVALR, Real, Sz<n>},
    {EVALI, Real, Sz<n>},
    {ITS, Int, Sz<n>},
};
constexpr Result kResults[] = {{EVALR, Val<n>, one}, {EVALI, Val<n>, one}, {ITS, Val<n>, one}, {ifail}};
// The routine reads an N by N matrix with leading dimension IA.
constexpr Need kNeeds[] = {rows_at_least(a, Val<n>)};

void call(const Workspace& w) {
    orven::F02AFF(w.r(a), w.iv(ia), w.iv(n), w.r(EVALR), w.r(EVALI), w.i(ITS), w.iv(ifail));
}

ORVENF_GATEWAY(f02aff);
}  // namespace orvenf::gateways::f02aff
