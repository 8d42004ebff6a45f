#!/usr/bin/env bash
# Builds the price-base fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer on the targets and the libraries) and runs each one.
#   fuzz/pricebase/run.sh [seconds per target, default 60] [target...]
# Seeds come from fuzz/pricebase/seeds/<target>/ and the shipped data; the growing corpus
# is kept in fuzz/corpus-work/<target>/ (not committed). A crash leaves its input in
# build-fuzz/ and stops the script with a non-zero status.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${KELVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_pricebase fuzz_indices fuzz_calculationmodel fuzz_boundinputs)
fi

if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVO_FUZZ=ON -DKELVO_GUI=OFF -DKELVO_TESTS=OFF -DKELVO_BENCH=OFF -DKELVO_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link"
fi
cmake --build "$build" -j "${KELVO_JOBS:-2}" --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus="$root/fuzz/corpus-work/$target"
  mkdir -p "$corpus"
  seeds=("$root/fuzz/pricebase/seeds/$target")
  [ "$target" = fuzz_boundinputs ] && seeds+=("$root/data/saisies.xml")
  seedfolder="$(mktemp -d)"
  for seed in "${seeds[@]}"; do
    if [ -d "$seed" ]; then cp "$seed"/* "$seedfolder"/ 2>/dev/null || true
    elif [ -f "$seed" ]; then cp "$seed" "$seedfolder"/; fi
  done
  echo "== $target: ${seconds}s"
  (cd "$build" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/$target" "$corpus" "$seedfolder" -max_total_time="$seconds" -max_len=65536 \
    -dict="$root/fuzz/pricebase/xml.dict" -print_final_stats=1 2>&1 | grep -E 'stat::number_of_executed_units|stat::peak_rss|ERROR|SUMMARY|Done|crash' || true)
  rm -rf "$seedfolder"
  if ls "$build"/crash-* "$build"/leak-* "$build"/timeout-* >/dev/null 2>&1; then
    echo "$target: failing inputs in $build" >&2
    exit 1
  fi
done
