#!/usr/bin/env bash
# Pictures of the quantity tabs as a user sees them: runs kelvo_tabshots on a virtual X server
# (1366x768) with the building example loaded. Needs `bash scripts/setup.sh --dev`.
#   scripts/tabshots.sh [OUTPUT_FOLDER] [kelvo_tabshots arguments: PROJECT.am, --dev, --size WxH,
#                       --first-start (the window placed as at a first start, without settings)]
# Writes TS1.png ... TS9.png and TS7_<sub-tab>.png into build/screenshots/tabs or the given folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
out="${1:-$root/build/screenshots/tabs}"
shift || true
command -v Xvfb >/dev/null || { echo "tabshots: Xvfb missing: run bash scripts/setup.sh --dev" >&2; exit 1; }
bash "$root/scripts/build.sh" kelvo_tabshots

source "$root/scripts/virtualdisplay.sh"
start_virtual_display 1366x768
"$build/bin/kelvo_tabshots" "$out" "$@"
