#!/usr/bin/env bash
# Pictures of the quantity tabs as a user sees them: runs kelvo_tabshots on a virtual X server
# (1366x768) with the building example loaded. Needs `bash scripts/setup.sh --dev`.
#   scripts/tabshots.sh [OUTPUT_FOLDER] [kelvo_tabshots arguments: PROJECT.am, --dev, --size WxH]
# Writes TS1.png ... TS9.png and TS7_<sub-tab>.png into build/screenshots/tabs or the given folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
out="${1:-$root/build/screenshots/tabs}"
shift || true
command -v Xvfb >/dev/null || { echo "tabshots: Xvfb missing: run bash scripts/setup.sh --dev" >&2; exit 1; }
bash "$root/scripts/build.sh" kelvo_tabshots

scratch="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
mkdir -m 700 "$scratch/runtime"
DISPLAY="$display" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb \
  "$build/bin/kelvo_tabshots" "$out" "$@"
