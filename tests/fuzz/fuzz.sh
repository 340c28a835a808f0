#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Fuzzes every gateway of the module (./run.sh fuzz [seconds]):
#  1. in process on the test host under AddressSanitizer and UBSan:
#     FUZZ_CALLS calls in all (default 1000000), seed FUZZ_SEED (default 1),
#     in build-fuzz;
#  2. coverage-guided with libFuzzer (clang) for [seconds] (default 600), in
#     build-libfuzzer, its corpus kept in build-libfuzzer/corpus and every
#     input that found something in build-libfuzzer/findings/ (run the
#     target on that one file to reproduce it).
# A call running longer than 10 seconds counts as a hang, like a crash.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
calls=${FUZZ_CALLS:-1000000}
seed=${FUZZ_SEED:-1}
jobs=${JOBS:-2}

echo "== in process, under AddressSanitizer and UBSan: $calls calls, seed $seed"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DORVEN_SANITIZE=ON >/dev/null
cmake --build build-fuzz --target fuzz_gateways -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build-fuzz/tests/fuzz/fuzz_gateways --calls "$calls" --seed "$seed" --timeout 10

echo "== coverage-guided (libFuzzer) for $seconds s"
cmake -S . -B build-libfuzzer -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DORVEN_SANITIZE=ON -DORVEN_LIBFUZZER=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -include $PWD/tests/fuzz/clang_compat.hpp" >/dev/null
cmake --build build-libfuzzer --target fuzz_gateways_libfuzzer -j"$jobs"
mkdir -p build-libfuzzer/corpus build-libfuzzer/findings
UBSAN_OPTIONS=print_stacktrace=1 build-libfuzzer/tests/fuzz/fuzz_gateways_libfuzzer \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=build-libfuzzer/findings/ build-libfuzzer/corpus
