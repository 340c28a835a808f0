// SPDX-License-Identifier: BSD-3-Clause
// Helpers shared by the orthogonal factorizations and SVD routines.
#pragma once

#include <string>
#include <string_view>

#include "orven/detail/option.hpp"
#include "orven/orthogonal.hpp"
#include "orven/services.hpp"
#include "orven/detail/services.hpp"

namespace orven::orth {

// Reports, in order, each invalid argument a routine's check found, as
// SRNAME's (P01ABY, or P01ABW for an option letter); returns their count.
inline int report(const ArgumentCheck& check, int IFAIL, const char* SRNAME) {
    int nerr = 0;
    for (int i = 0; i < check.count; ++i) {
        const InvalidArgument& a = check.invalid[i];
        if (a.option)
            P01ABW(std::string_view(&a.letter, 1), a.name, IFAIL, nerr, SRNAME);
        else
            P01ABY(a.value, a.name, IFAIL, nerr, SRNAME);
    }
    return nerr;
}

// Leaves a routine that counts its invalid arguments: with NERR > 0 one
// record "    The input parameters contained nn error(s)", blank-padded to
// LEN characters, and code -1; otherwise code 0.  Returns the new IFAIL.
inline int count_exit(int IFAIL, int NERR, const char* SRNAME, int LEN) {
    if (NERR == 0) return P01ABF(IFAIL, 0, SRNAME, 0, nullptr);
    const std::string rec = fixed("    The input parameters contained " + fmt_int(NERR, 2) + " error(s)",
                                  LEN);
    return P01ABF(IFAIL, -1, SRNAME, 1, &rec);
}

// Leaves a routine whose bidiagonal QR iteration stopped with K values not
// found (K = 0: success) with code K and two 80-character records.
// Returns the new IFAIL.
inline int convergence_exit(int IFAIL, int K, const char* SRNAME) {
    if (K == 0) return 0;
    const std::string rec[2] = {fixed("    The QR algorithm has failed to converge.", 80),
                                fixed("    " + fmt_int(K, 6) + " singular values have NOT been found.", 80)};
    return P01ABF(IFAIL, K, SRNAME, 2, rec);
}

// The older routines: an IFAIL of 0 on entry stands for 1.
inline int older_mode(int IFAIL) { return IFAIL == 0 ? 1 : IFAIL; }

}  // namespace orven::orth
