#!/bin/sh
# Fails when an aarch64 object of ours holds a fused multiply-add, and names the
# functions: our code is built with -ffp-contract=off so that it rounds as on amd64.
# $1: the objdump for aarch64, $2: the build folder.
set -eu
objdump=$1
objects=$(find "$2" -path '*/CMakeFiles/*.dir/*' -name '*.o' | sort)
[ -n "$objects" ] || { echo "no objects under $2"; exit 1; }
# shellcheck disable=SC2086
found=$("$objdump" -d --no-show-raw-insn $objects |
  awk '/^[0-9a-f]+ <.*>:$/ { fn = $2 } /\tf(n)?m(add|sub)\t/ { print fn }' | sort | uniq -c)
if [ -n "$found" ]; then
  echo "fused multiply-adds (count, function):"
  echo "$found"
  exit 1
fi
echo "no fused multiply-add in $(echo "$objects" | wc -l) objects"
