# shellcheck shell=bash
# Sourced by compare.sh and count.sh: sets `bin` to riravu_compare_benchmark
# in the build directory `build`, or stops with the way to build it.
# shellcheck disable=SC2154  # build is set by the script that sources this
bin=$build/bench/riravu_compare_benchmark
if [ ! -x "$bin" ]; then
  echo "no $bin: build with the dev preset first (needs libfmt-dev)" >&2
  exit 1
fi
