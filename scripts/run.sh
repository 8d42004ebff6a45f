#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kelvo VRD. Arguments go to the program.
# Without a display, says so and prints the DPGF of the shipped example project instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"

# A display the program can open: a Wayland socket, a local X server's socket, or a remote
# X display (ssh -X, host:0), which only the program itself can try.
display_available() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket="$WAYLAND_DISPLAY"
    case "$socket" in /*) ;; *) socket="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket" ;; esac
    [ -S "$socket" ] && return 0
  fi
  if [ -n "${DISPLAY:-}" ]; then
    case "$DISPLAY" in
      :*|unix:*)
        local number="${DISPLAY#*:}"
        number="${number%%.*}"
        [ -S "/tmp/.X11-unix/X$number" ] && return 0 ;;
      *) return 0 ;;
    esac
  fi
  return 1
}

bash "$root/scripts/setup.sh" --build-only

if display_available; then
  bash "$root/scripts/build.sh" kelvovrd
  exec "$build/bin/kelvovrd" "$@"
fi

echo "Aucun affichage graphique disponible (ni DISPLAY ni WAYLAND_DISPLAY utilisable) : la fenêtre de Kelvo VRD ne peut pas s'ouvrir."
example="$root/data/exemples/Lotissement Les Tilleuls.am"
if [ -f "$root/src/cli/CMakeLists.txt" ] && [ -f "$example" ]; then
  bash "$root/scripts/build.sh" kelvovrd-cli
  if "$build/bin/kelvovrd-cli" --help 2>/dev/null | grep -q ' calc '; then
    echo "DPGF du projet d'exemple :"
    exec "$build/bin/kelvovrd-cli" calc "$example"
  fi
fi
echo "Pour regarder le programme sans écran : bash scripts/setup.sh --dev, puis bash scripts/screenshot.sh"
exit 1
