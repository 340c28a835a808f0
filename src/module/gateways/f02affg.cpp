// [EVALR, EVALI, ITS, IFAIL] = orvenf('f02aff', a, ia, n, ifail):
// eigenvalues of a real general matrix.
#include "gateways/engine.hpp"
#include "orven/nseig.hpp"

namespace orvenf {
namespace {

enum { A, IA, N, IFAIL, EVALR, EVALI, ITS };

const Arg kArgs[] = {
    {Kind::Real, of(2), of(3), false, A},
    {Kind::Integer, kOne, kOne, true, IA},
    {Kind::Integer, kOne, kOne, true, N},
    {Kind::Integer, kOne, kOne, false, IFAIL},
};
const Slot kSlots[] = {
    {Kind::Real, [](const Frame& f) { return f.s(3) * f.s(2); }},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Real, [](const Frame& f) { return f.s(3); }},
    {Kind::Real, [](const Frame& f) { return f.s(3); }},
    {Kind::Integer, [](const Frame& f) { return f.s(3); }},
};
const Result kResults[] = {
    {Kind::Real, [](const Frame& f) { return f.v(3); }, kUnit, EVALR},
    {Kind::Real, [](const Frame& f) { return f.v(3); }, kUnit, EVALI},
    {Kind::Integer, [](const Frame& f) { return f.v(3); }, kUnit, ITS},
    {Kind::Integer, kUnit, kUnit, IFAIL},
};
const Need kNeeds[] = {{1, Need::Rows, [](const Frame& f) { return f.v(3); }}};

void call(const Workspace& w) {
    orven::F02AFF(w.r(A), w.iv(IA), w.iv(N), w.r(EVALR), w.r(EVALI), w.i(ITS), w.iv(IFAIL));
}

}  // namespace

extern const Gateway f02aff_gateway{"f02aff", "a,ia,n,ifail ", kArgs, kSlots, kResults, kNeeds, call};

}  // namespace orvenf
