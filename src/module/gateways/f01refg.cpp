// SPDX-License-Identifier: BSD-3-Clause
// [A, IFAIL] = orvenf('f01ref', a, lda, theta, ncolq, n, wheret, m, ifail):
// the first NCOLQ columns of the Q of f01rcf's factorization.
#include "gateways/gateway.hpp"
#include "gateways/qr_arrays.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01ref {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, theta, ncolq, n, wheret, m, ifail);
ORVENF_WORK(WORK);

namespace {

// Once the routine accepts its arguments it uses the arrays that
// qr::form_reads names.
void check_sizes(const Values& v, const Workspace& w, std::string_view rname) {
    const orven::FormQArguments call{.WHERET = w.text(wheret)[0],
                                     .M = v.integer(m),
                                     .N = v.integer(n),
                                     .NCOLQ = v.integer(ncolq),
                                     .LDA = v.integer(lda)};
    if (orven::f01ref_check(call).accepted()) qr::form_reads(v, rname, call, {.a = a, .s = theta});
}

orven::Complex* z(double* p) { return reinterpret_cast<orven::Complex*>(p); }

}  // namespace

constexpr Argument kArguments[] = {
    {a, Cplx, rows_by(lda)}, {lda, Int, early}, {theta, Cplx, vector}, {ncolq, Int, early}, {n, Int},
    {wheret, Text},          {m, Int},          {ifail, Int},
};
// The routine's scratch holds NCOLQ values, and the routine runs only when
// a has NCOLQ columns: a larger NCOLQ takes no more than a's columns.
constexpr WorkArray kWork[] = {{WORK, Cplx, min(Sz<ncolq>, cols<a>) + one}};
constexpr Result kResults[] = {{a, Val<lda>, cols<a>}, {ifail}};
constexpr Need kNeeds[] = {content(a, check_sizes)};

void call(const Workspace& w) {
    orven::F01REF(w.text(wheret)[0], w.iv(m), w.iv(n), w.iv(ncolq), z(w.c(a)), w.iv(lda), z(w.c(theta)),
                  z(w.c(WORK)), w.iv(ifail));
}

ORVENF_GATEWAY(f01ref);
}  // namespace orvenf::gateways::f01ref
