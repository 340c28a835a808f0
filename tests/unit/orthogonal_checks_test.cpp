// SPDX-License-Identifier: BSD-3-Clause
// The argument checks of the QR, RQ and SVD routines (orthogonal.hpp): each
// lists what its routine refuses, in the order of the routine's records,
// and the routine reports exactly that list.  With nothing to do the real
// QR routines still check, the complex ones return at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "capture.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"

using namespace orven;

namespace {

// Arrays large enough for every call below.
struct Arrays {
    // One buffer serves every array a call needs: A at the start, the other arrays and workspace
    // at offsets 100, 110, 120, 130, 140, 150 and 200, kept apart by the small M and N used below.
    std::vector<double> r = std::vector<double>(256, 0.0);
    // The complex routines take their arrays from here; F02XEF also takes its real arrays from r.
    std::vector<Complex> c = std::vector<Complex>(256, Complex{0.0, 0.0});
};

// Collects the names of the first count entries of check.invalid, in their stored order, for
// comparison with the expected list.
std::vector<std::string> names(const ArgumentCheck& check) {
    std::vector<std::string> out;
    for (int i = 0; i < check.count; ++i) out.push_back(check.invalid[i].name);
    return out;
}

// The parameters the routine's records name, in order.
std::vector<std::string> reported(const std::vector<std::string>& lines) {
    // Parses the captured output lines: rfind(head, 0) == 0 is a prefix test, and the name is the
    // text after head up to the next space, so a line " *****  Parameter  LDA ..." gives "LDA";
    // with no space after it, npos makes substr take the rest of the line.
    std::vector<std::string> out;
    const std::string head = " *****  Parameter  ";
    for (const std::string& l : lines)
        if (l.rfind(head, 0) == 0)
            out.push_back(l.substr(head.size(), l.find(' ', head.size()) - head.size()));
    return out;
}

// One call of one routine: its check, the call itself with the same arguments, and the names the
// check is expected to refuse.
struct Case {
    const char* what;
    std::function<ArgumentCheck()> check;
    // The lambda passes f to the routine as IFAIL and returns what the routine leaves there; the
    // loop passes -1.
    std::function<int(Arrays&, int ifail)> call;  // returns IFAIL
    std::vector<std::string> refused;
    // Set for the complex routines with nothing to do: the check still refuses names, yet the
    // routine returns IFAIL 0 and prints nothing.
    bool returns_first = false;  // returns 0 before checking
};

TEST(ArgumentChecks, EachRoutineReportsWhatItsCheckFinds) {
    using V = std::vector<std::string>;
    // Each case's refused list is written in the order of the routine's records, which the check
    // must reproduce.
    const Case cases[] = {
        {"F01QCF valid", [] { return f01qcf_check({.M = 3, .N = 2, .LDA = 3}); },
         [](Arrays& x, int f) {
             F01QCF(3, 2, x.r.data(), 3, x.r.data() + 100, f);
             return f;
         },
         V{}},
        {"F01QCF all wrong", [] { return f01qcf_check({.M = -3, .N = -1, .LDA = -4}); },
         [](Arrays& x, int f) {
             F01QCF(-3, -1, x.r.data(), -4, x.r.data() + 100, f);
             return f;
         },
         V{"M", "N", "LDA"}},
        {"F01QCF nothing to do", [] { return f01qcf_check({.M = -1, .N = 0, .LDA = -2}); },
         [](Arrays& x, int f) {
             // N = 0 leaves nothing to do, yet the real QR routine still refuses M and LDA.
             F01QCF(-1, 0, x.r.data(), -2, x.r.data() + 100, f);
             return f;
         },
         V{"M", "LDA"}},
        {"F01RCF nothing to do", [] { return f01rcf_check({.M = -1, .N = 0, .LDA = -2}); },
         [](Arrays& x, int f) {
             // The complex counterpart of the case above returns at once, so returns_first is set.
             F01RCF(-1, 0, x.c.data(), -2, x.c.data() + 100, f);
             return f;
         },
         V{"M", "LDA"}, true},
        {"F01RCF LDA", [] { return f01rcf_check({.M = 3, .N = 2, .LDA = 2}); },
         [](Arrays& x, int f) {
             // LDA = 2 is below M = 3, and LDA is the only name refused.
             F01RCF(3, 2, x.c.data(), 2, x.c.data() + 100, f);
             return f;
         },
         V{"LDA"}},
        {"F01QJF", [] { return f01qjf_check({.M = 3, .N = 2, .LDA = 2}); },
         [](Arrays& x, int f) {
             // With M = 3 and N = 2, both N and LDA = 2 are refused here, where F01QCF above
             // accepts M = 3, N = 2.
             F01QJF(3, 2, x.r.data(), 2, x.r.data() + 100, f);
             return f;
         },
         V{"N", "LDA"}},
        {"F01RJF", [] { return f01rjf_check({.M = -1, .N = 2, .LDA = 2}); },
         [](Arrays& x, int f) {
             F01RJF(-1, 2, x.c.data(), 2, x.c.data() + 100, f);
             return f;
         },
         V{"M"}},
        {"F01QDF",
         [] {
             // Lower-case 'c' passes as TRANS while 'x' is refused as WHERET; M, LDA, the negative
             // NCOLB and LDB are refused too.
             return f01qdf_check(
                 {.TRANS = 'c', .WHERET = 'x', .M = 2, .N = 3, .LDA = 1, .NCOLB = -1, .LDB = 1});
         },
         [](Arrays& x, int f) {
             F01QDF('c', 'x', 2, 3, x.r.data(), 1, x.r.data() + 100, -1, x.r.data() + 150, 1,
                    x.r.data() + 200, f);
             return f;
         },
         V{"WHERET", "M", "LDA", "NCOLB", "LDB"}},
        {"F01QDF nothing to do",
         [] {
             // NCOLB = 0 does not stop this real routine from checking: 'Q' is still refused as
             // TRANS.
             return f01qdf_check(
                 {.TRANS = 'Q', .WHERET = 'S', .M = 3, .N = 2, .LDA = 3, .NCOLB = 0, .LDB = 3});
         },
         [](Arrays& x, int f) {
             F01QDF('Q', 'S', 3, 2, x.r.data(), 3, x.r.data() + 100, 0, x.r.data() + 150, 3, x.r.data() + 200,
                    f);
             return f;
         },
         V{"TRANS"}},
        {"F01RDF T is no option",
         [] {
             // 'T' is refused as TRANS by this complex routine.
             return f01rdf_check(
                 {.TRANS = 'T', .WHERET = 'i', .M = 3, .N = 2, .LDA = 3, .NCOLB = 1, .LDB = 3});
         },
         [](Arrays& x, int f) {
             F01RDF('T', 'i', 3, 2, x.c.data(), 3, x.c.data() + 100, 1, x.c.data() + 150, 3, x.c.data() + 200,
                    f);
             return f;
         },
         V{"TRANS"}},
        {"F01RDF nothing to do",
         [] {
             // The same refused TRANS, but with NCOLB = 0 the complex routine returns before
             // checking.
             return f01rdf_check(
                 {.TRANS = 'T', .WHERET = 'S', .M = 3, .N = 2, .LDA = 3, .NCOLB = 0, .LDB = 3});
         },
         [](Arrays& x, int f) {
             F01RDF('T', 'S', 3, 2, x.c.data(), 3, x.c.data() + 100, 0, x.c.data() + 150, 3, x.c.data() + 200,
                    f);
             return f;
         },
         V{"TRANS"}, true},
        {"F01QEF", [] { return f01qef_check({.WHERET = 's', .M = 3, .N = 2, .NCOLQ = 4, .LDA = 2}); },
         [](Arrays& x, int f) {
             // NCOLQ = 4 and LDA = 2 are refused with M = 3, N = 2.
             F01QEF('s', 3, 2, 4, x.r.data(), 2, x.r.data() + 100, x.r.data() + 150, f);
             return f;
         },
         V{"NCOLQ", "LDA"}},
        {"F01REF nothing to do",
         [] { return f01ref_check({.WHERET = 'Z', .M = 3, .N = 4, .NCOLQ = 0, .LDA = 3}); },
         [](Arrays& x, int f) {
             // The check refuses WHERET 'Z' and M = 3 with N = 4, but the routine returns first
             // because NCOLQ = 0.
             F01REF('Z', 3, 4, 0, x.c.data(), 3, x.c.data() + 100, x.c.data() + 150, f);
             return f;
         },
         V{"WHERET", "M"}, true},
        {"F01QKF", [] { return f01qkf_check({.WHERET = 'I', .M = 2, .N = 3, .NROWP = 3, .LDA = 2}); },
         [](Arrays& x, int f) {
             F01QKF('I', 2, 3, 3, x.r.data(), 2, x.r.data() + 100, x.r.data() + 150, f);
             return f;
         },
         V{"LDA"}},
        {"F01RKF", [] { return f01rkf_check({.WHERET = 'S', .M = 2, .N = 3, .NROWP = 4, .LDA = 4}); },
         [](Arrays& x, int f) {
             // NROWP = 4 is refused with N = 3, and LDA = 4 passes.
             F01RKF('S', 2, 3, 4, x.c.data(), 4, x.c.data() + 100, x.c.data() + 150, f);
             return f;
         },
         V{"NROWP"}},
        // The SVD checks the leading dimensions of B, Q and P' only where
        // it uses them.
        {"F02WEF unused leading dimensions",
         [] {
             // NCOLB = 0 and WANTP false, so LDB = 1 and LDPT = 1 draw no refusal; LDQ = 1 with
             // WANTQ is accepted too.
             return f02wef_check({.M = 4,
                                  .N = 3,
                                  .LDA = 4,
                                  .NCOLB = 0,
                                  .LDB = 1,
                                  .WANTQ = true,
                                  .LDQ = 1,
                                  .WANTP = false,
                                  .LDPT = 1});
         },
         [](Arrays& x, int f) {
             F02WEF(4, 3, x.r.data(), 4, 0, x.r.data() + 100, 1, true, x.r.data() + 110, 1, x.r.data() + 120,
                    false, x.r.data() + 130, 1, x.r.data() + 140, f);
             return f;
         },
         V{}},
        {"F02WEF used leading dimensions",
         [] {
             // NCOLB = 1 and WANTP bring LDB and LDPT into use, and both are refused along with
             // LDA = 3 for M = 4.
             return f02wef_check({.M = 4,
                                  .N = 3,
                                  .LDA = 3,
                                  .NCOLB = 1,
                                  .LDB = 1,
                                  .WANTQ = true,
                                  .LDQ = 1,
                                  .WANTP = true,
                                  .LDPT = 2});
         },
         [](Arrays& x, int f) {
             F02WEF(4, 3, x.r.data(), 3, 1, x.r.data() + 100, 1, true, x.r.data() + 110, 1, x.r.data() + 120,
                    true, x.r.data() + 130, 2, x.r.data() + 140, f);
             return f;
         },
         V{"LDA", "LDB", "LDPT"}},
        {"F02XEF",
         [] {
             return f02xef_check({.M = 2,
                                  .N = 3,
                                  .LDA = 2,
                                  .NCOLB = -1,
                                  .LDB = 1,
                                  .WANTQ = true,
                                  .LDQ = 1,
                                  .WANTP = true,
                                  .LDPT = 1});
         },
         [](Arrays& x, int f) {
             // The real arguments (x.r.data() and x.r.data() + 100) sit between the complex ones;
             // the record order NCOLB, LDQ follows the check.
             F02XEF(2, 3, x.c.data(), 2, -1, x.c.data() + 100, 1, true, x.c.data() + 110, 1, x.r.data(), true,
                    x.c.data() + 130, 1, x.r.data() + 100, x.c.data() + 150, f);
             return f;
         },
         V{"NCOLB", "LDQ"}},
        {"F02XEF with P^H",
         [] {
             return f02xef_check({.M = 3,
                                  .N = 2,
                                  .LDA = 3,
                                  .NCOLB = 0,
                                  .LDB = 1,
                                  .WANTQ = true,
                                  .LDQ = 3,
                                  .WANTP = true,
                                  .LDPT = 1});
         },
         [](Arrays& x, int f) {
             // The complex SVD names the leading dimension of P's conjugate transpose LDPH, and
             // refuses LDPH = 1 here.
             F02XEF(3, 2, x.c.data(), 3, 0, x.c.data() + 100, 1, true, x.c.data() + 110, 3, x.r.data(), true,
                    x.c.data() + 130, 1, x.r.data() + 100, x.c.data() + 150, f);
             return f;
         },
         V{"LDPH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check is run and compared on its own first, then the routine is called with IFAIL =
        // -1 under capture.
        const ArgumentCheck check = c.check();
        EXPECT_EQ(names(check), c.refused);
        // accepted() must agree with an empty refused list.
        EXPECT_EQ(check.accepted(), c.refused.empty());
        Arrays x;
        orven_test::LineCapture cap;
        const int ifail = c.call(x, -1);
        if (c.returns_first) {
            EXPECT_EQ(ifail, 0);
            EXPECT_TRUE(cap.shown().empty());
        } else {
            // A refusal leaves -1 in IFAIL, and success sets 0; the names in the printed records
            // must match the check's list in order.
            EXPECT_EQ(ifail, c.refused.empty() ? 0 : -1);
            EXPECT_EQ(reported(cap.shown()), c.refused);
        }
    }
}

// A numeric argument is refused with its value, an option with its letter
// as given.
TEST(ArgumentChecks, RefusedValuesAsGiven) {
    // TRANS 'x' is refused first, as an option, then one numeric argument is refused.
    const ArgumentCheck c = f01qdf_check(
        {.TRANS = 'x', .WHERET = 's', .M = 1, .N = 2, .LDA = 1, .NCOLB = 0, .LDB = 1});
    ASSERT_EQ(c.count, 2);
    // An option entry keeps the letter exactly as passed, lower case included.
    EXPECT_TRUE(c.invalid[0].option);
    EXPECT_EQ(c.invalid[0].letter, 'x');
    EXPECT_FALSE(c.invalid[1].option);
    // A numeric entry carries the refused value itself, here 1.
    EXPECT_EQ(c.invalid[1].value, 1);
}

}  // namespace
