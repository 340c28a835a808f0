// SPDX-License-Identifier: BSD-3-Clause
// Block-size table of the blocked factorizations.
//
// A static table of eight tuning parameters for each of 48 routine families
// of chapters F07 and F08.  Parameter 1 is the block size NB a factorization
// uses (1 as shipped everywhere this library reads it, so every
// factorization starts on its unblocked path); a store through F07ZAZ lasts
// while the library is loaded.
#pragma once

#include <string_view>

namespace orven {}  // namespace orven
