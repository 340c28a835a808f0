// [A, IFAIL] = orvenf('f01qef', a, lda, zeta, ncolq, n, wheret, m, ifail):
// the first NCOLQ columns of the Q of f01qcf's factorization.
#include "gateways/gateway.hpp"
#include "marshal/marshal.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01qef {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, zeta, ncolq, n, wheret, m, ifail);
ORVENF_WORK(WORK);

namespace {

// When the routine accepts its arguments it writes NCOLQ columns of a and
// reads ZETA(1..min(N, NCOLQ)) (WHERET "S").
void check_sizes(const Values& v, const Workspace& w, std::string_view rname) {
    const std::int64_t M = v.v(m), N = v.v(n), NCOLQ = v.v(ncolq);
    const char wh = w.text(wheret)[0];
    const bool sep = wh == 'S' || wh == 's';
    if (!(sep || wh == 'I' || wh == 'i') || M < N || N < 0 || NCOLQ < 0 || NCOLQ > M || v.v(lda) < M ||
        NCOLQ == 0)
        return;
    if (v.cols(a) < NCOLQ) dimension_error(rname, orvenf::kArguments, a + 1, v.rows(a), v.cols(a), v.v(lda), NCOLQ);
    const std::int64_t k = N < NCOLQ ? N : NCOLQ;
    if (sep && v.numel(zeta) < k) dimension_error(rname, orvenf::kArguments, zeta + 1, v.numel(zeta), 1, k, 1);
}

}  // namespace

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda)}, {lda, Int, early}, {zeta, Real, vector}, {ncolq, Int, early},
    {n, Int},                {wheret, Text},    {m, Int},             {ifail, Int},
};
constexpr WorkArray kWork[] = {{WORK, Real, Sz<ncolq> + one}};
constexpr Result kResults[] = {{a, Val<lda>, cols<a>}, {ifail}};
constexpr Need kNeeds[] = {content(a, check_sizes)};

void call(const Workspace& w) {
    orven::F01QEF(w.text(wheret)[0], w.iv(m), w.iv(n), w.iv(ncolq), w.r(a), w.iv(lda), w.r(zeta), w.r(WORK),
                  w.iv(ifail));
}

ORVENF_GATEWAY(f01qef);
}  // namespace orvenf::gateways::f01qef
