#!/usr/bin/env bash
# Builds and runs the DPGF tab benchmarks on Qt's offscreen platform; prints the median of 10
# repetitions.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
KELVO_JOBS="${KELVO_JOBS:-2}" bash "$root/scripts/build.sh" dpgf_bench
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/dpgf_bench" --benchmark_repetitions=10 \
  --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true "$@" 2>&1 |
  grep -E 'median|^Benchmark|^-|Run on|CPU'
