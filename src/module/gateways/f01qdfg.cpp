// [B, IFAIL] = orvenf('f01qdf', a, lda, zeta, b, ldb, trans, wheret, m, n,
// ncolb, ifail): B := Q*B or Q'*B with the QR factorization of f01qcf.
#include "gateways/gateway.hpp"
#include "marshal/marshal.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01qdf {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, zeta, b, ldb, trans, wheret, m, n, ncolb, ifail);
ORVENF_WORK(WORK);

namespace {

bool is_option(char c, const char* letters) {
    for (; *letters; ++letters)
        if (c == *letters) return true;
    return false;
}

// When the routine accepts its arguments it reads N columns of a, ZETA(1..N)
// (WHERET "S") and NCOLB columns of b.
void check_sizes(const Values& v, const Workspace& w, std::string_view rname) {
    const std::int64_t M = v.v(m), N = v.v(n), NCOLB = v.v(ncolb);
    const char t = w.text(trans)[0], wh = w.text(wheret)[0];
    if (!is_option(t, "NnTtCc") || !is_option(wh, "IiSs") || M < N || N < 0 || v.v(lda) < M || NCOLB < 0 ||
        v.v(ldb) < M || N == 0 || NCOLB == 0)
        return;
    if (v.cols(a) < N) dimension_error(rname, orvenf::kArguments, a + 1, v.rows(a), v.cols(a), v.v(lda), N);
    if ((wh == 'S' || wh == 's') && v.numel(zeta) < N)
        dimension_error(rname, orvenf::kArguments, zeta + 1, v.numel(zeta), 1, N, 1);
    if (v.cols(b) < NCOLB) dimension_error(rname, orvenf::kArguments, b + 1, v.rows(b), v.cols(b), v.v(ldb), NCOLB);
}

}  // namespace

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda)},
    {lda, Int, early},
    {zeta, Real, vector},
    {b, Real, rows_by(ldb)},
    {ldb, Int, early},
    {trans, Text},
    {wheret, Text},
    {m, Int},
    {n, Int},
    {ncolb, Int, early},
    {ifail, Int},
};
constexpr WorkArray kWork[] = {{WORK, Real, Sz<ncolb> + one}};
constexpr Result kResults[] = {{b, Val<ldb>, cols<b>}, {ifail}};
constexpr Need kNeeds[] = {content(b, check_sizes)};

void call(const Workspace& w) {
    orven::F01QDF(w.text(trans)[0], w.text(wheret)[0], w.iv(m), w.iv(n), w.r(a), w.iv(lda), w.r(zeta),
                  w.iv(ncolb), w.r(b), w.iv(ldb), w.r(WORK), w.iv(ifail));
}

ORVENF_GATEWAY(f01qdf);
}  // namespace orvenf::gateways::f01qdf
