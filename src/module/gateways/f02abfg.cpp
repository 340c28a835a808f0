// [EVAL, V, IFAIL] = orvenf('f02abf', a, ia, iv, n, ifail): eigenvalues
// and eigenvectors of a real symmetric matrix.
#include "gateways/engine.hpp"
#include "orven/symeig.hpp"

namespace orvenf {
namespace {

enum { A, IA, IV, N, IFAIL, EVAL, V, WORK };

const Arg kArgs[] = {
    {Kind::Real, of(2), of(4), false, A},
    {Kind::Integer, kOne, kOne, true, IA},
    {Kind::Integer, kOne, kOne, true, IV},
    {Kind::Integer, kOne, kOne, true, N},
    {Kind::Integer, kOne, kOne, false, IFAIL},
};
const Slot kSlots[] = {
    {Kind::Real, [](const Frame& f) { return f.s(4) * f.s(2); }},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Real, [](const Frame& f) { return f.s(4); }},
    {Kind::Real, [](const Frame& f) { return f.s(4) * f.s(3); }},
    {Kind::Real, [](const Frame& f) { return f.s(4); }},
};
const Result kResults[] = {
    {Kind::Real, [](const Frame& f) { return f.v(4); }, kUnit, EVAL},
    {Kind::Real, [](const Frame& f) { return f.v(3); }, [](const Frame& f) { return f.v(4); }, V},
    {Kind::Integer, kUnit, kUnit, IFAIL},
};
// N by N matrices with leading dimensions IA and IV.
const Need kNeeds[] = {
    {1, Need::Rows, [](const Frame& f) { return f.v(4); }},
    {3, Need::Value, [](const Frame& f) { return f.v(4); }},
};

void call(const Workspace& w) {
    orven::F02ABF(w.r(A), w.iv(IA), w.iv(N), w.r(EVAL), w.r(V), w.iv(IV), w.r(WORK), w.iv(IFAIL));
}

}  // namespace

extern const Gateway f02abf_gateway{"f02abf", "a,ia,iv,n,ifail ", kArgs, kSlots, kResults, kNeeds, call};

}  // namespace orvenf
