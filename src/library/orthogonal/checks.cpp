// SPDX-License-Identifier: BSD-3-Clause
// The argument checks of the QR, RQ and SVD routines, each in the order its
// routine reports the failures.  Real and complex twins check the same
// things, except the option letters of TRANS (Q' for a real Q, Q^H for a
// complex one) and the name of the last leading dimension of the SVD.
//
// When a call has nothing to do, the twins part ways: F01QCF, F01QDF and
// F01QEF check their arguments first and then return at once (N = 0,
// min(N, NCOLB) = 0, NCOLQ = 0), so an invalid argument is reported even
// then; F01RCF, F01RDF and F01REF return at once before any check, so such
// a call succeeds whatever its other arguments.  Each routine keeps the
// order it has always had (the routines say so in their comments); the
// checks below are the same either way.
#include <iterator>
#include <string_view>

#include "orven/detail/option.hpp"
#include "orven/orthogonal.hpp"

namespace orven {
namespace {

// Adds the failures in the order they are found.
class Check {
public:
    void number(bool failed, const char* name, int value) {
        if (failed) add({name, false, value, ' '});
    }
    void letter(bool failed, const char* name, char value) {
        if (failed) add({name, true, 0, value});
    }
    ArgumentCheck result() const { return c_; }

private:
    void add(InvalidArgument a) {
        if (c_.count < static_cast<int>(std::size(c_.invalid))) c_.invalid[c_.count++] = a;
    }
    ArgumentCheck c_;
};

ArgumentCheck qr_factor(const FactorArguments& a) {
    Check c;
    c.number(a.M < a.N, "M", a.M);
    c.number(a.N < 0, "N", a.N);
    c.number(a.LDA < a.M, "LDA", a.LDA);
    return c.result();
}

ArgumentCheck rq_factor(const FactorArguments& a) {
    Check c;
    c.number(a.M < 0, "M", a.M);
    c.number(a.N < a.M, "N", a.N);
    c.number(a.LDA < a.M, "LDA", a.LDA);
    return c.result();
}

ArgumentCheck apply_q(const ApplyQArguments& a, std::string_view trans_letters) {
    Check c;
    c.letter(!detail::option_in(a.TRANS, trans_letters), "TRANS", a.TRANS);
    c.letter(!detail::option_in(a.WHERET, "IS"), "WHERET", a.WHERET);
    c.number(a.M < a.N, "M", a.M);
    c.number(a.N < 0, "N", a.N);
    c.number(a.LDA < a.M, "LDA", a.LDA);
    c.number(a.NCOLB < 0, "NCOLB", a.NCOLB);
    c.number(a.LDB < a.M, "LDB", a.LDB);
    return c.result();
}

ArgumentCheck form_q(const FormQArguments& a) {
    Check c;
    c.letter(!detail::option_in(a.WHERET, "IS"), "WHERET", a.WHERET);
    c.number(a.M < a.N, "M", a.M);
    c.number(a.N < 0, "N", a.N);
    c.number(a.NCOLQ < 0 || a.NCOLQ > a.M, "NCOLQ", a.NCOLQ);
    c.number(a.LDA < a.M, "LDA", a.LDA);
    return c.result();
}

ArgumentCheck form_p(const FormPArguments& a) {
    Check c;
    c.letter(!detail::option_in(a.WHERET, "IS"), "WHERET", a.WHERET);
    c.number(a.M < 0, "M", a.M);
    c.number(a.N < a.M, "N", a.N);
    c.number(a.NROWP < 0 || a.NROWP > a.N, "NROWP", a.NROWP);
    c.number(a.LDA < (a.M > a.NROWP ? a.M : a.NROWP), "LDA", a.LDA);
    return c.result();
}

// The leading dimensions of B, Q and P' are checked only where the routine
// uses the array: B when it has columns, Q (M by M) when M < N and Q is
// wanted, P' (N by N) when M >= N and both are wanted.
ArgumentCheck svd(const SvdArguments& a, const char* pt_name) {
    Check c;
    c.number(a.M < 0, "M", a.M);
    c.number(a.N < 0, "N", a.N);
    c.number(a.LDA < a.M, "LDA", a.LDA);
    c.number(a.NCOLB < 0, "NCOLB", a.NCOLB);
    c.number(a.LDB < a.M && a.NCOLB > 0, "LDB", a.LDB);
    c.number(a.LDQ < a.M && a.M < a.N && a.WANTQ, "LDQ", a.LDQ);
    c.number(a.LDPT < a.N && a.M >= a.N && a.WANTQ && a.WANTP, pt_name, a.LDPT);
    return c.result();
}

}  // namespace

ArgumentCheck f01qcf_check(const FactorArguments& a) { return qr_factor(a); }
ArgumentCheck f01rcf_check(const FactorArguments& a) { return qr_factor(a); }
ArgumentCheck f01qjf_check(const FactorArguments& a) { return rq_factor(a); }
ArgumentCheck f01rjf_check(const FactorArguments& a) { return rq_factor(a); }
ArgumentCheck f01qdf_check(const ApplyQArguments& a) { return apply_q(a, "NTC"); }
ArgumentCheck f01rdf_check(const ApplyQArguments& a) { return apply_q(a, "NC"); }
ArgumentCheck f01qef_check(const FormQArguments& a) { return form_q(a); }
ArgumentCheck f01ref_check(const FormQArguments& a) { return form_q(a); }
ArgumentCheck f01qkf_check(const FormPArguments& a) { return form_p(a); }
ArgumentCheck f01rkf_check(const FormPArguments& a) { return form_p(a); }
ArgumentCheck f02wef_check(const SvdArguments& a) { return svd(a, "LDPT"); }
ArgumentCheck f02xef_check(const SvdArguments& a) { return svd(a, "LDPH"); }

}  // namespace orven
