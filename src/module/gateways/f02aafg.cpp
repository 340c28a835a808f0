// SPDX-License-Identifier: BSD-3-Clause
// [EVAL, IFAIL] = orvenf('f02aaf', a, ia, n, ifail): eigenvalues of a real
// symmetric matrix.
#include "gateways/gateway.hpp"
#include "orven/symeig.hpp"

namespace orvenf::gateways::f02aaf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, n, ifail);
ORVENF_WORK(EVAL, WORK);

constexpr Argument kArguments[] = {
    {a, Real, matrix(ia, n)},
    {ia, Int, early},
    {n, Int, early},
    {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {EVAL, Real, Sz<n>},
    {WORK, Real, Sz<n>},
};
constexpr Result kResults[] = {{EVAL, Val<n>, one}, {ifail}};
// The routine reads an N by N matrix with leading dimension IA.
constexpr Need kNeeds[] = {rows_at_least(a, Val<n>)};

void call(const Workspace& w) { orven::F02AAF(w.r(a), w.iv(ia), w.iv(n), w.r(EVAL), w.r(WORK), w.iv(ifail)); }

ORVENF_GATEWAY(f02aaf);
}  // namespace orvenf::gateways::f02aaf
