// [EVALR, EVALI, VR, VI, ITS, IFAIL] = orvenf('f02agf', a, ia, ivr, ivi, n,
// ifail): eigenvalues and eigenvectors of a real general matrix.
#include "gateways/engine.hpp"
#include "orven/nseig.hpp"

namespace orvenf {
namespace {

enum { A, IA, IVR, IVI, N, IFAIL, EVALR, EVALI, VR, VI, ITS };

const Arg kArgs[] = {
    {Kind::Real, of(2), of(5), false, A},
    {Kind::Integer, kOne, kOne, true, IA},
    {Kind::Integer, kOne, kOne, true, IVR},
    {Kind::Integer, kOne, kOne, true, IVI},
    {Kind::Integer, kOne, kOne, true, N},
    {Kind::Integer, kOne, kOne, false, IFAIL},
};
const Slot kSlots[] = {
    {Kind::Real, [](const Frame& f) { return f.s(5) * f.s(2); }},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Real, [](const Frame& f) { return f.s(5); }},
    {Kind::Real, [](const Frame& f) { return f.s(5); }},
    {Kind::Real, [](const Frame& f) { return f.s(5) * f.s(3); }},
    {Kind::Real, [](const Frame& f) { return f.s(5) * f.s(4); }},
    {Kind::Integer, [](const Frame& f) { return f.s(5); }},
};
const Result kResults[] = {
    {Kind::Real, [](const Frame& f) { return f.v(5); }, kUnit, EVALR},
    {Kind::Real, [](const Frame& f) { return f.v(5); }, kUnit, EVALI},
    {Kind::Real, [](const Frame& f) { return f.v(3); }, [](const Frame& f) { return f.v(5); }, VR},
    {Kind::Real, [](const Frame& f) { return f.v(4); }, [](const Frame& f) { return f.v(5); }, VI},
    {Kind::Integer, [](const Frame& f) { return f.v(5); }, kUnit, ITS},
    {Kind::Integer, kUnit, kUnit, IFAIL},
};
const Need kNeeds[] = {
    {1, Need::Rows, [](const Frame& f) { return f.v(5); }},
    {3, Need::Value, [](const Frame& f) { return f.v(5); }},
    {4, Need::Value, [](const Frame& f) { return f.v(5); }},
};

void call(const Workspace& w) {
    orven::F02AGF(w.r(A), w.iv(IA), w.iv(N), w.r(EVALR), w.r(EVALI), w.r(VR), w.iv(IVR), w.r(VI),
                  w.iv(IVI), w.i(ITS), w.iv(IFAIL));
}

}  // namespace

extern const Gateway f02agf_gateway{"f02agf", "a,ia,ivr,ivi,n,ifail ", kArgs, kSlots, kResults, kNeeds,
                                    call};

}  // namespace orvenf
