#!/usr/bin/env bash
# The side-by-side timing run: every case of riravu_compare_benchmark with its
# anchor, pinned to one CPU, 21 repetitions in random interleaved order, then
# the summary table (fastest and median of the repetitions, and the ratios).
#
#   bench/compare.sh [BUILD_DIR [CPU]]     defaults: build/dev 2
#
# Extra Google Benchmark flags can follow in BENCH_FLAGS, e.g.
# BENCH_FLAGS=--benchmark_filter=scale bench/compare.sh.
set -euo pipefail

build=${1:-build/dev}
cpu=${2:-2}
# shellcheck source=bench/compare_binary.sh
. "$(dirname "$0")/compare_binary.sh"
# shellcheck disable=SC2086
exec taskset -c "$cpu" "$bin" --benchmark_repetitions=21 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.05 ${BENCH_FLAGS:-}
