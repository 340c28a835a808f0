// SPDX-License-Identifier: BSD-3-Clause
// [EVAL, IFAIL] = orvenf('f02adf', a, ia, b, ib, n, ifail): eigenvalues of
// A x = lambda B x, A symmetric, B symmetric positive-definite.
#include "gateways/gateway.hpp"
#include "orven/geneig.hpp"

namespace orvenf::gateways::f02adf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, b, ib, n, ifail);
ORVENF_WORK(EVAL, DL);

constexpr Argument kArguments[] = {
    {a, Real, matrix(ia, n)}, {ia, Int, early}, {b, Real, matrix(ib, n)},
    {ib, Int, early},         {n, Int, early},  {ifail, Int},
};
constexpr WorkArray kWork[] = {{EVAL, Real, Sz<n>}, {DL, Real, Sz<n>}};
constexpr Result kResults[] = {{EVAL, Val<n>, one}, {ifail}};
// IA or IB below N is the routine's own error 2, found before it reads A or B.

void call(const Workspace& w) {
    orven::F02ADF(w.r(a), w.iv(ia), w.r(b), w.iv(ib), w.iv(n), w.r(EVAL), w.r(DL), w.iv(ifail));
}

ORVENF_GATEWAY(f02adf);
}  // namespace orvenf::gateways::f02adf
