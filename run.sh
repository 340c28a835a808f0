#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# One command for a fresh machine: installs what is missing (Octave and its
# headers, CMake, the compiler, GoogleTest from Debian's packages), builds,
# then either runs the demo in Octave or runs every test.
#   ./run.sh demo    build and run the demo script in octave-cli
#   ./run.sh test    build and run every test: C++ unit and module tests,
#                    end-to-end tests in octave-cli, the Octave package
#                    installed with the module just built, and the unit and
#                    module tests again under AddressSanitizer and UBSan
#   ./run.sh bench   build and run the end-to-end benchmark against Octave
#   ./run.sh package make the Octave package build/package/orvenf-<version>.tar.gz,
#                    then install it (compiling its module), load, test and
#                    uninstall it in a throw-away Octave prefix
#   ./run.sh fuzz [seconds]  fuzz every gateway: a million in-process calls
#                    under AddressSanitizer and UBSan, then libFuzzer for
#                    [seconds] (default 600); see tests/fuzz/fuzz.sh
#   ./run.sh memcheck  hostile calls of every routine in octave-cli under
#                    valgrind; see tests/fuzz/memcheck.sh
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-test}
jobs=${JOBS:-2}

install_missing() {
  local need=()
  command -v cmake >/dev/null || need+=(cmake)
  command -v g++ >/dev/null || need+=(g++)
  command -v make >/dev/null || need+=(make)
  command -v ninja >/dev/null || need+=(ninja-build)
  command -v ld.lld >/dev/null || need+=(lld)
  command -v clang-format >/dev/null || need+=(clang-format)
  command -v octave-cli >/dev/null || need+=(octave)
  command -v mkoctfile >/dev/null || need+=(liboctave-dev)
  [ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  [ -e /usr/lib/x86_64-linux-gnu/blas/libblas.so.3 ] || need+=(libblas3)
  if [ "$what" = bench ]; then
    [ -e /usr/lib/x86_64-linux-gnu/openblas-serial/libblas.so.3 ] || need+=(libopenblas0-serial)
    [ -e /usr/lib/x86_64-linux-gnu/openblas-pthread/libblas.so.3 ] || need+=(libopenblas0-pthread)
    # docs/perf_ratios.png: Octave draws it through gnuplot, in its own font.
    command -v gnuplot >/dev/null || need+=(gnuplot-nox)
    [ -e /usr/share/fonts/opentype/freefont/FreeSans.otf ] || need+=(fonts-freefont-otf)
  fi
  if [ "$what" = fuzz ]; then
    command -v clang++ >/dev/null || need+=(clang)
    compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null || need+=(libclang-rt-dev)
  fi
  if [ "$what" = memcheck ]; then
    command -v valgrind >/dev/null || need+=(valgrind)
  fi
  if [ ${#need[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${need[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}"
  fi
}

# Warnings are errors in CI (CI=true), so nothing lands with a warning.
werror=OFF
[ -n "${CI:-}" ] && werror=ON

build() {  # build DIR [cmake options]
  local dir=$1; shift
  # A tree configured earlier for another generator is configured afresh.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEN_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# Wall time of each stage, printed at the end.
stages=()
stage_start=$SECONDS
stage() {  # stage NAME: closes the stage running so far under NAME
  stages+=("$(printf '%-44s %4d s' "$1" $((SECONDS - stage_start)))")
  stage_start=$SECONDS
}
print_stages() {
  echo "== stage times"
  printf '  %s\n' "${stages[@]}"
  printf '  %-44s %4d s\n' "total" "$SECONDS"
}

octave_run() {  # octave_run BUILD-DIR CODE
  octave-cli --no-gui --norc --quiet --path "$1/octave" --eval "$2" \
    2> >(grep -v 'ignoring const execution_exception' >&2)
}

install_missing
case "$what" in
  demo)
    build build
    octave_run build orvenf_demo
    ;;
  test)
    stage "installing what was missing"
    # The library and the module, and the Octave tests against the module.
    build build -DORVEN_CXX_TESTS=OFF
    stage "build: library and module"
    # The sanitized build of the C++ tests runs beside the Octave tests and
    # the package check, which leave a core idle much of the time.
    echo "== C++ unit, module and fuzz tests under AddressSanitizer and UBSan: building (build/sanitize.log)"
    build build-sanitize -DORVEN_SANITIZE=ON > build/sanitize.log 2>&1 &
    sanitize_build=$!
    ctest --test-dir build --output-on-failure -j"$jobs"
    echo "== the Octave package, installed with the module just built"
    tarball=$(package/build.sh build/package)
    package/check.sh "$tarball" build/octave/orvenf.mex
    stage "tests: Octave end to end, the package"
    if ! wait $sanitize_build; then
      cat build/sanitize.log
      exit 1
    fi
    stage "build: sanitized library and C++ tests (rest)"
    echo "== C++ unit, module and fuzz tests under AddressSanitizer and UBSan"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
    stage "tests: C++ under the sanitizers"
    print_stages
    ;;
  bench)
    build build
    bench/run_octave_bench.sh build
    ;;
  package)
    tarball=$(package/build.sh build/package)
    # The package builds with mkoctfile and make alone: while it is
    # installed, a cmake that fails stands first on the PATH.
    nocmake=$(mktemp -d)
    printf '#!/bin/sh\necho "cmake was called: the package must build without it" >&2\nexit 1\n' > "$nocmake/cmake"
    chmod +x "$nocmake/cmake"
    PATH="$nocmake:$PATH" package/check.sh "$tarball"
    rm -rf "$nocmake"
    echo "package: $tarball"
    ;;
  fuzz)
    tests/fuzz/fuzz.sh "${2:-600}"
    ;;
  memcheck)
    tests/fuzz/memcheck.sh
    ;;
  *)
    echo "usage: $0 demo|test|bench|package|fuzz [seconds]|memcheck" >&2
    exit 2
    ;;
esac
