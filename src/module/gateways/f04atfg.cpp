// SPDX-License-Identifier: BSD-3-Clause
// [C, IFAIL] = orvenf('f04atf', a, ia, b, iaa, n, ifail): real system
// A*x = b by Crout factorization and iterative refinement.
#include <algorithm>

#include "gateways/gateway.hpp"
#include "orven/solvers.hpp"

namespace orvenf::gateways::f04atf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, b, iaa, n, ifail);
ORVENF_WORK(C, AA, WK1, WK2);

constexpr Argument kArguments[] = {
    {a, Real, rows_by(ia), read_only},
    {ia, Int, early},
    {b, Real, vector, read_only},
    {iaa, Int, early},
    {n, Int, early},
    {ifail, Int},
};
// AA is the routine's own work array (the factors), N by N with leading
// dimension IAA.  The routine refuses an IAA below max(N, 1); above it, IAA
// only spaces AA's columns, so the call passes max(N, 1) in its place and
// AA holds no more than the factors.
constexpr WorkArray kWork[] = {
    {C, Real, max1(Sz<n>)},
    {AA, Real, max1(min(Sz<iaa>, max1(Sz<n>)) * max1(Sz<n>))},
    {WK1, Real, max1(Sz<n> + one)},
    {WK2, Real, max1(Sz<n> + one)},
};
constexpr Result kResults[] = {{C, max1(Val<n>), one}, {ifail}};
// The routine works on N columns of a and N elements of b.
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>), length_at_least(b, Val<n>)};

void call(const Workspace& w) {
    const int IAA = std::min(w.iv(iaa), std::max(w.iv(n), 1));
    orven::F04ATF(w.in(a), w.iv(ia), w.in(b), w.iv(n), w.r(C), w.r(AA), IAA, w.r(WK1), w.r(WK2), w.iv(ifail));
}

ORVENF_GATEWAY(f04atf);
}  // namespace orvenf::gateways::f04atf
