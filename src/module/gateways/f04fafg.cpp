// SPDX-License-Identifier: BSD-3-Clause
// [D, E, B, IFAIL] = orvenf('f04faf', d, e, b, job, n, ifail): symmetric
// positive-definite tridiagonal system by a twisted factorization.
#include "gateways/gateway.hpp"
#include "orven/sparse.hpp"

namespace orvenf::gateways::f04faf {
using namespace gw;

ORVENF_ARGUMENTS(d, e, b, job, n, ifail);
ORVENF_WORK();

constexpr Argument kArguments[] = {
    {d, Real, vector}, {e, Real, vector}, {b, Real, vector}, {job, Int}, {n, Int}, {ifail, Int},
};
// Each vector comes back in the shape it was given: a row stays a row.
constexpr Result kResults[] = {{d, rows<d>, cols<d>}, {e, rows<e>, cols<e>}, {b, rows<b>, cols<b>}, {ifail}};
// The routine reads and writes N elements of each vector (E(1) included).
constexpr Need kNeeds[] = {
    length_at_least(d, Val<n>),
    length_at_least(e, Val<n>),
    length_at_least(b, Val<n>),
};

void call(const Workspace& w) { orven::F04FAF(w.iv(job), w.iv(n), w.r(d), w.r(e), w.r(b), w.iv(ifail)); }

ORVENF_GATEWAY(f04faf);
}  // namespace orvenf::gateways::f04faf
