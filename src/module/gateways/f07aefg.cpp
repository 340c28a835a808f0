// SPDX-License-Identifier: BSD-3-Clause
// [B, INFO] = orvenf('f07aef', a, lda, ipiv, b, ldb, trans, n, nrhs):
// solve with the LU factors of f07adf.
#include "gateways/gateway.hpp"
#include "orven/lu.hpp"

namespace orvenf::gateways::f07aef {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, ipiv, b, ldb, trans, n, nrhs);
ORVENF_WORK(INFO);

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda), read_only},
    {lda, Int, early},
    {ipiv, Int, vector},
    {b, Real, rows_by(ldb)},
    {ldb, Int, early},
    {trans, Text},
    {n, Int},
    {nrhs, Int},
};
constexpr WorkArray kWork[] = {{INFO, Int, one}};
constexpr Result kResults[] = {{b, Val<ldb>, cols<b>}, {INFO}};
// N columns of a, N pivots that stay inside the matrix, NRHS columns of b.
constexpr Need kNeeds[] = {
    cols_at_least(a, Val<n>),
    length_at_least(ipiv, Val<n>),
    indices_within(ipiv, Val<n>),
    cols_at_least(b, Val<nrhs>),
};

void call(const Workspace& w) {
    orven::F07AEF(w.text(trans)[0], w.iv(n), w.iv(nrhs), w.in(a), w.iv(lda), w.i(ipiv), w.r(b), w.iv(ldb),
                  w.iv(INFO));
}

ORVENF_GATEWAY(f07aef);
}  // namespace orvenf::gateways::f07aef
