// SPDX-License-Identifier: BSD-3-Clause
// [B, INFO] = orvenf('f07fef', a, lda, b, ldb, uplo, n, nrhs): solve with
// the Cholesky factor of f07fdf.
#include "gateways/gateway.hpp"
#include "orven/lu.hpp"

namespace orvenf::gateways::f07fef {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, b, ldb, uplo, n, nrhs);
ORVENF_WORK(INFO);

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda), read_only},
    {lda, Int, early},
    {b, Real, rows_by(ldb)},
    {ldb, Int, early},
    {uplo, Text},
    {n, Int},
    {nrhs, Int},
};
constexpr WorkArray kWork[] = {{INFO, Int, one}};
constexpr Result kResults[] = {{b, Val<ldb>, cols<b>}, {INFO}};
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>), cols_at_least(b, Val<nrhs>)};

void call(const Workspace& w) {
    orven::F07FEF(w.text(uplo)[0], w.iv(n), w.iv(nrhs), w.in(a), w.iv(lda), w.r(b), w.iv(ldb), w.iv(INFO));
}

ORVENF_GATEWAY(f07fef);
}  // namespace orvenf::gateways::f07fef
