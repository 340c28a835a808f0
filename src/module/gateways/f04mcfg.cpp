// SPDX-License-Identifier: BSD-3-Clause
// [X, IFAIL] = orvenf('f04mcf', al, d, nrow, b, nrb, nrx, iselct, n, lal,
// ir, ifail): solves with the variable-bandwidth factors of f01mcf.
#include "gateways/gateway.hpp"
#include "orven/sparse.hpp"

namespace orvenf::gateways::f04mcf {
using namespace gw;

ORVENF_ARGUMENTS(al, d, nrow, b, nrb, nrx, iselct, n, lal, ir, ifail);
ORVENF_WORK(X);

constexpr Argument kArguments[] = {
    {al, Real, shape(by(lal), exactly(1)), read_only},
    {d, Real, shape(by(n), exactly(1)), read_only},
    {nrow, Int, shape(by(n), exactly(1))},
    {b, Real, matrix(nrb, ir), read_only},
    {nrb, Int, early},
    {nrx, Int, early},
    {iselct, Int},
    {n, Int, early},
    {lal, Int, early},
    {ir, Int, early},
    {ifail, Int},
};
constexpr WorkArray kWork[] = {{X, Real, Sz<ir>* Sz<nrx>}};
constexpr Result kResults[] = {{X, Val<nrx>, Val<ir>}, {ifail}};
// The shapes fix every length; the routine checks NROW against LAL and NRB
// and NRX against N before it reads AL or B or writes X.

void call(const Workspace& w) {
    orven::F04MCF(w.iv(n), w.in(al), w.iv(lal), w.in(d), w.i(nrow), w.iv(ir), w.in(b), w.iv(nrb),
                  w.iv(iselct), w.r(X), w.iv(nrx), w.iv(ifail));
}

ORVENF_GATEWAY(f04mcf);
}  // namespace orvenf::gateways::f04mcf
