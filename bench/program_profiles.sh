#!/usr/bin/env bash
# bench/program_profiles.sh — where the benchmark programs of bench/programs
# spend their instructions: runs each under callgrind and prints its total
# instruction count and the functions with the largest share of it (their
# own instructions, callees left out). Figures a busy machine does not change.
# Usage: bench/program_profiles.sh [VELK_BINARY] [TOP] [PROGRAM...]
#   (default: build/velk, 8, every program)
# KEEP=FOLDER keeps each program's callgrind output there as NAME.callgrind,
# for callgrind_annotate --inclusive=yes or a look at the callers.
# Needs valgrind (callgrind_annotate comes with it).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velk="$(realpath "${1:-$repo_dir/build/velk}")"
top="${2:-8}"
shift $(($# < 2 ? $# : 2))
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The TOP functions of callgrind_annotate's lines "COUNT (SHARE%)  FILE:FUNCTION
# [OBJECT]", as "SHARE% FUNCTION" with the function's parameters left out; the
# levels of a recursive function ('2, '3, ...) are added up as one function.
top_functions() {
    sed -E "s/\(anonymous namespace\)/{anonymous}/g; s/\(([A-Za-z_:]+)\)(-?[0-9]+)/\1\2/g; s/%\) +[^:]*:void /%) ???:/" |
        sed -nE "s/^ *[0-9,]+ +\( *([0-9.]+)%\) +[^:]*:(.*) \[[^]]*\]$/\1 \2/p" |
        sed -E "s/^([0-9.]+) ([^(]*)\(.*\)( const)?('[0-9]+)?( \[clone [^]]*\])?$/\1 \2/" |
        awk '{ share = $1; $1 = ""; sub(/^ /, ""); total[$0] += share }
            END { for (name in total) printf "%6.2f%%  %s\n", total[name], name }' |
        sort -rn | awk -v top="$top" 'NR <= top'
}

profile() {  # NAME
    local name="$1" out="$scratch/$1.callgrind"
    mkdir -p "$scratch/run"
    cp "$repo_dir/bench/programs/$name.VELK" "$scratch/run/main.VELK"
    (cd "$scratch/run" && valgrind --tool=callgrind --callgrind-out-file="$out" "$velk" >/dev/null 2>&1 </dev/null)
    echo "== $name: $(awk '/^(summary|totals):/ { print $2; exit }' "$out") instructions"
    callgrind_annotate --threshold=100 "$out" >"$scratch/annotated" 2>/dev/null
    top_functions <"$scratch/annotated"
    if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$out" "$KEEP/"; fi
}

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for program in "$repo_dir"/bench/programs/*.VELK; do names+=("$(basename "$program" .VELK)"); done
fi
for name in "${names[@]}"; do profile "$name"; done
