// SPDX-License-Identifier: BSD-3-Clause
// The gateway of f04adf on the test host: complex arguments in separate
// real and imaginary parts, a real argument taken with zero imaginary
// parts, complex results; b's columns needed only when the routine reads
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.hpp"
#include "host/test_host.hpp"

using namespace orvenf;
using orven_test::trimmed;

namespace {

// [A, C, IFAIL] = orvenf('f04adf', a, ia, b, ib, ic, m, n, ifail).
std::vector<Array> call(TestHost& h, Array a, int ia, Array b, int ib, int ic, int m, int n) {
    return h.call(3, {h.string("f04adf"), a, h.scalar(ia), b, h.scalar(ib), h.scalar(ic), h.scalar(m),
                      h.scalar(n), h.scalar(1)});
}

TEST(F04adfGateway, ComplexAndRealArguments) {
    TestHost h;
    // A = [2i 0; 1 1], B = [2; 1 + 1i], solved exactly.
    auto res = call(h, h.complex(2, 2, {0, 1, 0, 1}, {2, 0, 0, 0}), 2, h.complex(2, 1, {2, 1}, {0, 1}), 2, 3,
                    1, 2);
    ASSERT_FALSE(h.error) << *h.error;
    const TestArray& c = TestHost::of(res[1]);
    EXPECT_EQ(c.m, 3);
    EXPECT_EQ(c.n, 1);
    ASSERT_EQ(c.im.size(), 3u);  // a complex result
    // x1 = 2 / 2i = -i, x2 = 1 + i - x1 = 1 + 2i; the row beyond N is zero.
    EXPECT_EQ(c.re, (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(c.im, (std::vector<double>{-1, 2, 0}));
    EXPECT_EQ(TestHost::of(res[2]).re, (std::vector<double>{0}));

    // Real a and b: taken with zero imaginary parts, the results complex.
    res = call(h, h.real(2, 2, {2, 1, 1, 3}), 2, h.real(2, 1, {3, 4}), 2, 2, 1, 2);
    ASSERT_FALSE(h.error) << *h.error;
    const TestArray& f = TestHost::of(res[0]);
    ASSERT_EQ(f.im.size(), 4u);
    EXPECT_EQ(f.im, (std::vector<double>(4, 0.0)));
    EXPECT_EQ(TestHost::of(res[1]).re, (std::vector<double>{1, 1}));
}

TEST(F04adfGateway, ColumnsOfBNeededOnlyWhenRead) {
    TestHost h;
    const Array a = h.complex(2, 2, {1, 0, 0, 1}, {0, 0, 0, 0});
    // M = 3 right-hand sides from a b of one column: refused.
    call(h, a, 2, h.real(2, 1, {1, 1}), 2, 2, 3, 2);
    EXPECT_EQ(trimmed(h.error), "RHS argument (b) has incorrect dimension");
    // N = 0 reads nothing: accepted, C is IC by M of zeros.
    auto res = call(h, h.scalar(5), 1, h.scalar(7), 1, 1, 3, 0);
    ASSERT_FALSE(h.error) << *h.error;
    EXPECT_EQ(TestHost::of(res[1]).n, 3);
    EXPECT_EQ(TestHost::of(res[1]).re, (std::vector<double>(3, 0.0)));
    // A with fewer than N columns: refused.
    call(h, h.real(2, 1, {1, 1}), 2, h.real(2, 1, {1, 1}), 2, 2, 1, 2);
    EXPECT_EQ(trimmed(h.error), "RHS argument (a) has incorrect dimension");
}

}  // namespace
