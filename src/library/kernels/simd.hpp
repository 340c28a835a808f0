// Run-time choice between the baseline x86-64 loops and the AVX2 ones.
//
// The AVX2 kernels use separate multiplications and additions (never fused
// multiply-adds), so both paths round every operation alike and give the
// same bits; the AVX2 ones only spread independent sums over vector lanes.
#pragma once

namespace orven::kern {

// True when the processor (and the operating system) support AVX2 and the
// baseline has not been forced.
bool use_avx2();

// Forces the baseline loops (true) or restores the run-time choice; lets
// the tests compare both paths on one machine.
void force_baseline(bool on);

}  // namespace orven::kern
