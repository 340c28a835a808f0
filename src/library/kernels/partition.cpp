// SPDX-License-Identifier: BSD-3-Clause
// The scale of the kernels' thread thresholds (partition.hpp), 1 unless a
// test lowers it to cut small problems into many parts.
#include <atomic>

#include "orven/detail/kernels.hpp"
#include "partition.hpp"

namespace orven::kern {

namespace {

std::atomic<double> g_part_work_scale{1.0};

}  // namespace

double part_work_scale() { return g_part_work_scale.load(std::memory_order_relaxed); }

void set_part_work_scale(double scale) { g_part_work_scale.store(scale, std::memory_order_relaxed); }

}  // namespace orven::kern
