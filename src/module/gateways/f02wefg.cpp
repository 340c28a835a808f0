// SPDX-License-Identifier: BSD-3-Clause
// [A, Q, SV, PT, B, IFAIL] = orvenf('f02wef', a, lda, ldb, ldq, ldpt, work,
// wantp, wantq, b, ncolb, m, n, ifail): singular value decomposition of a
// real M by N matrix.  The caller supplies the work array.
#include "gateways/gateway.hpp"
#include "gateways/qr_arrays.hpp"
#include "marshal/marshal.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::f02wef {
using namespace gw;

ORVENF_ARGUMENTS(a, lda, ldb, ldq, ldpt, work, wantp, wantq, b, ncolb, m, n, ifail);
ORVENF_WORK(Q, SV, PT);

namespace {

// Once the routine accepts its arguments it works on N columns of a,
// NCOLB columns of b and the length of work that its layout takes for these
// sizes and options.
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
                          .ldpt = ldpt};
    const orven::SvdArguments call = qr::svd_call(v, w, k);
    if (!qr::svd_reads(v, rname, orven::f02wef_check(call).accepted(), k)) return;
    const std::int64_t need = orven::f02wef_work_length(call.M, call.N, call.NCOLB, call.WANTQ, call.WANTP);
    if (v.numel(work) < need) incorrect_dimension(rname, work, v.numel(work), 1, need, 1);
}

}  // namespace

constexpr Argument kArguments[] = {
    {a, Real, rows_by(lda)},
    {lda, Int, early},
    {ldb, Int, early},
    {ldq, Int, early},
    {ldpt, Int, early},
    {work, Real, vector},
    {wantp, Logical},
    {wantq, Logical},
    {b, Real, rows_by(ldb)},
    {ncolb, Int},
    {m, Int, early},
    {n, Int, early},
    {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {Q, Real, Sz<ldq>* Sz<ldq>},
    {SV, Real, min(Sz<m>, Sz<n>)},
    {PT, Real, Sz<ldpt>* Sz<ldpt>},
};
constexpr Result kResults[] = {
    {a, Val<lda>, cols<a>},     {Q, Val<ldq>, Val<ldq>}, {SV, min(Val<m>, Val<n>), one},
    {PT, Val<ldpt>, Val<ldpt>}, {b, Val<ldb>, cols<b>},  {ifail},
};
constexpr Need kNeeds[] = {content(work, check_sizes)};

void call(const Workspace& w) {
    orven::F02WEF(w.iv(m), w.iv(n), w.r(a), w.iv(lda), w.iv(ncolb), w.r(b), w.iv(ldb), w.lv(wantq) != 0,
                  w.r(Q), w.iv(ldq), w.r(SV), w.lv(wantp) != 0, w.r(PT), w.iv(ldpt), w.r(work), w.iv(ifail));
}

ORVENF_GATEWAY(f02wef);
}  // namespace orvenf::gateways::f02wef
