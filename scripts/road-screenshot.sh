#!/usr/bin/env bash
# Pictures of the "Voirie" tab on the road example, drawn on a virtual X server as a user sees
# them: voirie.png (profile 1 and the road-surface palette), voirie-bordures.png,
# voirie-bordures-granit.png (kerb palettes), voirie-reseaux.png (network palette),
# voirie-profil2.png (profile 2). Needs `bash scripts/setup.sh --dev`.
#   scripts/road-screenshot.sh [OUTPUT_FOLDER] [PROJECT.am]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
out="${1:-$root/build/screenshots}"
shift || true
command -v Xvfb >/dev/null || { echo "road-screenshot: Xvfb missing: run bash scripts/setup.sh --dev" >&2; exit 1; }
bash "$root/scripts/build.sh" kelvo_roadshot

source "$root/scripts/virtualdisplay.sh"
start_virtual_display 1400x900
"$build/bin/kelvo_roadshot" "$out" "$@"
