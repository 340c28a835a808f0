// What the QR gateways, real (f01qcf, f01qdf, f01qef) and complex (f01rcf,
// f01rdf, f01ref), check of their arrays once their routine would accept
// the sizes: the columns, reflector scalars and right-hand sides the
// routine will touch must have been supplied.  Each takes the positions of
// the gateway's arguments, which differ between the two call forms.
#pragma once

#include <cstdint>
#include <string_view>

#include "gateways/gateway.hpp"
#include "marshal/marshal.hpp"

namespace orvenf::gateways::qr {

inline bool is_option(char c, const char* letters) {
    for (; *letters; ++letters)
        if (c == *letters) return true;
    return false;
}

// The factorization works on N columns of a.
inline void factor_sizes(const gw::Values& v, std::string_view rname, int a, int lda, int m, int n) {
    const std::int64_t M = v.v(m), N = v.v(n), LDA = v.v(lda);
    if (M >= N && N >= 0 && LDA >= M && v.cols(a) < N)
        gw::incorrect_dimension(rname, a, v.rows(a), v.cols(a), LDA, N);
}

// The product reads N columns of a, the scalars s(1..N) (WHERET "S") and
// NCOLB columns of b; TRANS takes one of TRANS_LETTERS.
struct ApplyArgs {
    int a, lda, s, b, ldb, trans, wheret, m, n, ncolb;
    const char* trans_letters;
};
inline void apply_sizes(const ApplyArgs& k, const gw::Values& v, const gw::Workspace& w, std::string_view rname) {
    const std::int64_t M = v.v(k.m), N = v.v(k.n), NCOLB = v.v(k.ncolb);
    const char t = w.text(k.trans)[0], wh = w.text(k.wheret)[0];
    if (!is_option(t, k.trans_letters) || !is_option(wh, "IiSs") || M < N || N < 0 || v.v(k.lda) < M ||
        NCOLB < 0 || v.v(k.ldb) < M || N == 0 || NCOLB == 0)
        return;
    if (v.cols(k.a) < N) gw::incorrect_dimension(rname, k.a, v.rows(k.a), v.cols(k.a), v.v(k.lda), N);
    if ((wh == 'S' || wh == 's') && v.numel(k.s) < N)
        gw::incorrect_dimension(rname, k.s, v.numel(k.s), 1, N, 1);
    if (v.cols(k.b) < NCOLB)
        gw::incorrect_dimension(rname, k.b, v.rows(k.b), v.cols(k.b), v.v(k.ldb), NCOLB);
}

// Forming Q writes NCOLQ columns of a and reads s(1..min(N, NCOLQ))
// (WHERET "S").
struct FormArgs {
    int a, lda, s, ncolq, n, wheret, m;
};
inline void form_sizes(const FormArgs& k, const gw::Values& v, const gw::Workspace& w, std::string_view rname) {
    const std::int64_t M = v.v(k.m), N = v.v(k.n), NCOLQ = v.v(k.ncolq);
    const char wh = w.text(k.wheret)[0];
    const bool sep = wh == 'S' || wh == 's';
    if (!(sep || wh == 'I' || wh == 'i') || M < N || N < 0 || NCOLQ < 0 || NCOLQ > M || v.v(k.lda) < M ||
        NCOLQ == 0)
        return;
    if (v.cols(k.a) < NCOLQ)
        gw::incorrect_dimension(rname, k.a, v.rows(k.a), v.cols(k.a), v.v(k.lda), NCOLQ);
    const std::int64_t kk = N < NCOLQ ? N : NCOLQ;
    if (sep && v.numel(k.s) < kk) gw::incorrect_dimension(rname, k.s, v.numel(k.s), 1, kk, 1);
}

}  // namespace orvenf::gateways::qr
