#!/usr/bin/env bash
# bench/instruction_counts.sh — instruction counts of the workloads under
# callgrind: the same figures on a busy machine as on a quiet one. Prints each
# workload's total, the empty program's total, and the cost of one unit of the
# workload's work (the total less start-up, divided by the units): a loop pass,
# a call, a list element, an object, a string append.
# Usage: bench/instruction_counts.sh [VELK_BINARY]   (default: build/velk)
# Needs valgrind.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velk="$(realpath "${1:-$repo_dir/build/velk}")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

instructions() {  # PROGRAM_FILE
    mkdir -p "$scratch/run"
    cp "$1" "$scratch/run/main.VELK"
    (cd "$scratch/run" && valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$velk" >/dev/null 2>&1 </dev/null)
    awk '/^(summary|totals):/ { print $2; exit }' "$scratch/out"
}

: >"$scratch/empty.VELK"
empty=$(instructions "$scratch/empty.VELK")
printf '%-10s %15s %12s %s\n' workload instructions per_unit unit
printf '%-10s %15s %12s %s\n' empty "$empty" - -
while read -r name units unit; do
    total=$(instructions "$repo_dir/bench/workloads/$name.VELK")
    per=$(awk -v t="$total" -v e="$empty" -v u="$units" 'BEGIN { printf "%.0f", (t - e) / u }')
    printf '%-10s %15s %12s %s\n' "$name" "$total" "$per" "$unit"
done <<'EOF'
count 1000000 loop pass
fib 57313 call
lists 100000 element
classes 100000 object
strings 100000 append
EOF
