#!/usr/bin/env bash
# Pictures of the print preview on the example project, drawn on a virtual X server as a user
# sees them: preview.png, preview-page2.png, preview-vierge.png, preview-descriptif.png, designer.png.
# Needs `bash scripts/setup.sh --dev`.
#   scripts/report-screenshot.sh [OUTPUT_FOLDER] [PROJECT.am]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
out="${1:-$root/build/screenshots}"
shift || true
command -v Xvfb >/dev/null || { echo "report-screenshot: Xvfb missing: run bash scripts/setup.sh --dev" >&2; exit 1; }
bash "$root/scripts/build.sh" kelvo_reportshot

source "$root/scripts/virtualdisplay.sh"
start_virtual_display 1400x1000
"$build/bin/kelvo_reportshot" "$out" "$@"
