// [C, IFAIL] = orvenf('f04atf', a, ia, b, iaa, n, ifail): real system
// A*x = b by Crout factorization and iterative refinement.
#include "gateways/gateway.hpp"
#include "orven/solvers.hpp"

namespace orvenf::gateways::f04atf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, b, iaa, n, ifail);
ORVENF_WORK(C, AA, WK1, WK2);

constexpr Argument kArguments[] = {
    {a, Real, rows_by(ia)}, {ia, Int, early},  {b, Real, vector},
    {iaa, Int, early},      {n, Int, early},   {ifail, Int},
};
// AA holds IAA x N; the routine refuses an IAA below N before using it.
constexpr WorkArray kWork[] = {
    {C, Real, max1(Sz<n>)},
    {AA, Real, max1(Sz<iaa> * max1(Sz<n>))},
    {WK1, Real, max1(Sz<n> + one)},
    {WK2, Real, max1(Sz<n> + one)},
};
constexpr Result kResults[] = {{C, max1(Val<n>), one}, {ifail}};
// The routine works on N columns of a and N elements of b.
constexpr Need kNeeds[] = {cols_at_least(a, Val<n>), length_at_least(b, Val<n>)};

void call(const Workspace& w) {
    orven::F04ATF(w.r(a), w.iv(ia), w.r(b), w.iv(n), w.r(C), w.r(AA), w.iv(iaa), w.r(WK1), w.r(WK2),
                  w.iv(ifail));
}

ORVENF_GATEWAY(f04atf);
}  // namespace orvenf::gateways::f04atf
