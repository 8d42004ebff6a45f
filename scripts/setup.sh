#!/usr/bin/env bash
# Installs the Debian packages Kelvo VRD needs to build, run and test.
# Idempotent: packages already present are skipped; nothing is downloaded then.
#   setup.sh               build, run and test packages
#   setup.sh --build-only  build and run packages only
#   setup.sh --dev         also the tools for looking at the program without a screen
#                          (virtual X server, screenshots, simulated clicks)
#   setup.sh --bench       also Lua 5.4, the reference bench/script/compare_lua.sh times
set -euo pipefail

# Build and runtime libraries. libssl-dev: Ed25519 signatures of the update description
# (OpenSSL's libcrypto, which Qt's TLS backend already loads for HTTPS).
BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libpugixml-dev libxlsxwriter-dev
  libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
)
# Independent readers used by the tests to check what we write; openssl runs tools/sign-update.
TEST_PACKAGES=(libxml2-utils python3 python3-xlrd poppler-utils openssl)
# Developer tools: scripts/screenshot.sh runs the program under Xvfb and captures the screen;
# LibreOffice's spreadsheet recalculates exported workbooks headless (scripts/check-xls.sh).
DEV_PACKAGES=(xvfb xauth imagemagick xdotool libreoffice-calc-nogui)
# Benchmark reference: the interpreter's speed is compared with Lua 5.4's on the same machine.
BENCH_PACKAGES=(lua5.4)

want=("${BUILD_PACKAGES[@]}")
case "${1:-}" in
  --build-only) ;;
  --dev) want+=("${TEST_PACKAGES[@]}" "${DEV_PACKAGES[@]}") ;;
  --bench) want+=("${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}") ;;
  "") want+=("${TEST_PACKAGES[@]}") ;;
  *) echo "setup: unknown option $1 (use --build-only, --dev or --bench)" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
