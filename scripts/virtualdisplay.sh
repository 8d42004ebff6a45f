# Sourced by the picture scripts (screenshot.sh, tabshots.sh, dpgf-screenshot.sh, road-screenshot.sh): a virtual X server for the
# program, with private settings and runtime folders; stopped, with the program started as
# $app if any, when the script exits.
#   source "$root/scripts/virtualdisplay.sh"; start_virtual_display 1400x900
start_virtual_display() {
  scratch="$(mktemp -d)"
  display=":$((90 + RANDOM % 100))"
  trap stop_virtual_display EXIT
  Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  mkdir -m 700 "$scratch/runtime"
  export DISPLAY="$display" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config"
  export QT_QPA_PLATFORM=xcb
}

stop_virtual_display() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
