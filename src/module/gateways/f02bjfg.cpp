// SPDX-License-Identifier: BSD-3-Clause
// [ALPR, ALPI, BETA, V, ITS, IFAIL] = orvenf('f02bjf', a, ia, b, ib, iv,
// eps1, matv, n, ifail): eigenvalues, and optionally eigenvectors, of the
// real generalized eigenproblem A x = lambda B x by the QZ algorithm.
#include "gateways/gateway.hpp"
#include "marshal/marshal.hpp"
#include "orven/geneig.hpp"

namespace orvenf::gateways::f02bjf {
using namespace gw;

ORVENF_ARGUMENTS(a, ia, b, ib, iv, eps1, matv, n, ifail);
ORVENF_WORK(ALPR, ALPI, BETA, V, ITS);

namespace {

// V is written only when vectors are wanted: then it is N by N with
// leading dimension IV.
void check_v(const Values& v, const Workspace& w, std::string_view rname) {
    if (w.lv(matv) != 0 && v.v(iv) < v.v(n)) incorrect_dimension(rname, iv, v.v(iv), 1, v.v(n), 1);
}

}  // namespace

constexpr Argument kArguments[] = {
    {a, Real, matrix(ia, n)}, {ia, Int, early}, {b, Real, matrix(ib, n)},
    {ib, Int, early},         {iv, Int, early}, {eps1, Real},
    {matv, Logical},          {n, Int, early},  {ifail, Int},
};
constexpr WorkArray kWork[] = {
    {ALPR, Real, Sz<n>},      {ALPI, Real, Sz<n>}, {BETA, Real, Sz<n>},
    {V, Real, Sz<n>* Sz<iv>}, {ITS, Int, Sz<n>},
};
constexpr Result kResults[] = {
    {ALPR, Val<n>, one},  {ALPI, Val<n>, one}, {BETA, Val<n>, one},
    {V, Val<iv>, Val<n>}, {ITS, Val<n>, one},  {ifail},
};
// A and B are N by N with leading dimensions IA and IB.
constexpr Need kNeeds[] = {rows_at_least(a, Val<n>), rows_at_least(b, Val<n>), content(matv, check_v)};

void call(const Workspace& w) {
    orven::F02BJF(w.iv(n), w.r(a), w.iv(ia), w.r(b), w.iv(ib), *w.r(eps1), w.r(ALPR), w.r(ALPI), w.r(BETA),
                  w.lv(matv) != 0, w.r(V), w.iv(iv), w.i(ITS), w.iv(ifail));
}

ORVENF_GATEWAY(f02bjf);
}  // namespace orvenf::gateways::f02bjf
