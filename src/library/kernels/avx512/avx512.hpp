// SPDX-License-Identifier: BSD-3-Clause
// The AVX-512 forms of the kernels: what they put in the kernel table
// (dispatch.hpp) over the AVX2 forms.
#pragma once

namespace orven::kern {

struct KernelTable;

namespace avx512 {

// The Level-2 forms (level2.cpp) and the Level-3 forms (level3.cpp).
void add_level2(KernelTable& t);
void add_level3(KernelTable& t);

}  // namespace avx512

}  // namespace orven::kern
