// [A, THETA, IFAIL] = orvenf('f01rcf', a, lda, m, n, ifail): QR
// factorization of a complex M by N matrix, M >= N, R with a real diagonal.
#include "gateways/gateway.hpp"
#include "gateways/qr_sizes.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f01rcf {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, m, n, ifail);
ORVENF_WORK(THETA);

namespace {

void check_a(const Values& v, const Workspace&, std::string_view rname) { qr::factor_sizes(v, rname, a, lda, m, n); }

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
