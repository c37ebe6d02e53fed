#!/usr/bin/env bash
# bench/run_workloads.sh — times each VELK workload under bench/workloads beside
# the Tcl script of the same name run by tclsh, in one run, and prints a table.
# Usage: bench/run_workloads.sh [VELK_BINARY]   (default: build/velk)
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velk="$(realpath "${1:-$repo_dir/build/velk}")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

seconds() {  # best of three wall-clock runs of a command, in seconds
    local best=""
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        local t
        t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
        if [[ -z "$best" ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
    done
    printf '%.3f' "$best"
}

run_velk() { (cd "$scratch" && "$velk"); }

printf '%-12s %10s %10s %8s\n' workload velk_s tclsh_s ratio
for program in "$repo_dir"/bench/workloads/*.VELK; do
    name="$(basename "$program" .VELK)"
    cp "$program" "$scratch/main.VELK"
    velk_time=$(seconds run_velk)
    tcl_time="-"
    ratio="-"
    if [[ -f "$repo_dir/bench/workloads/$name.tcl" ]]; then
        tcl_time=$(seconds tclsh "$repo_dir/bench/workloads/$name.tcl")
        ratio=$(awk -v v="$velk_time" -v t="$tcl_time" 'BEGIN { printf "%.2f", v / t }')
    fi
    printf '%-12s %10s %10s %8s\n' "$name" "$velk_time" "$tcl_time" "$ratio"
done
