// SPDX-License-Identifier: BSD-3-Clause
// The paths the library's fast code takes.
//
// Every optimised kernel asks isa() which of its paths to take: the
// baseline x86-64 loops (SSE2), AVX2, or AVX-512, chosen once at run time.
// All paths round every operation alike (no fused multiply-adds), so they
// give the same bits; the wider ones only spread independent work over
// more lanes.  Tests and benchmarks force a lower level to compare or time
// the narrower paths on one machine.
//
// The drivers that reorganise their steps (the double-shift QR sweep, the
// fused tridiagonal reduction) keep their plain step-by-step form, the
// yardstick the reorganised form must match bit for bit; plain_paths()
// tells them to take it.
//
// Internal to the library: nothing here is part of its API.
#pragma once

namespace orven::detail {

enum class Isa : int { Baseline = 0, Avx2 = 1, Avx512 = 2 };

// The highest level the processor and the operating system support.
Isa isa_supported();

// The level in use: isa_supported() unless a lower one has been forced.
Isa isa();

// Uses LEVEL from now on, lowered to what the processor supports; returns
// the level now in use.
Isa force_isa(Isa level);

// Whether the reorganised drivers take their plain form (false unless
// forced), and the switch, for the tests.
bool plain_paths();
void force_plain_paths(bool on);

}  // namespace orven::detail
