// [A, IFAIL] = orvenf('f01qef', a, lda, zeta, ncolq, n, wheret, m, ifail):
// the first NCOLQ columns of the Q of f01qcf's factorization.
#include "gateways/gateway.hpp"
#include "gateways/qr_sizes.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01qef {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, zeta, ncolq, n, wheret, m, ifail);
ORVENF_WORK(WORK);

namespace {

void check_sizes(const Values& v, const Workspace& w, std::string_view rname) {
    qr::form_sizes({a, lda, zeta, ncolq, n, wheret, m}, v, w, rname);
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
