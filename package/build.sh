#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Makes the Octave package orvenf-<version>.tar.gz from this checkout:
#   DESCRIPTION, COPYING,  from package/ (COPYING is the checkout's LICENSE)
#   NEWS                   from the top of the checkout
#   doc/                   README.md and docs/ (pkg install puts doc/ beside
#                          the .m files)
#   INDEX                  orvenf and the other .m files of octave/ that are
#                          not a routine's page, then the task headings of
#                          the index of 'help orvenf' (octave/orvenf.m) with
#                          the routines that have a page
#   inst/                  the .m files of octave/
#   src/                   package/Makefile (mkoctfile and make, no CMake),
#                          and in src/orvenf/ the sources: include/, src/
#                          (the library and the module; the C++ tests' host
#                          is left out) and build_mex.m, the build for
#                          MATLAB's mex
# Usage: package/build.sh [OUTDIR]   (default build/package); prints the
# tarball's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/package}" && cd "${1:-$root/build/package}" && pwd)
version=$(sed -n 's/^Version: *//p' "$root/package/DESCRIPTION")
name=orvenf-$version
cmp -s "$root/LICENSE" "$root/package/COPYING" || {
  echo "package/COPYING differs from LICENSE" >&2
  exit 1
}
grep -q "^% orvenf version $version\." "$root/octave/orvenf.m" || {
  echo "help orvenf (octave/orvenf.m) does not name version $version" >&2
  exit 1
}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dest=$stage/$name
mkdir -p "$dest/inst" "$dest/src/orvenf" "$dest/doc"

cp "$root/package/DESCRIPTION" "$root/package/COPYING" "$root/NEWS" "$dest/"
cp -r "$root/README.md" "$root/docs" "$dest/doc/"
cp "$root"/octave/*.m "$dest/inst/"

# INDEX: "Heading" lines and "  f02aaf  ..." lines between "Routines by task"
# and "See also"; a routine goes in when it has its page.
{
  echo "orvenf >> The orven numerical linear-algebra library"
  echo "Calling the library"
  # orvenf, its demo and every other .m file that is not a routine's page
  for f in "$root"/octave/*.m; do
    f=$(basename "$f" .m)
    [[ $f =~ ^f[0-9][0-9][a-z][a-z]f$ ]] || echo " $f"
  done
  awk -v dir="$root/octave" '
    /^% Routines by task/ { on = 1; next }
    /^% See also/ { on = 0 }
    !on { next }
    /^% [A-Z]/ { sub(/^% /, ""); heading = $0; next }
    /^%   f[0-9][0-9][a-z][a-z]f  / {
      page = dir "/" $2 ".m"
      if ((getline line < page) > 0) {
        close(page)
        if (heading != "") { print heading; heading = "" }
        print " " $2
      }
    }' "$root/octave/orvenf.m"
} > "$dest/INDEX"

cp "$root/package/Makefile" "$root/package/compile_unit.sh" "$dest/src/"
cp -r "$root/include" "$root/src" "$root/build_mex.m" "$dest/src/orvenf/"
rm -f "$dest"/src/orvenf/src/module/host/test_host.*

tar -C "$stage" -czf "$out/$name.tar.gz" "$name"
echo "$out/$name.tar.gz"
