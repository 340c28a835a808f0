// SPDX-License-Identifier: BSD-3-Clause
// [A, B, SVD, SIGMA, IRANK, WORK, IFAIL] = orvenf('f04jgf', a, nra, b, tol,
// n, lwork, m, ifail): minimal-norm least-squares solution with rank
// determination.  The work array, LWORK long, is the gateway's; the routine
// itself refuses an LWORK below 4N, and uses 4N of it whatever LWORK is
// above that: the workspace holds no more, and the WORK result, LWORK
// long, is zero beyond it.
#include "gateways/gateway.hpp"
#include "orven/leastsq.hpp"

namespace orvenf::gateways::f04jgf {
using namespace gw;

ORVENF_ARGUMENTS(a, nra, b, tol, n, lwork, m, ifail);
ORVENF_WORK(SVD, SIGMA, IRANK, WORK);

constexpr Argument kArguments[] = {
    {a, Real, matrix(nra, n)},
    {nra, Int, early},
    {b, Real, shape(by(m), exactly(1))},
    {tol, Real},
    {n, Int, early},
    {lwork, Int, early},
    {m, Int, early},
    {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {SVD, Logical, one}, {SIGMA, Real, one}, {IRANK, Int, one}, {WORK, Real, min(Sz<lwork>, Lit<4>* Sz<n>)}};
constexpr Result kResults[] = {
    {a, Val<nra>, Val<n>}, {b, Val<m>, one}, {SVD}, {SIGMA}, {IRANK}, {WORK, Val<lwork>, one}, {ifail},
};

void call(const Workspace& w) {
    bool svd = w.lv(SVD) != 0;
    orven::F04JGF(w.iv(m), w.iv(n), w.r(a), w.iv(nra), w.r(b), *w.r(tol), svd, *w.r(SIGMA), w.iv(IRANK),
                  w.r(WORK), w.iv(lwork), w.iv(ifail));
    w.lv(SVD) = svd ? 1 : 0;
}

ORVENF_GATEWAY(f04jgf);
}  // namespace orvenf::gateways::f04jgf
