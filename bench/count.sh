#!/usr/bin/env bash
# Instructions per call of every case of riravu_compare_benchmark, library
# calls and anchors alike, counted by callgrind: the figure that repeats
# exactly from run to run, where timings on a shared machine do not. Prints a
# markdown table.
#
#   bench/count.sh [BUILD_DIR [ITERATIONS]]     defaults: build/dev 2000
#
# Each case runs alone in its own process: one warm-up call, then ITERATIONS
# calls inside CountLoop, the only code callgrind collects. The loop itself
# adds about five instructions per call to every row. Needs valgrind (Debian:
# valgrind) and a build with RIRAVUDEZAZ_BUILD_BENCH=ON (the dev preset).
set -euo pipefail

build=${1:-build/dev}
iterations=${2:-2000}
# shellcheck source=bench/compare_binary.sh
. "$(dirname "$0")/compare_binary.sh"
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

declare -A per_call
names=()
while IFS=$'\t' read -r name anchor call; do
  names+=("$name")
  valgrind --tool=callgrind --callgrind-out-file="$out/$name" --toggle-collect='*CountLoop*' \
    "$bin" --count="$name" --iterations="$iterations" >/dev/null 2>"$out/$name.log" ||
    { cat "$out/$name.log" >&2; exit 1; }
  total=$(awk '/^summary:/ {print $2; exit}' "$out/$name")
  per_call[$name]=$(( (total + iterations / 2) / iterations ))
  printf '%s\t%s\t%s\n' "$name" "$anchor" "$call" >>"$out/cases"
done < <("$bin" --list)

echo "Instructions per call (callgrind, $iterations calls each)"
echo
echo "| case | instructions | anchor | anchor instructions | ratio |"
echo "|---|---:|---|---:|---:|"
while IFS=$'\t' read -r name anchor call; do
  if [ "$anchor" != - ]; then
    own=${per_call[$name]}
    other=${per_call[$anchor]}
    ratio=$(awk -v a="$own" -v b="$other" 'BEGIN { printf "%.2fx", a / b }')
    echo "| $call | $own | $anchor | $other | $ratio |"
  else
    echo "| $call | ${per_call[$name]} | | | |"
  fi
done <"$out/cases"
