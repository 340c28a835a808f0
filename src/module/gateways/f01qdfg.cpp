// SPDX-License-Identifier: BSD-3-Clause
// [B, IFAIL] = orvenf('f01qdf', a, lda, zeta, b, ldb, trans, wheret, m, n,
// ncolb, ifail): B := Q*B or Q'*B with the QR factorization of f01qcf.
#include "gateways/gateway.hpp"
#include "gateways/qr_arrays.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01qdf {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, zeta, b, ldb, trans, wheret, m, n, ncolb, ifail);
ORVENF_WORK(WORK);

namespace {

// Once the routine accepts its arguments it reads the arrays that
// qr::apply_reads names.
void check_sizes(const Values& v, const Workspace& w, std::string_view rname) {
    const orven::ApplyQArguments call{.TRANS = w.text(trans)[0],
                                      .WHERET = w.text(wheret)[0],
                                      .M = v.integer(m),
                                      .N = v.integer(n),
                                      .LDA = v.integer(lda),
                                      .NCOLB = v.integer(ncolb),
                                      .LDB = v.integer(ldb)};
    if (orven::f01qdf_check(call).accepted()) qr::apply_reads(v, rname, call, {.a = a, .s = zeta, .b = b});
}

}  // namespace

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda)}, {lda, Int, early}, {zeta, Real, vector},
    {b, Real, rows_by(ldb)}, {ldb, Int, early}, {trans, Text},
    {wheret, Text},          {m, Int},          {n, Int},
    {ncolb, Int, early},     {ifail, Int},
};
// The routine's scratch holds NCOLB values, and the routine runs only when
// b has NCOLB columns: a larger NCOLB takes no more than b's columns.
constexpr WorkArray kWork[] = {{WORK, Real, min(Sz<ncolb>, cols<b>) + one}};
constexpr Result kResults[] = {{b, Val<ldb>, cols<b>}, {ifail}};
constexpr Need kNeeds[] = {content(b, check_sizes)};

void call(const Workspace& w) {
    orven::F01QDF(w.text(trans)[0], w.text(wheret)[0], w.iv(m), w.iv(n), w.r(a), w.iv(lda), w.r(zeta),
                  w.iv(ncolb), w.r(b), w.iv(ldb), w.r(WORK), w.iv(ifail));
}

ORVENF_GATEWAY(f01qdf);
}  // namespace orvenf::gateways::f01qdf
