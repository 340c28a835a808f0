#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs the real module in octave-cli under valgrind's memcheck (./run.sh
# memcheck): a script of hostile calls, mixed valid and invalid, of every
# routine the module answers to (MEMCHECK_CALLS per routine, default 40,
# seed FUZZ_SEED), made by the in-process fuzzer from the gateway tables.
# Fails when any error or leak that valgrind reports has a stack passing
# through the module (a frame of orven::, orvenf:: or mexFunction).  Build
# and reports in build-memcheck.
#
# Valgrind 3.19 cannot start octave-cli here by itself: a load-time
# initialiser of Octave's SIMD helper library (libhwy) executes RDTSCP,
# which it refuses; libhwy_timer_stub.so, preloaded, answers that one timer
# query with a constant.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build-memcheck
calls=${MEMCHECK_CALLS:-40}
seed=${FUZZ_SEED:-1}
jobs=${JOBS:-2}

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target orvenf_mex orvenf_octave_files fuzz_gateways hwy_timer_stub -j"$jobs"
"$dir/tests/fuzz/fuzz_gateways" --octave "$calls" --seed "$seed" > "$dir/hostile_calls.m"
echo "== $(grep -c '^try' "$dir/hostile_calls.m") calls in octave-cli under valgrind (a few minutes)"
LD_PRELOAD="$PWD/$dir/tests/fuzz/libhwy_timer_stub.so" \
  valgrind --tool=memcheck --error-limit=no --leak-check=full --show-leak-kinds=definite,indirect \
  --num-callers=50 --log-file="$dir/memcheck.log" \
  octave-cli --no-gui --norc --no-history --quiet --path "$dir/octave" \
  --eval "source('$dir/hostile_calls.m')" > "$dir/hostile_calls.out" 2>&1 || true
grep -h 'hostile calls:' "$dir/hostile_calls.out" || { tail -20 "$dir/hostile_calls.out"; exit 1; }
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost' "$dir/memcheck.log" | sed 's/^==[0-9]*== //'
# One record per error, separated by lines holding only the pid prefix.
found=$(awk '/^==[0-9]+== *$/ { if (rec ~ /orven|mexFunction/) { n++; print rec > "/dev/stderr" } rec = ""; next }
             { rec = rec $0 "\n" }
             END { print n + 0 }' "$dir/memcheck.log")
echo "errors through the module: $found (log: $dir/memcheck.log)"
[ "$found" -eq 0 ]
