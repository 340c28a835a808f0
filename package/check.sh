#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Checks an orvenf package as a user meets it, in a throw-away home and
# Octave package prefix: pkg install, pkg load, help, demo and test of every
# routine it lists, pkg test orvenf, then pkg uninstall, after which nothing
# of it may be left (package/check_package.m).
# Usage: package/check.sh TARBALL [MODULE]
# With MODULE, an orvenf.mex built from the same sources, the package's
# build copies it instead of compiling: the whole check then takes seconds.
# With ORVENF_KEEP_MODULE=FILE in the environment, the installed module is
# copied to FILE before the package is uninstalled.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tests=$(cd "$here/../tests/octave" && pwd)   # page_tests.m
tarball=$(readlink -f "$1")
if [ $# -ge 2 ]; then
  ORVENF_MEX=$(readlink -f "$2")
  export ORVENF_MEX
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cd "$home"
HOME=$home octave-cli --no-gui --norc --no-history --quiet --path "$here" --path "$tests" \
  --eval "check_package ('$tarball')" \
  2> >(grep -v 'ignoring const execution_exception' >&2)
