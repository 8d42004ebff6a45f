#!/usr/bin/env bash
# Times our interpreter and Lua 5.4 side by side on this machine, on the same workloads:
#   probe      R1:=V1*2.5; R2:=R1+V2; repeated 1000 times (2000 statements)
#   links pass the 400 sums R<i>:=V<a>+V<b>; then the 2000 formulas R<i>:=V<a>*2.5+V<b>;
# Both compile the text once and run it many times; the variables are globals in Lua and
# scratch-table identifiers (host bindings) for us, holding whole numbers in both.
# Prints the processor time per executed statement and the ratio ours / Lua (below 1: faster).
# Needs lua5.4: bash scripts/setup.sh --bench
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${KELVO_BUILD_DIR:-$root/build}"
runs="${RUNS:-20000}"
repeats="${REPEATS:-5}"

if ! command -v lua5.4 >/dev/null; then
  echo "lua5.4 est absent : bash scripts/setup.sh --bench" >&2
  exit 1
fi
bash "$root/scripts/build.sh" kelvovrd-cli script_workloads >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/script_workloads" "$work"

cat >"$work/time.lua" <<'LUA'
-- lua5.4 time.lua FILE RUNS STATEMENTS: ns of processor time per statement.
local path, runs, statements = arg[1], tonumber(arg[2]), tonumber(arg[3])
local file = assert(io.open(path, "rb"))
local chunk = assert(load(file:read("a"), "=" .. path))
file:close()
for n = 1, 5000 do _G["V" .. n] = 0 end
V1, V2 = 4, 3
chunk()
local start = os.clock()
for _ = 1, runs do chunk() end
print(string.format("%.3f", (os.clock() - start) * 1e9 / (runs * statements)))
LUA

# The Lua text of a workload: statements only, "=" for ":=", blanks for ";".
to_lua() {
  grep -v -i -E '^(begin|end|var)' "$1" | sed -e 's/:=/=/g' -e 's/;/ /g' >"$2"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

ours() { # FILE STATEMENTS: ns of processor time per statement
  local micros
  micros="$("$build/bin/kelvovrd-cli" script "$1" --set V1=4 --set V2=3 --runs "$runs" --time 2>&1 >/dev/null |
    sed -n 's/.*, \([0-9.eE+-]*\) µs de processeur par exécution/\1/p')"
  awk -v m="$micros" -v s="$2" 'BEGIN { printf "%.3f\n", m * 1000 / s }'
}

printf '%-12s %16s %16s %10s\n' "charge" "Lua 5.4 ns/instr" "Kelvo ns/instr" "Kelvo/Lua"
for workload in probe:2000 linkspass:2400; do
  name="${workload%%:*}"
  statements="${workload##*:}"
  to_lua "$work/$name.pas" "$work/$name.lua"
  lua_ns="$(for _ in $(seq "$repeats"); do lua5.4 "$work/time.lua" "$work/$name.lua" "$runs" "$statements"; done | median)"
  our_ns="$(for _ in $(seq "$repeats"); do ours "$work/$name.pas" "$statements"; done | median)"
  ratio="$(awk -v a="$our_ns" -v b="$lua_ns" 'BEGIN { printf "%.2f", a / b }')"
  printf '%-12s %16s %16s %10s\n' "$name" "$lua_ns" "$our_ns" "$ratio"
done
echo "($(nproc) cœurs, $(uname -m); médiane de $repeats mesures de $runs exécutions)"
