#!/usr/bin/env bash
# Makes the Octave package orvenf-<version>.tar.gz from this checkout:
#   DESCRIPTION, COPYING   from package/
#   INDEX                  from the index of 'help orvenf' (octave/orvenf.m):
#                          its task headings and the routines that have a page
#   inst/                  the .m files of octave/
#   src/                   package/Makefile, the headers, the library families
#                          named in cmake/families.cmake and the module
#                          without its test host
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
mkdir -p "$dest/inst" "$dest/src/library" "$dest/src/module"

cp "$root/package/DESCRIPTION" "$root/package/COPYING" "$dest/"
cp "$root"/octave/*.m "$dest/inst/"

# INDEX: "Heading" lines and "  f02aaf  ..." lines between "Routines by task"
# and "See also"; a routine goes in when it has its page and is not to come.
{
  echo "orvenf >> The orven numerical linear-algebra library"
  echo "Calling the library"
  echo " orvenf orvenf_demo"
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

# Sources: the services family, every family named in cmake/families.cmake,
# and the module (its test host stays behind).
families="services $(sed -n 's/^orven_family(\([a-z0-9_]*\).*/\1/p' "$root/cmake/families.cmake")"
cp "$root/package/Makefile" "$dest/src/Makefile"
cp -r "$root/include" "$dest/src/include"
for f in $families; do
  cp -r "$root/src/library/$f" "$dest/src/library/$f"
done
cp -r "$root/src/module/." "$dest/src/module/"
rm -f "$dest"/src/module/host/test_host.*

tar -C "$stage" -czf "$out/$name.tar.gz" "$name"
echo "$out/$name.tar.gz"
