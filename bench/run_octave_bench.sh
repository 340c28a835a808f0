#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# End-to-end benchmark: runs bench_e2e in octave-cli against the built
# module, once with Debian's reference BLAS/LAPACK and once with
# single-threaded OpenBLAS (when installed), so the ratios of both runs
# come from the same machine state.  OpenBLAS runs with the kernels it
# picks for this processor: the machine-wide OPENBLAS_CORETYPE and
# OPENBLAS_L2_SIZE (which pin older kernels) are dropped for these runs
# only; the core in use is printed with the BLAS line.  Then the ratios of a
# few representative cases are drawn against n into docs/perf_ratios.png
# (bench/octave/plot_ratios.m, with gnuplot) and printed as the table of
# README.md.  Last, the threaded run (below).
#   bench/run_octave_bench.sh [build-dir] [sizes, e.g. "[10 100 300 1000]"]
#   bench/run_octave_bench.sh threads [build-dir] [sizes, e.g. "[1000 2000]"]
#     (ORVENF_BENCH_CASES=REGEXP in the environment runs the matching cases)
# The threaded run alone: the heavy routines at one thread and at all cores
# (orvenf_threads) against Octave on OpenBLAS's threaded build (Debian's
# libopenblas0-pthread), once at OPENBLAS_NUM_THREADS=1 and once at the
# number of cores, then a table of both speedups and of the ratio at all
# cores (bench/octave/bench_threads.m, bench_threads_table.m).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lib=/usr/lib/x86_64-linux-gnu
threads_only=false
if [ "${1:-}" = threads ]; then
  threads_only=true
  shift
fi
build=${1:-$here/../build}
sizes=${2:-"[10 100 300 1000]"}
thread_sizes="[1000 2000]"
$threads_only && thread_sizes=${2:-$thread_sizes}

threaded_run() {  # the heavy routines on threads, against threaded OpenBLAS
  if [ ! -e "$lib/openblas-pthread/libblas.so.3" ]; then
    echo "libopenblas0-pthread is not installed: no threaded run" >&2
    return 0
  fi
  local cores out
  cores=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
  out=$(mktemp)
  for blas_threads in 1 "$cores"; do
    # At OPENBLAS_NUM_THREADS=1 the built-in alone; at all cores orvenf at
    # one thread and at all, interleaved with the built-in.
    ours=false
    [ "$blas_threads" = "$cores" ] && ours=true
    env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE -u OMP_NUM_THREADS -u ORVEN_NUM_THREADS \
      ORVENF_BENCH_BLAS="OpenBLAS, threaded" ORVENF_BENCH_CORES="$cores" \
      LD_LIBRARY_PATH="$lib/openblas-pthread" OPENBLAS_NUM_THREADS="$blas_threads" \
      octave-cli --no-gui --norc --quiet --path "$build/octave" --path "$here/octave" \
      --eval "bench_threads ($thread_sizes, '$out', $ours)" 2> >(grep -v 'ignoring const execution_exception' >&2)
  done
  echo "== threads: orvenf and OpenBLAS from 1 thread to $cores (wall times; cpu ratio: processor time at $cores over at 1)"
  octave-cli --no-gui --norc --quiet --path "$here/octave" --eval "bench_threads_table ('$out')" \
    2> >(grep -v 'ignoring const execution_exception' >&2)
  rm -f "$out"
}
if $threads_only; then
  threaded_run
  exit 0
fi
run() {  # run LABEL LIBRARY-PATH [octave code]
  env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE \
    ORVENF_BENCH_BLAS="$1" LD_LIBRARY_PATH="$2" OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 ORVEN_NUM_THREADS=1 \
    octave-cli --no-gui --norc --quiet --path "$build/octave" --path "$here/octave" \
    --eval "${3:-bench_e2e($sizes)}" 2> >(grep -v 'ignoring const execution_exception' >&2)
}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run "reference BLAS and LAPACK" "$lib/blas:$lib/lapack" | tee "$logs/1.log"
if [ -e "$lib/openblas-serial/libblas.so.3" ]; then
  run "OpenBLAS, single-threaded" "$lib/openblas-serial" | tee "$logs/2.log"
  # What a call costs: order-10 calls against their built-ins, and the
  # sparse solvers at large orders (bench/octave/bench_call_cost.m).
  run "OpenBLAS, single-threaded" "$lib/openblas-serial" 'bench_call_cost (10); bench_call_cost ("large")'
fi
# Simultaneous iteration spends its time in the user's functions (sparse
# products here), not in the BLAS: one run is enough.
run "as installed" "" "bench_simiter()"

mkdir -p "$here/../docs"
if command -v gnuplot >/dev/null; then
  files=$(printf "'%s', " "$logs"/*.log)
  octave-cli --no-gui --norc --quiet --path "$here/octave" \
    --eval "plot_ratios ('$here/../docs/perf_ratios.png', ${files%, })" \
    2> >(grep -v 'ignoring const execution_exception' >&2)
else
  echo "gnuplot is not installed: docs/perf_ratios.png not drawn" >&2
fi

threaded_run
