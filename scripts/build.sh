#!/usr/bin/env bash
# Configures (once) and builds into ./build. Extra arguments are ninja targets.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja ${KELVO_CMAKE_ARGS:-}
fi
jobs="${KELVO_JOBS:-$(nproc)}"
cmake --build "$build" -j "$jobs" ${1:+--target "$@"}
