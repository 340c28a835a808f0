#!/usr/bin/env bash
# Makes the Octave package orvenf-<version>.tar.gz from this checkout:
#   DESCRIPTION, COPYING   from package/
#   INDEX                  orvenf and the other .m files of octave/ that are
#                          not a routine's page, then the task headings of
#                          the index of 'help orvenf' (octave/orvenf.m) with
#                          the routines that have a page
#   inst/                  the .m files of octave/
#   src/                   package/Makefile, and in src/orvenf/ the project's
#                          CMake build: CMakeLists.txt, cmake/, include/, src/
# Usage: package/build.sh [OUTDIR]   (default build/package); prints the
# tarball's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/package}" && cd "${1:-$root/build/package}" && pwd)
version=$(sed -n 's/^Version: *//p' "$root/package/DESCRIPTION")
name=orvenf-$version
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dest=$stage/$name
mkdir -p "$dest/inst" "$dest/src/orvenf"

cp "$root/package/DESCRIPTION" "$root/package/COPYING" "$dest/"
cp "$root"/octave/*.m "$dest/inst/"

# INDEX: "Heading" lines and "  f02aaf  ..." lines between "Routines by task"
# and "See also"; a routine goes in when it has its page and is not to come.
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
    /^%   f[0-9][0-9][a-z][a-z]f  / && !/\(to come\)/ {
      page = dir "/" $2 ".m"
      if ((getline line < page) > 0) {
        close(page)
        if (heading != "") { print heading; heading = "" }
        print " " $2
      }
    }' "$root/octave/orvenf.m"
} > "$dest/INDEX"

cp "$root/package/Makefile" "$dest/src/Makefile"
cp -r "$root/CMakeLists.txt" "$root/cmake" "$root/include" "$root/src" "$dest/src/orvenf/"

tar -C "$stage" -czf "$out/$name.tar.gz" "$name"
echo "$out/$name.tar.gz"
