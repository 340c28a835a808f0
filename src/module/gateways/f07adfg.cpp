// SPDX-License-Identifier: BSD-3-Clause
// [A, IPIV, INFO] = orvenf('f07adf', a, lda, m, n): LU factorization.
#include "gateways/gateway.hpp"
#include "orven/lu.hpp"

namespace orvenf::gateways::f07adf {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, m, n);
ORVENF_WORK(IPIV, INFO);

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda)},
    {lda, Int, early},
    {m, Int, early},
    {n, Int, early},
};
constexpr WorkArray kWork[] = {
    {IPIV, Int, max1(min(Sz<m>, Sz<n>))},
    {INFO, Int, one},
};
constexpr Result kResults[] = {{a, Val<lda>, cols<a>}, {IPIV, max1(min(Val<m>, Val<n>)), one}, {INFO}};
// The routine works on N columns of a.
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>)};

void call(const Workspace& w) { orven::F07ADF(w.iv(m), w.iv(n), w.r(a), w.iv(lda), w.i(IPIV), w.iv(INFO)); }

ORVENF_GATEWAY(f07adf);
}  // namespace orvenf::gateways::f07adf
