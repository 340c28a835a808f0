#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Compiles SOURCES as one translation unit, NAME.cpp beside OUTPUT, made of
# one #include line per source (by absolute path, so each source's own
# "..." includes resolve from its directory), with $MKOCTFILE and the
# CXXFLAGS of the environment, into the object OUTPUT.
#   compile_unit.sh OUTPUT "FLAGS" SOURCES...
# Should two sources define the same name in their own anonymous namespaces,
# the unit does not compile: its two halves are tried instead, and so on
# down to single files, so the clash costs a few units, not one per file.
# A single file that does not compile is an error.
set -euo pipefail
output=$1
flags=$2
shift 2
base=${output%.o}
parts=()
count=0

compile() {  # compile SOURCES...: adds the objects it makes to parts
  local n=$((++count))
  local unit=$base.$n.cpp object=$base.$n.o log=$base.$n.log
  local f
  for f in "$@"; do echo "#include \"$f\""; done > "$unit"
  if [ $# -eq 1 ]; then
    $MKOCTFILE -c $flags "$unit" -o "$object"
  elif $MKOCTFILE -c $flags -Wfatal-errors "$unit" -o "$object" 2> "$log"; then
    cat "$log" >&2
  else
    echo "note: $# files of $(basename "$base") do not compile as one unit ($(grep -m1 'error' "$log" | sed 's/.*error: //')); compiling them in two parts"
    local sources=("$@") half=$(($# / 2))
    compile "${sources[@]:0:half}"
    compile "${sources[@]:half}"
    return
  fi
  parts+=("$object")
}

compile "$@"
if [ ${#parts[@]} -eq 1 ]; then
  mv "${parts[0]}" "$output"
else
  ld -r -o "$output" "${parts[@]}"
fi
