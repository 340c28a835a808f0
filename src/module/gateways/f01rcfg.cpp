// SPDX-License-Identifier: BSD-3-Clause
// [A, THETA, IFAIL] = orvenf('f01rcf', a, lda, m, n, ifail): QR
// factorization of a complex M by N matrix, M >= N, R with a real diagonal.
#include "gateways/gateway.hpp"
#include "gateways/qr_arrays.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01rcf {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, m, n, ifail);
ORVENF_WORK(THETA);

namespace {

// Once the routine accepts the sizes it factorizes N columns of a.
void check_a(const Values& v, const Workspace&, std::string_view rname) {
    const orven::FactorArguments call{.M = v.integer(m), .N = v.integer(n), .LDA = v.integer(lda)};
    if (orven::f01rcf_check(call).accepted()) qr::factor_reads(v, rname, call, a);
}

// The workspace holds complex numbers as pairs of doubles, the library's
// Complex.
orven::Complex* z(double* p) { return reinterpret_cast<orven::Complex*>(p); }

}  // namespace

constexpr Argument kArguments[] = {
    {a, Cplx, rows_by(lda)}, {lda, Int, early}, {m, Int}, {n, Int, early}, {ifail, Int},
};
constexpr WorkArray kWork[] = {{THETA, Cplx, max1(Sz<n>)}};
constexpr Result kResults[] = {{a, Val<lda>, cols<a>}, {THETA, max1(Val<n>), one}, {ifail}};
constexpr Need kNeeds[] = {content(a, check_a)};

void call(const Workspace& w) {
    orven::F01RCF(w.iv(m), w.iv(n), z(w.c(a)), w.iv(lda), z(w.c(THETA)), w.iv(ifail));
}

ORVENF_GATEWAY(f01rcf);
}  // namespace orvenf::gateways::f01rcf
