// [EVAL, IFAIL] = orvenf('f02aaf', a, ia, n, ifail): eigenvalues of a real
// symmetric matrix.
#include "gateways/engine.hpp"
#include "orven/symeig.hpp"

namespace orvenf {
namespace {

enum { A, IA, N, IFAIL, EVAL, WORK };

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
};
const Result kResults[] = {
    {Kind::Real, [](const Frame& f) { return f.v(3); }, kUnit, EVAL},
    {Kind::Integer, kUnit, kUnit, IFAIL},
};
// The routine reads an N by N matrix with leading dimension IA.
const Need kNeeds[] = {{1, Need::Rows, [](const Frame& f) { return f.v(3); }}};

void call(const Workspace& w) {
    orven::F02AAF(w.r(A), w.iv(IA), w.iv(N), w.r(EVAL), w.r(WORK), w.iv(IFAIL));
}

}  // namespace

extern const Gateway f02aaf_gateway{"f02aaf", "a,ia,n,ifail ", kArgs, kSlots, kResults, kNeeds, call};

}  // namespace orvenf
