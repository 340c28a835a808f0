// SPDX-License-Identifier: BSD-3-Clause
// [A, C, IFAIL] = orvenf('f04arf', a, ia, b, n, ifail): real system A*x = b
// by Crout factorization.
#include "gateways/gateway.hpp"
#include "orven/solvers.hpp"

namespace orvenf::gateways::f04arf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, b, n, ifail);
ORVENF_WORK(C, WK);

constexpr Argument kArguments[] = {
    {a, Real, rows_by(ia)}, {ia, Int, early}, {b, Real, vector, read_only}, {n, Int, early}, {ifail, Int},
};
constexpr WorkArray kWork[] = {{C, Real, max1(Sz<n>)}, {WK, Real, numel<b>}};
constexpr Result kResults[] = {{a, Val<ia>, cols<a>}, {C, max1(Val<n>), one}, {ifail}};
// The routine works on N columns of a and N elements of b (and of WK,
// which is as long as b).
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>), length_at_least(b, Val<n>)};

void call(const Workspace& w) {
    orven::F04ARF(w.r(a), w.iv(ia), w.in(b), w.iv(n), w.r(C), w.r(WK), w.iv(ifail));
}

ORVENF_GATEWAY(f04arf);
}  // namespace orvenf::gateways::f04arf
