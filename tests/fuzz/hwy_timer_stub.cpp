// SPDX-License-Identifier: BSD-3-Clause
// Preloaded under valgrind only.  A load-time initialiser of Octave's SIMD
// helper library (libhwy) asks hwy::platform::TimerResolution(), which
// executes RDTSCP, an instruction valgrind 3.19 refuses; it then kills
// octave-cli before the first statement.  This answers the one query with
// a constant so the initialiser completes; nothing of the module uses it.
#include <cstdint>

namespace hwy::platform {
__attribute__((visibility("default"))) std::uint64_t TimerResolution() { return 1; }
}  // namespace hwy::platform
