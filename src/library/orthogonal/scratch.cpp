#include "scratch.hpp"

namespace orven::orth {

namespace {
alignas(64) double g_scratch[kScratchDoubles];
}

double* scratch(long n) { return n >= 0 && n <= kScratchDoubles ? g_scratch : nullptr; }

}  // namespace orven::orth
