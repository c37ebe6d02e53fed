#!/usr/bin/env bash
# bench/instruction_counts.sh — instruction counts of the workloads under
# callgrind: the same figures on a busy machine as on a quiet one. Prints each
# workload's total, the empty program's total, and the cost of one unit of the
# workload's work (the total less start-up, divided by the units): a loop pass,
# a call, a list element, an object, a string append. Then two costs of the
# tables a block and a call see: a call made from a function that has locals
# (beside the same function without the call), and an index statement that
# binds a name afresh in a pass of a loop in such a function (beside the loop
# without it), per pass, with no more variables visible and with 50.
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

# Two programs of PASSES passes each with NAMES more variables at the top
# level, visible everywhere as a program's functions are. In the first a
# function with three locals runs STATEMENT once per call and is called once
# per pass; in the second STATEMENT is the body of a loop in such a function.
passes=20000
top_names() { for k in $(seq "$1"); do echo "name_$k = $k"; done; }
call_from_function() {  # FILE STATEMENT NAMES
    {
        top_names "$3"
        cat <<VELK
callee = { end arg0 }
caller = {
    first = 1
    second = 2
    third = 3
    $2
    end r
}
i = 0
until (i < $passes) {
    x = \$caller\$(i)
    i += 1
}
VELK
    } >"$1"
}
loop_in_function() {  # FILE STATEMENT NAMES
    {
        top_names "$3"
        cat <<VELK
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
    } >"$1"
}

# The instructions a pass spends on STATEMENT beyond BASELINE in the program
# MAKE writes, with NAMES more names visible: the program with the one less
# the program with the other, divided by the passes.
per_pass() {  # MAKE STATEMENT BASELINE NAMES
    "$1" "$scratch/with.VELK" "$2" "$4"
    "$1" "$scratch/without.VELK" "$3" "$4"
    local with without
    with=$(instructions "$scratch/with.VELK")
    without=$(instructions "$scratch/without.VELK")
    awk -v a="$with" -v b="$without" -v n="$passes" 'BEGIN { printf "%.0f", (a - b) / n }'
}

# Prints a row: the cost with no more names visible and with 50.
scope_row() {  # LABEL MAKE STATEMENT BASELINE
    printf '%-58s %8s %8s\n' "$1" "$(per_pass "$2" "$3" "$4" 0)" "$(per_pass "$2" "$3" "$4" 50)"
}

echo
printf '%-58s %8s %8s\n' "instructions per pass, with 0 or 50 more names visible" 0 50
scope_row 'a call from a function with locals: $callee$(arg0)' call_from_function 'r = $callee$(arg0)' 'r = arg0'
scope_row 'an index rebinding in a loop pass: index items 0 cell' loop_in_function 'index items 0 cell' ''
