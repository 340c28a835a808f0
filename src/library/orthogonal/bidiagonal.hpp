// SPDX-License-Identifier: BSD-3-Clause
// Fast path of F02SWF's reduction loop (steps 1..N-2, before Q is expanded
// and D, E are read off): the passes over the triangle merged, bit for bit
// the plain loop's results.  False when not taken (no vector unit); the
// caller then runs its plain loop.
#pragma once

namespace orven::orth {

bool swf_fused(int N, double* A, int LDA, double* D, double* E, int NCOLY, double* Y, int LDY, bool WANTQ,
               double* Q, int LDQ);

}  // namespace orven::orth
