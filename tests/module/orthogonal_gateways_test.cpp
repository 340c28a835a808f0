// SPDX-License-Identifier: BSD-3-Clause
// The gateways of the QR and SVD routines on the test host: an array
// smaller than the routine would use is refused before it runs (f02wef's
// work for every combination of its options, exactly at the length the
// routine states), while an argument the routine itself refuses reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.hpp"
#include "host/test_host.hpp"
#include "orven/orthogonal.hpp"

using namespace orvenf;
using orven_test::trimmed;

namespace {

std::vector<double> values(std::size_t n, double first) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = first + 0.37 * double((i * 7) % 11) - 0.1 * double(i);
    return v;
}

struct Shape {
    int m, n;
};

TEST(OrthogonalGateways, F02wefWorkIsRefusedBelowItsLength) {
    TestHost h;
    for (Shape s : {Shape{5, 3}, Shape{3, 5}, Shape{4, 4}, Shape{1, 1}, Shape{6, 1}})
        for (int wq = 0; wq < 2; ++wq)
            for (int wp = 0; wp < 2; ++wp)
                for (int ncolb : {0, 2}) {
                    SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n) + " wantq " +
                                 std::to_string(wq) + " wantp " + std::to_string(wp) + " ncolb " +
                                 std::to_string(ncolb));
                    const long need = orven::f02wef_work_length(s.m, s.n, ncolb, wq, wp);
                    for (long len : {need - 1, need}) {
                        if (len < 1) continue;
                        std::vector<Array> args = {h.string("f02wef"),
                                                   h.real(s.m, s.n, values(s.m * s.n, 1.0)),
                                                   h.scalar(s.m),
                                                   h.scalar(s.m),
                                                   h.scalar(s.m),
                                                   h.scalar(s.n),
                                                   h.real(len, 1, std::vector<double>(len, 0.0)),
                                                   h.scalar(wp),
                                                   h.scalar(wq),
                                                   h.real(s.m, 2, values(2 * s.m, -1.0)),
                                                   h.scalar(ncolb),
                                                   h.scalar(s.m),
                                                   h.scalar(s.n),
                                                   h.scalar(1)};
                        auto res = h.call(6, args);
                        if (len < need) {
                            EXPECT_EQ(trimmed(h.error), "RHS argument (work) has incorrect dimension");
                            ASSERT_GE(h.stdout_lines.size(), 2u);
                            EXPECT_NE(h.stdout_lines[h.stdout_lines.size() - 1].find(std::to_string(need)),
                                      std::string::npos);
                        } else {
                            ASSERT_FALSE(h.error) << *h.error;
                            EXPECT_EQ(TestHost::of(res[5]).re, (std::vector<double>{0}));
                        }
                    }
                }
}

TEST(OrthogonalGateways, ArraysSmallerThanTheSizesAreRefused) {
    TestHost h;
    auto call = [&](int nlhs, std::vector<Array> args) {
        h.call(nlhs, args);
        return trimmed(h.error);
    };
    const auto a = values(12, 2.0);  // 4 by 3
    // f01qcf: N = 4 columns of a 4 by 3 a.
    EXPECT_EQ(
        call(3, {h.string("f01qcf"), h.real(4, 3, a), h.scalar(4), h.scalar(4), h.scalar(4), h.scalar(1)}),
        "RHS argument (a) has incorrect dimension");
    // ... unless the routine refuses the sizes itself (LDA < M): it runs and
    // answers with IFAIL = -1.
    auto res = h.call(
        3, {h.string("f01qcf"), h.real(4, 3, a), h.scalar(4), h.scalar(5), h.scalar(4), h.scalar(1)});
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_EQ(TestHost::of(res[2]).re, (std::vector<double>{-1}));
    // f01qdf: zeta too short for WHERET "S", not read for "I".
    std::vector<Array> qdf = {
        h.string("f01qdf"), h.real(4, 3, a), h.scalar(4),   h.real(2, 1, {1, 1}), h.real(4, 1, {1, 2, 3, 4}),
        h.scalar(4),        h.string("N"),   h.string("S"), h.scalar(4),          h.scalar(3),
        h.scalar(1),        h.scalar(1)};
    EXPECT_EQ(call(2, qdf), "RHS argument (zeta) has incorrect dimension");
    qdf[7] = h.string("i");
    EXPECT_EQ(call(2, qdf), "<no error>");
    // f01qef: NCOLQ = 4 columns of a 4 by 3 a.
    EXPECT_EQ(call(2, {h.string("f01qef"), h.real(4, 3, a), h.scalar(4), h.real(3, 1, {1, 1, 1}), h.scalar(4),
                       h.scalar(3), h.string("S"), h.scalar(4), h.scalar(1)}),
              "RHS argument (a) has incorrect dimension");
}

}  // namespace
