#!/usr/bin/env bash
# Builds one benchmark program and runs it; prints the median of 10 repetitions. Programs that
# draw run on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#   bench/run.sh PROGRAM [Google Benchmark options, e.g. --benchmark_filter=Links]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
if [ $# -lt 1 ]; then
  echo "Usage : bench/run.sh PROGRAMME [OPTIONS...]" >&2
  exit 2
fi
program="$1"
shift
KELVO_JOBS="${KELVO_JOBS:-2}" bash "$root/scripts/build.sh" "$program"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/$program" --benchmark_repetitions=10 \
  --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true "$@" 2>&1 |
  grep -E 'median|^Benchmark|^-|Run on|CPU'
