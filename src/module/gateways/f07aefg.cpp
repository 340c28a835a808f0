// [B, INFO] = orvenf('f07aef', a, lda, ipiv, b, ldb, trans, n, nrhs):
// solve with the LU factors of f07adf.
#include "gateways/engine.hpp"
#include "orven/lu.hpp"

namespace orvenf {
namespace {

enum { A, LDA, IPIV, B, LDB, TRANS, N, NRHS, INFO };

const Arg kArgs[] = {
    {Kind::Real, of(2), kFree, false, A},
    {Kind::Integer, kOne, kOne, true, LDA},
    {Kind::Integer, kFree, kOne, false, IPIV},
    {Kind::Real, of(5), kFree, false, B},
    {Kind::Integer, kOne, kOne, true, LDB},
    {Kind::String, kOne, kOne, false, TRANS},
    {Kind::Integer, kOne, kOne, false, N},
    {Kind::Integer, kOne, kOne, false, NRHS},
};
const Slot kSlots[] = {
    {Kind::Real, [](const Frame& f) { return f.cols(1) * f.s(2); }},
    {Kind::Integer, kUnit},
    {Kind::Integer, [](const Frame& f) { return f.numel(3); }},
    {Kind::Real, [](const Frame& f) { return f.cols(4) * f.s(5); }},
    {Kind::Integer, kUnit},
    {Kind::String, [](const Frame& f) { return f.numel(6); }},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
    {Kind::Integer, kUnit},
};
const Result kResults[] = {
    {Kind::Real, [](const Frame& f) { return f.v(5); }, [](const Frame& f) { return f.cols(4); }, B},
    {Kind::Integer, kUnit, kUnit, INFO},
};
// N columns of a, N pivots that stay inside the matrix, NRHS columns of b.
const Need kNeeds[] = {
    {1, Need::Cols, [](const Frame& f) { return f.v(7); }},
    {3, Need::Length, [](const Frame& f) { return f.v(7); }},
    {3, Need::Indices, [](const Frame& f) { return f.v(7); }},
    {4, Need::Cols, [](const Frame& f) { return f.v(8); }},
};

void call(const Workspace& w) {
    orven::F07AEF(w.text(TRANS)[0], w.iv(N), w.iv(NRHS), w.r(A), w.iv(LDA), w.i(IPIV), w.r(B),
                  w.iv(LDB), w.iv(INFO));
}

}  // namespace

extern const Gateway f07aef_gateway{"f07aef", "a,lda,ipiv,b,ldb,trans,n,nrhs ", kArgs, kSlots, kResults,
                                    kNeeds, call};

}  // namespace orvenf
