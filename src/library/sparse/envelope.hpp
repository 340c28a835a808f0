// SPDX-License-Identifier: BSD-3-Clause
// Pieces shared by the envelope factorization and its solves.
#pragma once

namespace orven::env {

// The envelope checks common to F01MCF and F04MCF: N >= 1, every NROW(i)
// in 1..i (rows tested in order) and LAL at least the sum of NROW, summed
// in 64 bits so that no set of lengths can wrap around.  Reads NROW(1..N)
// only when N >= 1.
bool valid_envelope(int N, const int* NROW, int LAL);

// NROW(i) lengths to end offsets (sum of NROW(1..i)) and back.  The offsets
// fit: valid_envelope has bounded their sum by LAL.
void to_ends(int N, int* NROW);
void to_lengths(int N, int* NROW);

// The factorization proper, row by row, on rows given by their end offsets
// END.  Returns the error code (0, 2 or 3) of F01MCF.
int factorize(int N, const double* A, const int* END, double* AL, double* D, bool hard);

}  // namespace orven::env
