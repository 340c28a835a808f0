// SPDX-License-Identifier: BSD-3-Clause
// [EVAL, V, IFAIL] = orvenf('f02abf', a, ia, iv, n, ifail): eigenvalues
// and eigenvectors of a real symmetric matrix.
#include "gateways/gateway.hpp"
#include "orven/symeig.hpp"

namespace orvenf::gateways::f02abf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, iv, n, ifail);
ORVENF_WORK(EVAL, V, WORK);

constexpr Argument kArguments[] = {
    {a, Real, matrix(ia, n)}, {ia, Int, early}, {iv, Int, early}, {n, Int, early}, {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {EVAL, Real, Sz<n>},
    {V, Real, Sz<n>* Sz<iv>},
    {WORK, Real, Sz<n>},
};
constexpr Result kResults[] = {{EVAL, Val<n>, one}, {V, Val<iv>, Val<n>}, {ifail}};
// N by N matrices with leading dimensions IA and IV.
constexpr Need kNeeds[] = {rows_at_least(a, Val<n>), leading_at_least(iv, Val<n>)};

void call(const Workspace& w) {
    orven::F02ABF(w.r(a), w.iv(ia), w.iv(n), w.r(EVAL), w.r(V), w.iv(iv), w.r(WORK), w.iv(ifail));
}

ORVENF_GATEWAY(f02abf);
}  // namespace orvenf::gateways::f02abf
