// SPDX-License-Identifier: BSD-3-Clause
// [A, C, IFAIL] = orvenf('f04asf', a, ia, b, n, ifail): symmetric
// positive-definite system A*x = b by Cholesky factorization and iterative
// refinement.
#include "gateways/gateway.hpp"
#include "orven/solvers.hpp"

namespace orvenf::gateways::f04asf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, b, n, ifail);
ORVENF_WORK(C, WK1, WK2);

constexpr Argument kArguments[] = {
    {a, Real, rows_by(ia)}, {ia, Int, early}, {b, Real, vector, read_only}, {n, Int, early}, {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {C, Real, max1(Sz<n>)},
    {WK1, Real, max1(Sz<n> + one)},
    {WK2, Real, max1(Sz<n> + one)},
};
constexpr Result kResults[] = {{a, Val<ia>, cols<a>}, {C, max1(Val<n>), one}, {ifail}};
// The routine works on N columns of a and N elements of b.
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>), length_at_least(b, Val<n>)};

void call(const Workspace& w) {
    orven::F04ASF(w.r(a), w.iv(ia), w.in(b), w.iv(n), w.r(C), w.r(WK1), w.r(WK2), w.iv(ifail));
}

ORVENF_GATEWAY(f04asf);
}  // namespace orvenf::gateways::f04asf
