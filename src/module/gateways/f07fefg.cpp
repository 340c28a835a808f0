// [B, INFO] = orvenf('f07fef', a, lda, b, ldb, uplo, n, nrhs): solve with
// the Cholesky factor of f07fdf.
#include "gateways/engine.hpp"
#include "orven/lu.hpp"

namespace orvenf {
namespace {

enum { A, LDA, B, LDB, UPLO, N, NRHS, INFO };

const Arg kArgs[] = {
    {Kind::Real, of(2), kFree, false, A},
    {Kind::Integer, kOne, kOne, true, LDA},
    {Kind::Real, of(4), kFree, false, B},
    {Kind::Integer, kOne, kOne, true, LDB},
    {Kind::String, kOne, kOne, false, UPLO},
    {Kind::Integer, kOne, kOne, false, N},
    {Kind::Integer, kOne, kOne, false, NRHS},
};
const Slot kSlots[] = {
    {Kind::Real, [](const Frame& f) { return f.cols(1) * f.s(2); }},
    {Kind::Integer, kUnit},
    {Kind::Real, [](const Frame& f) { return f.cols(3) * f.s(4); }},
    {Kind::Integer, kUnit},
    {Kind::String, [](const Frame& f) { return f.numel(5); }},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
};
const Result kResults[] = {
    {Kind::Real, [](const Frame& f) { return f.v(4); }, [](const Frame& f) { return f.cols(3); }, B},
    {Kind::Integer, kUnit, kUnit, INFO},
};
const Need kNeeds[] = {
    {1, Need::Cols, [](const Frame& f) { return f.v(6); }},
    {3, Need::Cols, [](const Frame& f) { return f.v(7); }},
};

void call(const Workspace& w) {
    orven::F07FEF(w.text(UPLO)[0], w.iv(N), w.iv(NRHS), w.r(A), w.iv(LDA), w.r(B), w.iv(LDB),
                  w.iv(INFO));
}

}  // namespace

extern const Gateway f07fef_gateway{"f07fef", "a,lda,b,ldb,uplo,n,nrhs ", kArgs, kSlots, kResults,
                                    kNeeds, call};

}  // namespace orvenf
