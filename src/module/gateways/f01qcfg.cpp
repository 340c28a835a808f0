// SPDX-License-Identifier: BSD-3-Clause
// [A, ZETA, IFAIL] = orvenf('f01qcf', a, lda, m, n, ifail): QR
// factorization of a real M by N matrix, M >= N.
#include "gateways/gateway.hpp"
#include "gateways/qr_arrays.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01qcf {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, m, n, ifail);
ORVENF_WORK(ZETA);

namespace {

// Once the routine accepts the sizes it factorizes N columns of a.
void check_a(const Values& v, const Workspace&, std::string_view rname) {
    const orven::FactorArguments call{.M = v.integer(m), .N = v.integer(n), .LDA = v.integer(lda)};
    if (orven::f01qcf_check(call).accepted()) qr::factor_reads(v, rname, call, a);
}

}  // namespace

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda)}, {lda, Int, early}, {m, Int}, {n, Int, early}, {ifail, Int},
};
constexpr WorkArray kWork[] = {{ZETA, Real, max1(Sz<n>)}};
constexpr Result kResults[] = {{a, Val<lda>, cols<a>}, {ZETA, max1(Val<n>), one}, {ifail}};
constexpr Need kNeeds[] = {content(a, check_a)};

void call(const Workspace& w) { orven::F01QCF(w.iv(m), w.iv(n), w.r(a), w.iv(lda), w.r(ZETA), w.iv(ifail)); }

ORVENF_GATEWAY(f01qcf);
}  // namespace orvenf::gateways::f01qcf
