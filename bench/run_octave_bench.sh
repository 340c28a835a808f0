#!/usr/bin/env bash
# End-to-end benchmark: runs bench_e2e in octave-cli against the built
# module, once with Debian's reference BLAS/LAPACK and once with
# single-threaded OpenBLAS (when installed), so the ratios of both runs
# come from the same machine state.  OpenBLAS runs with the kernels it
# picks for this processor: the machine-wide OPENBLAS_CORETYPE and
# OPENBLAS_L2_SIZE (which pin older kernels) are dropped for these runs
# only; the core in use is printed with the BLAS line.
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
run "reference BLAS and LAPACK" "$lib/blas:$lib/lapack"
if [ -e "$lib/openblas-serial/libblas.so.3" ]; then
  run "OpenBLAS, single-threaded" "$lib/openblas-serial"
fi
# Simultaneous iteration spends its time in the user's functions (sparse
# products here), not in the BLAS: one run is enough.
run "as installed" "" "bench_simiter()"
