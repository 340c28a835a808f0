// SPDX-License-Identifier: BSD-3-Clause
// [RHS, RESID] = orvenf('f04axf', a, icn, ikeep, rhs, idisp, mtype, licn,
// n): sparse solve with an LU factorization supplied by the caller.
//
// The routine trusts every index and length of the factorization, and here
// all of them come from the caller: the whole factorization is checked
// before the solve, and one that would lead the routine outside its arrays
// (or to a pivot that is not there) is refused, naming the argument and
// the element.
#include <string>
#include <vector>

#include "gateways/gateway.hpp"
#include "orven/sparse.hpp"

namespace orvenf::gateways::f04axf {
using namespace gw;

ORVENF_ARGUMENTS(a, icn, ikeep, rhs, idisp, mtype, licn, n);
ORVENF_WORK(W, RESID);

namespace {

std::string str(long long v) { return std::to_string(v); }

// The factorization in the layout of F04AXF, with the reasons it may be
// refused.  Positions and rows are 1-based, as the messages say them.
struct Factorization {
    std::string_view rname;
    long long N, LICN;
    const int* ICN;
    const int* IKEEP;  // N by 5: LENR, IP, IQ, LENRL, LENOFF
    const int* IDISP;

    int col(int c, long long i) const { return IKEEP[(c - 1) * N + i - 1]; }
    int lenr(long long i) const { return col(1, i); }
    int ip(long long i) const { return col(2, i); }
    int iq(long long i) const { return col(3, i); }
    int lenrl(long long i) const { return col(4, i); }
    int lenoff(long long i) const { return col(5, i); }

    [[noreturn]] void bad_ikeep(int c, long long i, const std::string& why) const {
        static const char* const names[] = {"LENR", "IP", "IQ", "LENRL", "LENOFF"};
        out_of_range(rname, ikeep,
                     "Element " + str((c - 1) * N + i) + " of ikeep (" + names[c - 1] + "(" + str(i) +
                         ")) is " + str(col(c, i)) + "; " + why);
    }

    // Permutation entries: |v| in 1..N, each once.
    void check_permutation(int c, std::vector<char>& seen) const {
        seen.assign(N + 1, 0);
        for (long long i = 1; i <= N; ++i) {
            const long long v = col(c, i) < 0 ? -static_cast<long long>(col(c, i)) : col(c, i);
            if (v < 1 || v > N) bad_ikeep(c, i, "its absolute value must lie between 1 and " + str(N));
            if (seen[v]) bad_ikeep(c, i, "the absolute value " + str(v) + " appears twice");
            seen[v] = 1;
        }
    }

    void check() const {
        // Where the off-diagonal entries and the LU factors lie in A and ICN.
        const long long first = IDISP[0], last = IDISP[1];
        if (first < 1 || first > LICN + 1)
            out_of_range(rname, idisp,
                         "Element 1 is " + str(first) +
                             "; the factors must start between 1 and licn + 1 = " + str(LICN + 1));
        if (last < first - 1 || last > LICN)
            out_of_range(rname, idisp,
                         "Element 2 is " + str(last) + "; the factors must end between idisp(1) - 1 = " +
                             str(first - 1) + " and licn = " + str(LICN));

        // Row counts.
        const bool blocks = lenoff(1) >= 0;
        long long lu = 0, off = 0;
        for (long long i = 1; i <= N; ++i) {
            if (lenr(i) < 0) bad_ikeep(1, i, "a row length may not be negative");
            if (lenrl(i) < 0 || lenrl(i) > lenr(i))
                bad_ikeep(4, i,
                          "the L entries of a row must number between 0 and LENR(" + str(i) +
                              ") = " + str(lenr(i)));
            if (blocks && lenoff(i) < 0)
                bad_ikeep(5, i, "with LENOFF(1) >= 0 no off-diagonal count may be negative");
            lu += lenr(i);
            if (blocks) off += lenoff(i);
        }
        std::vector<char> seen;
        check_permutation(2, seen);
        check_permutation(3, seen);
        if (lu != last - first + 1)
            out_of_range(rname, idisp,
                         "Element 2 is " + str(last) + ", but the row lengths LENR in ikeep add up to " +
                             str(lu) + " LU entries from idisp(1) = " + str(first) + ", so they end at " +
                             str(first + lu - 1));
        if (blocks && off != first - 1)
            out_of_range(rname, idisp,
                         "Element 1 is " + str(first) + ", but the counts LENOFF in ikeep add up to " +
                             str(off) + " off-diagonal entries, so the factors start at " + str(off + 1));

        // Column indices of every entry in use.
        auto check_columns = [&](long long from, long long to) {
            for (long long k = from; k <= to; ++k)
                if (ICN[k - 1] < 1 || ICN[k - 1] > N)
                    out_of_range(rname, icn,
                                 "Element " + str(k) + " is " + str(ICN[k - 1]) +
                                     "; the column indices in use must lie between 1 and " + str(N));
        };
        if (blocks) check_columns(1, first - 1);
        check_columns(first, last);

        // The solves divide by the diagonal of every row of a block but the
        // rows without a pivot (IQ < 0) that end it, which they drop.
        long long start = 1;
        for (long long i = 1; i <= N; ++i) {
            if (i < N && ip(i) >= 0) continue;
            long long m = i;
            while (m >= start && iq(m) < 0) --m;
            for (long long r = start; r <= m; ++r)
                if (lenr(r) == lenrl(r))
                    bad_ikeep(1, r,
                              "the row has no diagonal entry (LENR = LENRL), yet it is not one of the rows "
                              "without a pivot (IQ < 0) that end its block");
            start = i + 1;
        }
    }
};

void check_factorization(const Values& v, const Workspace& w, std::string_view rname) {
    const long long N = v.v(n);
    if (N < 1) return;  // nothing is read
    if (v.numel(ikeep) != 5 * N) incorrect_dimension(rname, ikeep, v.numel(ikeep), 1, 5 * N, 1);
    Factorization{rname, N, v.v(licn), w.i(icn), w.i(ikeep), w.i(idisp)}.check();
}

}  // namespace

constexpr Argument kArguments[] = {
    {a, Real, shape(by(licn), exactly(1)), read_only},
    {icn, Int, shape(by(licn), exactly(1))},
    {ikeep, Int, vector},
    {rhs, Real, shape(by(n), exactly(1))},
    {idisp, Int, shape(exactly(2), exactly(1))},
    {mtype, Int},
    {licn, Int, early},
    {n, Int, early},
};
constexpr WorkArray kWork[] = {{W, Real, Sz<n>}, {RESID, Real, one}};
constexpr Result kResults[] = {{rhs, Val<n>, one}, {RESID}};
// IKEEP is N by 5, and every index and length in it, ICN and IDISP must
// keep the routine inside A, ICN, RHS and W.
constexpr Need kNeeds[] = {length_at_least(ikeep, Lit<5>* Val<n>), content(ikeep, check_factorization)};

void call(const Workspace& w) {
    orven::F04AXF(w.iv(n), w.in(a), w.iv(licn), w.i(icn), w.i(ikeep), w.r(rhs), w.r(W), w.iv(mtype),
                  w.i(idisp), *w.r(RESID));
}

ORVENF_GATEWAY(f04axf);
}  // namespace orvenf::gateways::f04axf
