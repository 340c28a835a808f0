// [A, INFO] = orvenf('f07fdf', a, lda, uplo, n): Cholesky factorization.
#include "gateways/engine.hpp"
#include "orven/lu.hpp"

namespace orvenf {
namespace {

enum { A, LDA, UPLO, N, INFO };

const Arg kArgs[] = {
    {Kind::Real, of(2), kFree, false, A},
    {Kind::Integer, kOne, kOne, true, LDA},
    {Kind::String, kOne, kOne, false, UPLO},
    {Kind::Integer, kOne, kOne, false, N},
};
const Slot kSlots[] = {
    {Kind::Real, [](const Frame& f) { return f.cols(1) * f.s(2); }},
    {Kind::Integer, kUnit},
    {Kind::String, [](const Frame& f) { return f.numel(3); }},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
};
const Result kResults[] = {
    {Kind::Real, [](const Frame& f) { return f.v(2); }, [](const Frame& f) { return f.cols(1); }, A},
    {Kind::Integer, kUnit, kUnit, INFO},
};
const Need kNeeds[] = {{1, Need::Cols, [](const Frame& f) { return f.v(4); }}};

void call(const Workspace& w) {
    orven::F07FDF(w.text(UPLO)[0], w.iv(N), w.r(A), w.iv(LDA), w.iv(INFO));
}

}  // namespace

extern const Gateway f07fdf_gateway{"f07fdf", "a,lda,uplo,n ", kArgs, kSlots, kResults, kNeeds, call};

}  // namespace orvenf
