// [A, IPIV, INFO] = orvenf('f07adf', a, lda, m, n): LU factorization.
#include "gateways/engine.hpp"
#include "orven/lu.hpp"

namespace orvenf {
namespace {

enum { A, LDA, M, N, IPIV, INFO };

const Arg kArgs[] = {
    {Kind::Real, of(2), kFree, false, A},
    {Kind::Integer, kOne, kOne, true, LDA},
    {Kind::Integer, kOne, kOne, true, M},
    {Kind::Integer, kOne, kOne, true, N},
};
const Slot kSlots[] = {
    {Kind::Real, [](const Frame& f) { return f.cols(1) * f.s(2); }},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, [](const Frame& f) { return max1(std::min(f.s(3), f.s(4))); }},
    {Kind::Integer, kUnit},
};
const Result kResults[] = {
    {Kind::Real, [](const Frame& f) { return f.v(2); }, [](const Frame& f) { return f.cols(1); }, A},
    {Kind::Integer, [](const Frame& f) { return max1(std::min(f.v(3), f.v(4))); }, kUnit, IPIV},
    {Kind::Integer, kUnit, kUnit, INFO},
};
// The routine works on N columns of a.
const Need kNeeds[] = {{1, Need::Cols, [](const Frame& f) { return f.v(4); }}};

void call(const Workspace& w) {
    orven::F07ADF(w.iv(M), w.iv(N), w.r(A), w.iv(LDA), w.i(IPIV), w.iv(INFO));
}

}  // namespace

extern const Gateway f07adf_gateway{"f07adf", "a,lda,m,n ", kArgs, kSlots, kResults, kNeeds, call};

}  // namespace orvenf
