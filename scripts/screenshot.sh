#!/usr/bin/env bash
# Runs Kelvo VRD on a virtual X server and saves screenshots, to look at the program as a
# user sees it on a machine without a screen. Needs `bash scripts/setup.sh --dev`.
#   scripts/screenshot.sh [OUTPUT_FOLDER] [program arguments...]
# Writes: start.png (start form over the main window), main.png (main window after
# "Nouveau projet bâtiment"), menu.png (the "Fichier" menu open).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
out="${1:-$root/build/screenshots}"
shift || true
mkdir -p "$out"
for tool in Xvfb import xdotool; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool missing: run bash scripts/setup.sh --dev" >&2; exit 1; }
done
bash "$root/scripts/build.sh" kelvovrd

source "$root/scripts/virtualdisplay.sh"
start_virtual_display 1400x900
"$build/bin/kelvovrd" "$@" &
app=$!

shot() { sleep "$1"; import -window root "$out/$2"; echo "screenshot: $out/$2"; }
shot 3 start.png
# Without a window manager the keyboard follows the pointer: point at the start form and
# press its first button ("Nouveau projet bâtiment").
xdotool mousemove 700 450
xdotool key space
xdotool mousemove 1300 880
shot 1.5 main.png
# Open "Fichier": it is the first entry of the menu bar at the window's top-left corner.
read -r x y < <(xdotool search --onlyvisible --name '^Kelvo VRD' getwindowgeometry --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
xdotool mousemove $((x + 20)) $((y + 10)) click 1
shot 1 menu.png
