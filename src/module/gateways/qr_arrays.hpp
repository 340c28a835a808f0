// SPDX-License-Identifier: BSD-3-Clause
// The arrays the QR routines read and write once they accept their
// arguments, for the gateways of the real (f01qcf, f01qdf, f01qef) and the
// complex (f01rcf, f01rdf, f01ref) routines.  Whether the routine accepts
// them is the routine's own check (orven/orthogonal.hpp); a gateway asks it
// first, then checks here that the caller supplied what the routine will
// touch.  The arrays are named by the gateway's argument names.
#pragma once

#include <cstdint>
#include <string_view>

#include "gateways/gateway.hpp"
#include "orven/orthogonal.hpp"

namespace orvenf::gateways::qr {

inline bool separate(char wheret) { return wheret == 'S' || wheret == 's'; }

// The factorization works on N columns of a.
inline void factor_reads(const gw::Values& v, std::string_view rname, const orven::FactorArguments& call,
                         int a) {
    if (v.cols(a) < call.N) gw::incorrect_dimension(rname, a, v.rows(a), v.cols(a), call.LDA, call.N);
}

// Applying Q reads N columns of a, the scalars s(1..N) when they are kept
// separately (WHERET "S") and NCOLB columns of b; nothing when N or NCOLB
// is 0.
struct ApplyArrays {
    int a, s, b;
};
inline void apply_reads(const gw::Values& v, std::string_view rname, const orven::ApplyQArguments& call,
                        ApplyArrays k) {
    if (call.N == 0 || call.NCOLB == 0) return;
    if (v.cols(k.a) < call.N) gw::incorrect_dimension(rname, k.a, v.rows(k.a), v.cols(k.a), call.LDA, call.N);
    if (separate(call.WHERET) && v.numel(k.s) < call.N)
        gw::incorrect_dimension(rname, k.s, v.numel(k.s), 1, call.N, 1);
    if (v.cols(k.b) < call.NCOLB)
        gw::incorrect_dimension(rname, k.b, v.rows(k.b), v.cols(k.b), call.LDB, call.NCOLB);
}

// Forming Q writes NCOLQ columns of a and reads s(1..min(N, NCOLQ)) when
// the scalars are kept separately; nothing when NCOLQ is 0.
struct FormArrays {
    int a, s;
};
inline void form_reads(const gw::Values& v, std::string_view rname, const orven::FormQArguments& call,
                       FormArrays k) {
    if (call.NCOLQ == 0) return;
    if (v.cols(k.a) < call.NCOLQ)
        gw::incorrect_dimension(rname, k.a, v.rows(k.a), v.cols(k.a), call.LDA, call.NCOLQ);
    const int kk = call.N < call.NCOLQ ? call.N : call.NCOLQ;
    if (separate(call.WHERET) && v.numel(k.s) < kk)
        gw::incorrect_dimension(rname, k.s, v.numel(k.s), 1, kk, 1);
}

// The singular value decompositions (f02wef, f02xef) take the same
// arguments apart from their work arrays.  svd_call gathers the routine's
// own arguments; svd_reads checks, once the routine accepts them with M
// and N both nonzero (it checks nothing otherwise), that a and b hold the N
// and NCOLB columns it works on, and returns false when it does not work
// on them.  LDPT is the leading dimension of the right-hand factor (ldph
// in the complex routine).
struct SvdArrays {
    int a, lda, b, ldb, ncolb, m, n, wantq, ldq, wantp, ldpt;
};
inline orven::SvdArguments svd_call(const gw::Values& v, const gw::Workspace& w, const SvdArrays& k) {
    return {.M = v.integer(k.m),
            .N = v.integer(k.n),
            .LDA = v.integer(k.lda),
            .NCOLB = v.integer(k.ncolb),
            .LDB = v.integer(k.ldb),
            .WANTQ = w.lv(k.wantq) != 0,
            .LDQ = v.integer(k.ldq),
            .WANTP = w.lv(k.wantp) != 0,
            .LDPT = v.integer(k.ldpt)};
}
inline bool svd_reads(const gw::Values& v, std::string_view rname, bool accepted, const SvdArrays& k) {
    const std::int64_t M = v.v(k.m), N = v.v(k.n), NCOLB = v.v(k.ncolb);
    if (M <= 0 || N <= 0 || !accepted) return false;
    if (v.cols(k.a) < N) gw::incorrect_dimension(rname, k.a, v.rows(k.a), v.cols(k.a), v.v(k.lda), N);
    if (NCOLB > 0 && v.cols(k.b) < NCOLB)
        gw::incorrect_dimension(rname, k.b, v.rows(k.b), v.cols(k.b), v.v(k.ldb), NCOLB);
    return true;
}

}  // namespace orvenf::gateways::qr
