#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kelvo VRD.
# Without a display, prints the DPGF of the shipped example project instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh" --build-only
bash "$root/scripts/build.sh" kelvovrd kelvovrd-cli

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Aucun affichage graphique disponible (DISPLAY non défini) : la fenêtre ne peut pas s'ouvrir."
  example="$root/data/exemples/Lotissement Les Tilleuls.am"
  if [ -f "$example" ] && "$build/bin/kelvovrd-cli" --help 2>/dev/null | grep -q ' calc '; then
    echo "DPGF du projet d'exemple :"
    exec "$build/bin/kelvovrd-cli" calc "$example"
  fi
  exit 1
fi
exec "$build/bin/kelvovrd" "$@"
