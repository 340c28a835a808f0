// SPDX-License-Identifier: BSD-3-Clause
// [A, Q, SV, PH, B, IFAIL] = orvenf('f02xef', a, rwork, wantp, wantq, lda,
// ldb, b, ncolb, ldq, ldph, cwork, m, n, ifail): singular value
// decomposition of a complex M by N matrix (a real a is taken with zero
// imaginary parts).  The caller supplies both work arrays.
#include "gateways/gateway.hpp"
#include "gateways/qr_arrays.hpp"
#include "marshal/marshal.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f02xef {
using namespace gw;

ORVENF_ARGUMENTS(a, rwork, wantp, wantq, lda, ldb, b, ncolb, ldq, ldph, cwork, m, n, ifail);
ORVENF_WORK(Q, SV, PH);

namespace {

// Once the routine accepts its arguments it works on N columns of a,
// NCOLB columns of b and the lengths of rwork and cwork that its layout
// takes for these sizes and options.
void check_sizes(const Values& v, const Workspace& w, std::string_view rname) {
    const qr::SvdArrays k{.a = a,
                          .lda = lda,
                          .b = b,
                          .ldb = ldb,
                          .ncolb = ncolb,
                          .m = m,
                          .n = n,
                          .wantq = wantq,
                          .ldq = ldq,
                          .wantp = wantp,
                          .ldpt = ldph};
    const orven::SvdArguments call = qr::svd_call(v, w, k);
    if (!qr::svd_reads(v, rname, orven::f02xef_check(call).accepted(), k)) return;
    long lr, lc;
    orven::f02xef_work_lengths(call.M, call.N, call.NCOLB, call.WANTQ, call.WANTP, lr, lc);
    if (v.numel(rwork) < lr) incorrect_dimension(rname, rwork, v.numel(rwork), 1, lr, 1);
    if (v.numel(cwork) < lc) incorrect_dimension(rname, cwork, v.numel(cwork), 1, lc, 1);
}

}  // namespace

constexpr Argument kArguments[] = {
    {a, Cplx, rows_by(lda)}, {rwork, Real, vector},   {wantp, Logical}, {wantq, Logical},  {lda, Int, early},
    {ldb, Int, early},       {b, Cplx, rows_by(ldb)}, {ncolb, Int},     {ldq, Int, early}, {ldph, Int, early},
    {cwork, Cplx, vector},   {m, Int, early},         {n, Int, early},  {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {Q, Cplx, Sz<ldq>* Sz<ldq>},
    {SV, Real, min(Sz<m>, Sz<n>)},
    {PH, Cplx, Sz<ldph>* Sz<ldph>},
};
constexpr Result kResults[] = {
    {a, Val<lda>, cols<a>},     {Q, Val<ldq>, Val<ldq>}, {SV, min(Val<m>, Val<n>), one},
    {PH, Val<ldph>, Val<ldph>}, {b, Val<ldb>, cols<b>},  {ifail},
};
constexpr Need kNeeds[] = {content(cwork, check_sizes)};

// The workspace holds complex numbers as pairs of doubles, the library's
// Complex.
orven::Complex* z(double* p) { return reinterpret_cast<orven::Complex*>(p); }

void call(const Workspace& w) {
    orven::F02XEF(w.iv(m), w.iv(n), z(w.c(a)), w.iv(lda), w.iv(ncolb), z(w.c(b)), w.iv(ldb), w.lv(wantq) != 0,
                  z(w.c(Q)), w.iv(ldq), w.r(SV), w.lv(wantp) != 0, z(w.c(PH)), w.iv(ldph), w.r(rwork),
                  z(w.c(cwork)), w.iv(ifail));
}

ORVENF_GATEWAY(f02xef);
}  // namespace orvenf::gateways::f02xef
