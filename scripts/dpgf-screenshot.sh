#!/usr/bin/env bash
# Pictures of the "Descriptif" tab on the example project, drawn on a virtual X server as a user
# sees them: dpgf.png (lot 1), dpgf-lot2.png (lot 2, every article listed), explication.png (the
# panel "Pourquoi cette quantité ?" on line 0201), article.png (the article editor),
# export-excel.png (the "Export Excel" save dialogue). Needs `bash scripts/setup.sh --dev`.
#   scripts/dpgf-screenshot.sh [OUTPUT_FOLDER] [PROJECT.am]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
out="${1:-$root/build/screenshots}"
shift || true
command -v Xvfb >/dev/null || { echo "dpgf-screenshot: Xvfb missing: run bash scripts/setup.sh --dev" >&2; exit 1; }
bash "$root/scripts/build.sh" kelvo_dpgfshot

source "$root/scripts/virtualdisplay.sh"
start_virtual_display 1400x900
"$build/bin/kelvo_dpgfshot" "$out" "$@"
