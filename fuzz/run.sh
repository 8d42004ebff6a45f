#!/usr/bin/env bash
# Builds one fuzz target with clang (libFuzzer coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer on the target and on the libraries it links) and runs it.
#   fuzz/run.sh TARGET [SECONDS, default 60] [SEED...]
# TARGET is the name given to kelvo_add_fuzzer in fuzz/<folder>/CMakeLists.txt. Seeds come from
# fuzz/<folder>/seeds/TARGET/ and from the SEED files or folders given; the dictionary from
# fuzz/<folder>/TARGET.dict when present. KELVO_FUZZ_DICT names another dictionary and
# KELVO_FUZZ_MAX_LEN the largest input (default 8192). The growing corpus is kept in
# fuzz/corpus-work/TARGET/ (not committed). A crash, leak or timeout leaves its input in
# build-fuzz/ and makes the script fail.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KELVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ $# -lt 1 ]; then
  echo "Usage : fuzz/run.sh CIBLE [SECONDES] [GRAINE...]" >&2
  exit 2
fi
target="$1"
seconds="${2:-60}"
shift $(($# < 2 ? $# : 2))

if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVO_FUZZ=ON -DKELVO_GUI=OFF -DKELVO_TESTS=OFF -DKELVO_BENCH=OFF -DKELVO_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link"
fi
cmake --build "$build" -j "${KELVO_JOBS:-2}" --target "$target"

folder="$(dirname "$(grep -l "NAME $target " "$root"/fuzz/*/CMakeLists.txt | head -n 1)")"
corpus="$root/fuzz/corpus-work/$target"
mkdir -p "$corpus"
options=(-max_total_time="$seconds" -max_len="${KELVO_FUZZ_MAX_LEN:-8192}" -timeout=20 -print_final_stats=1)
dict="${KELVO_FUZZ_DICT:-$folder/$target.dict}"
[ -f "$dict" ] && options+=(-dict="$dict")
seeds=()
[ -d "$folder/seeds/$target" ] && seeds+=("$folder/seeds/$target")
# libFuzzer reads seeds from folders: the seed files given are copied into one.
seedfiles="$(mktemp -d)"
trap 'rm -rf "$seedfiles"' EXIT
for seed in "$@"; do
  if [ -d "$seed" ]; then seeds+=("$seed"); else cp "$seed" "$seedfiles"/; fi
done
[ -n "$(ls -A "$seedfiles")" ] && seeds+=("$seedfiles")

echo "== $target : ${seconds} s"
cd "$build"
rm -f crash-* leak-* timeout-* oom-*
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
  "$build/fuzz/$target" "${options[@]}" "$corpus" "${seeds[@]}" 2>&1 |
  grep -E 'stat::number_of_executed_units|stat::peak_rss|ERROR|SUMMARY|Done|crash-|leak-|timeout-|oom-' || true
if ls "$build"/crash-* "$build"/leak-* "$build"/timeout-* "$build"/oom-* >/dev/null 2>&1; then
  echo "$target : entrées fautives dans $build" >&2
  exit 1
fi
