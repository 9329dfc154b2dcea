#!/usr/bin/env bash
# Runs every libFuzzer target of a build for a few seconds each, starting from
# a scratch copy of its corpus so the committed seeds stay as they are. An input
# that fails is kept in BUILD_DIR/fuzz/findings/<name>/ and its path printed.
# Usage: fuzz/run_all.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?usage: fuzz/run_all.sh BUILD_DIR [SECONDS]}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
findings=$(cd "$build" && pwd)/fuzz/findings
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shopt -s nullglob
targets=("$build"/fuzz/*_fuzzer)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi
for bin in "${targets[@]}"; do
  name=$(basename "$bin" _fuzzer)
  mkdir -p "$scratch/$name" "$findings/$name"
  cp -r "$here/corpus/$name/." "$scratch/$name/" 2>/dev/null || true
  dict=()
  [ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
  echo "fuzzing $name for ${seconds}s"
  if ! "$bin" "$scratch/$name" "${dict[@]}" -max_total_time="$seconds" -max_len=256 \
      -print_final_stats=1 -artifact_prefix="$findings/$name/" > "$scratch/$name.log" 2>&1; then
    grep -v '^#' "$scratch/$name.log" | tail -n 40
    echo "fuzzing $name found a failure; the input is kept in:" >&2
    ls -1 "$findings/$name"/* >&2 || true
    exit 1
  fi
  tail -n 3 "$scratch/$name.log"
done
