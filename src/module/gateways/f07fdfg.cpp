// SPDX-License-Identifier: BSD-3-Clause
// [A, INFO] = orvenf('f07fdf', a, lda, uplo, n): Cholesky factorization.
#include "gateways/gateway.hpp"
#include "orven/lu.hpp"

namespace orvenf::gateways::f07fdf {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, uplo, n);
ORVENF_WORK(INFO);

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda)},
    {lda, Int, early},
    {uplo, Text},
    {n, Int},
};
constexpr WorkArray kWork[] = {{INFO, Int, one}};
constexpr Result kResults[] = {{a, Val<lda>, cols<a>}, {INFO}};
// The routine works on N columns of a, and the shape already fixes its rows at LDA.
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>)};

// Only the first character of uplo reaches the routine; INFO comes back as the second result.
void call(const Workspace& w) { orven::F07FDF(w.text(uplo)[0], w.iv(n), w.r(a), w.iv(lda), w.iv(INFO)); }

ORVENF_GATEWAY(f07fdf);
}  // namespace orvenf::gateways::f07fdf
