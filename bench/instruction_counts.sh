#!/usr/bin/env bash
# bench/instruction_counts.sh — instruction counts of the workloads under
# callgrind: the same figures on a busy machine as on a quiet one. Prints each
# workload's total, the empty program's total, and the cost of one unit of the
# workload's work (the total less start-up, divided by the units): a loop pass,
# a call, a list element, an object, a string append. Then two costs of the
# tables a block and a call see: a call made from a function that has
# locals, and an index statement that binds a name afresh in every pass of a
# loop, each the difference between a loop with the statement and the same
# loop with a plain assignment or nothing in its place, per pass.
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

# A loop of PASSES passes in a function with three locals, its body the
# statement given (or none) followed by the counter's step.
passes=20000
loop_in_function() {  # FILE STATEMENT
    cat >"$1" <<VELK
callee = { end arg0 }
list items
add items 1
body = {
    first = 1
    second = 2
    third = 3
    i = 0
    until (i < $passes) {
        $2
        i += 1
    }
}
\$body
VELK
}

# The instructions one pass spends on STATEMENT beyond BASELINE: the loop with
# the one less the loop with the other, divided by the passes.
per_pass() {  # STATEMENT BASELINE
    loop_in_function "$scratch/with.VELK" "$1"
    loop_in_function "$scratch/without.VELK" "$2"
    local with without
    with=$(instructions "$scratch/with.VELK")
    without=$(instructions "$scratch/without.VELK")
    awk -v a="$with" -v b="$without" -v n="$passes" 'BEGIN { printf "%.0f", (a - b) / n }'
}

echo
printf '%-48s %10s\n' "a pass of a loop in a function with locals" per_pass
printf '%-48s %10s\n' 'a call: r = $callee$(i) beside r = i' "$(per_pass 'r = $callee$(i)' 'r = i')"
printf '%-48s %10s\n' 'a rebinding: index items 0 cell beside nothing' "$(per_pass 'index items 0 cell' '')"
