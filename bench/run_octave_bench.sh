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
# README.md.
#   bench/run_octave_bench.sh [build-dir] [sizes, e.g. "[10 100 300 1000]"]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
sizes=${2:-"[10 100 300 1000]"}
lib=/usr/lib/x86_64-linux-gnu
run() {  # run LABEL LIBRARY-PATH [octave code]
  env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE \
    ORVENF_BENCH_BLAS="$1" LD_LIBRARY_PATH="$2" OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 \
    octave-cli --no-gui --norc --quiet --path "$build/octave" --path "$here/octave" \
    --eval "${3:-bench_e2e($sizes)}" 2> >(grep -v 'ignoring const execution_exception' >&2)
}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run "reference BLAS and LAPACK" "$lib/blas:$lib/lapack" | tee "$logs/1.log"
if [ -e "$lib/openblas-serial/libblas.so.3" ]; then
  run "OpenBLAS, single-threaded" "$lib/openblas-serial" | tee "$logs/2.log"
fi
# (A multi-threaded run goes here, into "$logs/3.log": it becomes a third
# panel of the plot and a third pair of columns of the table.)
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
