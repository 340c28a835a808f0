// SPDX-License-Identifier: BSD-3-Clause
// [B, IFAIL] = orvenf('f01rdf', a, lda, theta, b, ldb, m, n, ncolb, trans,
// wheret, ifail): B := Q*B or Q^H*B with the QR factorization of f01rcf.
#include "gateways/gateway.hpp"
#include "gateways/qr_arrays.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01rdf {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, theta, b, ldb, m, n, ncolb, trans, wheret, ifail);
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
    if (orven::f01rdf_check(call).accepted()) qr::apply_reads(v, rname, call, {.a = a, .s = theta, .b = b});
}

orven::Complex* z(double* p) { return reinterpret_cast<orven::Complex*>(p); }

}  // namespace

constexpr Argument kArguments[] = {
    {a, Cplx, rows_by(lda)},
    {lda, Int, early},
    {theta, Cplx, vector},
    {b, Cplx, rows_by(ldb)},
    {ldb, Int, early},
    {m, Int},
    {n, Int},
    {ncolb, Int, early},
    {trans, Text},
    {wheret, Text},
    {ifail, Int},
};
// The routine's scratch holds NCOLB values, and the routine runs only when
// b has NCOLB columns: a larger NCOLB takes no more than b's columns.
constexpr WorkArray kWork[] = {{WORK, Cplx, min(Sz<ncolb>, cols<b>) + one}};
constexpr Result kResults[] = {{b, Val<ldb>, cols<b>}, {ifail}};
constexpr Need kNeeds[] = {content(b, check_sizes)};

void call(const Workspace& w) {
    orven::F01RDF(w.text(trans)[0], w.text(wheret)[0], w.iv(m), w.iv(n), z(w.c(a)), w.iv(lda), z(w.c(theta)),
                  w.iv(ncolb), z(w.c(b)), w.iv(ldb), z(w.c(WORK)), w.iv(ifail));
}

ORVENF_GATEWAY(f01rdf);
}  // namespace orvenf::gateways::f01rdf
