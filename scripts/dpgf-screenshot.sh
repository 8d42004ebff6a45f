#!/usr/bin/env bash
# Pictures of the "Descriptif" tab on the example project, drawn on a virtual X server as a user
# sees them: dpgf.png (lot 1), dpgf-lot2.png (lot 2, every article listed), article.png (the
# article editor). Needs `bash scripts/setup.sh --dev`.
#   scripts/dpgf-screenshot.sh [OUTPUT_FOLDER] [PROJECT.am]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
out="${1:-$root/build/screenshots}"
shift || true
command -v Xvfb >/dev/null || { echo "dpgf-screenshot: Xvfb missing: run bash scripts/setup.sh --dev" >&2; exit 1; }
bash "$root/scripts/build.sh" kelvo_dpgfshot

scratch="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

mkdir -m 700 "$scratch/runtime"
DISPLAY="$display" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb \
  "$build/bin/kelvo_dpgfshot" "$out" "$@"
