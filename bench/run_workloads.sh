#!/usr/bin/env bash
# bench/run_workloads.sh — times each workload under bench/workloads in VELK,
# Lua 5.4 and tclsh in one run: whole processes (start-up included), the
# median of RUNS wall-clock runs each, taken in turn so that a machine whose
# speed drifts slows all alike, and the peak resident memory of one run. Prints
# each figure, the fastest peer and VELK's ratio to it; then whether string
# appends stay linear (1,000,000 appends beside 100,000).
# Usage: bench/run_workloads.sh [VELK_BINARY] [RUNS]   (default: build/velk, 5)
# Needs lua5.4, tclsh and GNU time; scripts/install_deps.sh installs them.
set -euo pipefail
export LC_ALL=C  # EPOCHREALTIME with a decimal point
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velk="$(realpath "${1:-$repo_dir/build/velk}")"
runs="${2:-5}"
workloads="$repo_dir/bench/workloads"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

. "$repo_dir/bench/timing.sh"

run_velk() { (cd "$scratch/velk_dir" && "$velk"); }
velk_peak_kib() { (cd "$scratch/velk_dir" && peak_kib "$velk"); }

# Times the workload NAME in each language that has a script for it and
# prints one row of the table.
time_workload() {
    local name="$1" program="$2"
    mkdir -p "$scratch/velk_dir"
    cp "$program" "$scratch/velk_dir/main.VELK"
    local peers=()
    [[ -f "$workloads/$name.lua" ]] && peers+=(lua)
    [[ -f "$workloads/$name.tcl" ]] && peers+=(tcl)
    rm -f "$scratch"/*.times
    run_velk >/dev/null  # warm-up: files and libraries in the page cache
    for _ in $(seq "$runs"); do
        timed_run "$scratch/velk.times" run_velk
        for peer in "${peers[@]}"; do
            case $peer in
            lua) timed_run "$scratch/lua.times" lua5.4 "$workloads/$name.lua" ;;
            tcl) timed_run "$scratch/tcl.times" tclsh "$workloads/$name.tcl" ;;
            esac
        done
    done
    local velk_time lua_time="-" tcl_time="-" best="" best_name="-"
    velk_time=$(median <"$scratch/velk.times")
    for peer in "${peers[@]}"; do
        local t
        t=$(median <"$scratch/$peer.times")
        [[ $peer == lua ]] && lua_time=$(seconds "$t") || tcl_time=$(seconds "$t")
        if [[ -z "$best" || $t -lt $best ]]; then best=$t best_name=$peer; fi
    done
    local ratio="-" lua_kib="-"
    [[ -n "$best" ]] && ratio=$(awk -v v="$velk_time" -v b="$best" 'BEGIN { printf "%.2f", v / b }')
    [[ -f "$workloads/$name.lua" ]] && lua_kib=$(peak_kib lua5.4 "$workloads/$name.lua")
    printf '%-10s %9s %9s %9s %8s %7s %10s %10s\n' "$name" "$(seconds "$velk_time")" "$lua_time" "$tcl_time" \
        "$best_name" "$ratio" "$(velk_peak_kib)" "$lua_kib"
    echo "$velk_time" >"$scratch/$name.velk_time"
}

echo "workloads, median of $runs runs (load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-10s %9s %9s %9s %8s %7s %10s %10s\n' workload velk_s lua_s tclsh_s fastest ratio velk_KiB lua_KiB
for program in "$workloads"/*.VELK; do
    time_workload "$(basename "$program" .VELK)" "$program"
done

# Linear appends: the strings workload with ten times as many appends.
sed 's/100000/1000000/' "$workloads/strings.VELK" >"$scratch/strings_1m.VELK"
mkdir -p "$scratch/velk_dir"
cp "$scratch/strings_1m.VELK" "$scratch/velk_dir/main.VELK"
rm -f "$scratch/long.times"
for _ in $(seq "$runs"); do timed_run "$scratch/long.times" run_velk; done
long=$(median <"$scratch/long.times")
short=$(cat "$scratch/strings.velk_time")
echo "strings: 1,000,000 appends take $(awk -v l="$long" -v s="$short" 'BEGIN { printf "%.1f", l / s }')x the time of 100,000 ($(seconds "$long") s)"
