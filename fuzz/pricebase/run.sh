#!/usr/bin/env bash
# Runs the price-base fuzz targets one after the other through fuzz/run.sh (clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, build-fuzz/), with the XML dictionary of this
# folder and inputs up to 64 KiB; fuzz_boundinputs is also seeded with the shipped saisies.xml.
#   fuzz/pricebase/run.sh [seconds per target, default 60] [target...]
# Stops at the first target that finds a failing input.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_pricebase fuzz_indices fuzz_calculationmodel fuzz_boundinputs)
fi

export KELVO_FUZZ_DICT="$here/xml.dict" KELVO_FUZZ_MAX_LEN=65536
for target in "${targets[@]}"; do
  seeds=()
  [ "$target" = fuzz_boundinputs ] && seeds+=("$root/data/saisies.xml")
  bash "$root/fuzz/run.sh" "$target" "$seconds" "${seeds[@]}"
done
