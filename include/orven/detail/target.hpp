// SPDX-License-Identifier: BSD-3-Clause
// Instruction-set targets and forced inlining for the library's vector code,
// spelled once for every family.
//
// The library is built for the baseline x86-64.  A function built for a
// wider instruction set carries ORVEN_TARGET_AVX2 or ORVEN_TARGET_AVX512 and
// is called only where isa() reports that level.  The helpers it calls on
// vectors are ORVEN_INLINE: inlined, they take the target of the function
// they land in, so one helper written over a vector type serves every width;
// left as calls they would be built for the baseline and pass their vectors
// by another convention.  A lambda does not take the target of the function
// around it either, so the lambdas of vector code carry ORVEN_LAMBDA (after
// the parameter list).  ORVEN_FLATTEN inlines every call made in a
// function's body, for entry points whose helpers are generic templates.
//
// GCC and clang both read these attributes; the libFuzzer build compiles the
// library with clang.
//
// Internal to the library.
#pragma once

#define ORVEN_TARGET_AVX2   __attribute__((target("avx2")))
#define ORVEN_TARGET_AVX512 __attribute__((target("avx512f")))
#define ORVEN_INLINE        __attribute__((always_inline)) inline
#define ORVEN_LAMBDA        __attribute__((always_inline))
#define ORVEN_FLATTEN       __attribute__((flatten))
