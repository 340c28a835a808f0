// SPDX-License-Identifier: BSD-3-Clause
// [AL, D, IFAIL] = orvenf('f01mcf', a, nrow, n, lal, ifail): L D L'
// factorization of a variable-bandwidth positive-definite matrix.
#include "gateways/gateway.hpp"
#include "orven/sparse.hpp"

namespace orvenf::gateways::f01mcf {
using namespace gw;

ORVENF_ARGUMENTS(a, nrow, n, lal, ifail);
ORVENF_WORK(AL, D);

constexpr Argument kArguments[] = {
    {a, Real, shape(by(lal), exactly(1)), read_only},
    {nrow, Int, shape(by(n), exactly(1))},
    {n, Int, early},
    {lal, Int, early},
    {ifail, Int},
};
constexpr WorkArray kWork[] = {{AL, Real, Sz<lal>}, {D, Real, Sz<n>}};
constexpr Result kResults[] = {{AL, Val<lal>, one}, {D, Val<n>, one}, {ifail}};
// The shapes fix every length; the routine checks NROW against LAL before
// it reads A.

void call(const Workspace& w) {
    orven::F01MCF(w.iv(n), w.in(a), w.iv(lal), w.i(nrow), w.r(AL), w.r(D), w.iv(ifail));
}

ORVENF_GATEWAY(f01mcf);
}  // namespace orvenf::gateways::f01mcf
