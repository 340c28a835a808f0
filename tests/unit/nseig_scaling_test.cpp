// SPDX-License-Identifier: BSD-3-Clause
// The nonsymmetric eigenvalue drivers on data outside their safe range:
// F02AFF, F02AGF, F02AJF, F02AKF and the QZ driver F02BJF scale their data
// by a power of two (A and B apart) and give the results of the scaled
// problem, bit for bit.
#include <gtest/gtest.h>

#include <vector>

#include "orven/geneig.hpp"
#include "orven/nseig.hpp"
#include "scaling_testing.hpp"

using namespace orven;
using namespace scaling_test;

namespace {

constexpr int n = 6;

std::vector<double> times_s(std::vector<double> v, double s) {
    for (double& x : v) x *= s;
    return v;
}

const auto kKs = {-1000, -620, -501, 501, 620, 900};

TEST(ScaledDrivers, Nonsymmetric) {
    const std::vector<double> a0 = unit_values(n * n, 31), ai0 = unit_values(n * n, 32);
    for (bool vectors : {false, true})
        expect_scaled_exactly(
            vectors ? "F02AGF" : "F02AFF",
            [&](double s) {
                std::vector<double> a = times_s(a0, s), er(n), ei(n), vr(n * n), vi(n * n);
                std::vector<int> its(n);
                Outputs o;
                o.code = 1;
                if (vectors)
                    F02AGF(a.data(), n, n, er.data(), ei.data(), vr.data(), n, vi.data(), n, its.data(),
                           o.code);
                else
                    F02AFF(a.data(), n, n, er.data(), ei.data(), its.data(), o.code);
                o.add(er, 1);
                o.add(ei, 1);
                o.add({its.begin(), its.end()}, 0);
                if (vectors) {
                    o.add(vr, 0);
                    o.add(vi, 0);
                }
                return o;
            },
            kKs, true);
    for (bool vectors : {false, true})
        expect_scaled_exactly(
            vectors ? "F02AKF" : "F02AJF",
            [&](double s) {
                std::vector<double> ar = times_s(a0, s), ai = times_s(ai0, s), er(n), ei(n), vr(n * n),
                                    vi(n * n);
                std::vector<int> irow(n);
                Outputs o;
                o.code = 1;
                if (vectors)
                    F02AKF(ar.data(), n, ai.data(), n, n, er.data(), ei.data(), vr.data(), n, vi.data(), n,
                           irow.data(), o.code);
                else
                    F02AJF(ar.data(), n, ai.data(), n, n, er.data(), ei.data(), irow.data(), o.code);
                o.add(er, 1);
                o.add(ei, 1);
                if (vectors) {
                    o.add(vr, 0);
                    o.add(vi, 0);
                }
                return o;
            },
            kKs, true);
}

// The pencil with A and B at the same scale and at different ones: alpha
// and A go with A's scale, beta and B's triangle (with epsb in B(N, 1))
// with B's; with MATV the upper triangle of B holds the eigenvectors of the
// triangular pencil, which do not scale.
TEST(ScaledDrivers, QZ) {
    const std::vector<double> a0 = unit_values(n * n, 33), b0 = unit_values(n * n, 34);
    for (bool b_too : {true, false})
        for (bool matv : {true, false}) {
            const double pb = b_too ? 1 : 0;
            expect_scaled_exactly(
                std::string("F02BJF") + (b_too ? "" : ", B at unit scale") + (matv ? ", vectors" : ""),
                [&](double s) {
                    std::vector<double> a = times_s(a0, s), b = times_s(b0, b_too ? s : 1.0), ar(n), ai(n),
                                        be(n), v(n * n);
                    std::vector<int> its(n);
                    Outputs o;
                    o.code = 1;
                    F02BJF(n, a.data(), n, b.data(), n, 0.0, ar.data(), ai.data(), be.data(), matv, v.data(),
                           n, its.data(), o.code);
                    o.add(ar, 1);
                    o.add(ai, 1);
                    o.add(be, pb);
                    o.add({its.begin(), its.end()}, 0);
                    o.add_exact(a, 1);
                    std::vector<double> tri(n * n, 0.0), rest(n * n, 0.0);
                    for (int j = 0; j < n; ++j)
                        for (int i = 0; i < n; ++i) (i <= j ? tri : rest)[i + j * n] = b[i + j * n];
                    o.add_exact(tri, matv ? 0 : pb);
                    o.add(rest, pb);  // epsb in B(N, 1), zeros elsewhere
                    if (matv) o.add(v, 0);
                    return o;
                },
                kKs, true);
        }
}

}  // namespace
