#!/usr/bin/env bash
# bench/library_workloads.sh — the standard library's workloads of
# bench/library in VELK (with lib/ in the folder) and in pure Lua 5.4 in one
# run: a sort of 100,000 integers, 100,000 dictionary sets and gets, split
# and join of a 1 MB text, JSON of a 1 MB document (bench/library/make_data.lua
# writes the inputs). Each pair first has to print the same output (VELK's
# start-up lines and the lines of reading the library left out); then both
# run as whole processes, pinned to one CPU, the median of RUNS wall-clock
# runs each, taken in turn. Prints a row per workload with VELK's ratio to Lua.
# Usage: bench/library_workloads.sh [VELK_BINARY] [RUNS]   (default: build/velk, 5)
# BENCH_CPU picks the CPU to pin to (default: the last one this shell may use).
# Needs lua5.4, taskset and GNU time; scripts/install_deps.sh installs them.
set -euo pipefail
export LC_ALL=C  # EPOCHREALTIME with a decimal point
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velk="$(realpath "${1:-$repo_dir/build/velk}")"
runs="${2:-5}"
workloads="$repo_dir/bench/library"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

. "$repo_dir/bench/timing.sh"

last_cpu() { taskset -cp $$ | sed 's/.*: //; s/.*[,-]//'; }
cpu="${BENCH_CPU:-$(last_cpu)}"
taskset -cp "$cpu" $$ >/dev/null

run_dir="$scratch/run"
mkdir -p "$run_dir"
cp -r "$repo_dir/lib" "$run_dir/lib"
(cd "$run_dir" && lua5.4 "$workloads/make_data.lua")

# What VELK prints before and while it reads main.VELK and the library:
# "Starting VELK 3", and per file "reading file...", the progress line and "OK.".
program_output() { tr '\r' '\n' | grep -v -e '^Starting VELK 3$' -e '^reading file\.\.\.$' -e '^line [0-9]*$' -e '^OK\.$' -e '^$'; }

failures=0
echo "library workloads, median of $runs runs, pinned to CPU $cpu (load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-8s %8s %8s %7s %10s %10s\n' workload velk_s lua_s ratio velk_KiB lua_KiB
for name in sort dict text json; do
    cp "$workloads/$name.VELK" "$run_dir/main.VELK"
    cd "$run_dir"
    { "$velk" 2>&1 || true; } | program_output >"$scratch/velk.out"
    lua5.4 "$workloads/$name.lua" >"$scratch/lua.out" 2>&1 || true
    if ! cmp -s "$scratch/velk.out" "$scratch/lua.out"; then
        failures=$((failures + 1))
        printf '%-8s outputs differ (velk < > lua):\n' "$name"
        diff "$scratch/velk.out" "$scratch/lua.out" | head -n 10 | sed 's/^/    /'
        continue
    fi
    rm -f "$scratch"/*.times
    for _ in $(seq "$runs"); do
        timed_run "$scratch/velk.times" "$velk"
        timed_run "$scratch/lua.times" lua5.4 "$workloads/$name.lua"
    done
    velk_time=$(median <"$scratch/velk.times")
    lua_time=$(median <"$scratch/lua.times")
    printf '%-8s %8s %8s %7s %10s %10s\n' "$name" "$(seconds "$velk_time")" "$(seconds "$lua_time")" \
        "$(awk -v a="$velk_time" -v b="$lua_time" 'BEGIN { printf "%.2f", a / b }')" \
        "$(peak_kib "$velk")" "$(peak_kib lua5.4 "$workloads/$name.lua")"
done
exit $((failures > 0))
