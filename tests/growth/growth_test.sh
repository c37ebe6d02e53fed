#!/usr/bin/env bash
# tests/growth/growth_test.sh — the cases whose work once grew with the square
# of their input grow in proportion to it: each program of tests/growth/ runs
# at a size and at four times that size under callgrind, and the instructions
# beyond those of an empty program may grow at most fivefold (twice the size
# of a square would grow sixteenfold). Instruction counts are the same on a
# busy machine as on a quiet one. Exits 77 (skipped) without valgrind.
# Usage: tests/growth/growth_test.sh VELK_BINARY [PROGRAM...]
# A run that does not end with exit code 0 fails the check.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
velk="$(realpath "$1")"
shift
command -v valgrind >/dev/null || { echo "growth: valgrind is not installed, skipped"; exit 77; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The instructions of a run of the program with SIZE in place of @SIZE@.
instructions() {  # PROGRAM SIZE
    mkdir -p "$scratch/run"
    sed "s/@SIZE@/$2/g" "$1" >"$scratch/run/main.VELK"
    (cd "$scratch/run" && valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$velk" >"$scratch/output" 2>&1 </dev/null) ||
        { echo "growth: $(basename "$1") at size $2 failed:" >&2; tail -3 "$scratch/output" >&2; return 1; }
    awk '/^(summary|totals):/ { print $2; exit }' "$scratch/out"
}

# Each program of tests/growth/, with the size it is run at (and at four
# times that):
# - nested_calls: $str$($str$(... 1 ...)) nested SIZE deep; each level is cut
#   without looking at the levels inside it;
# - many_arguments: a function and a builtin called with SIZE arguments, which
#   the call table takes in at once;
# - deep_list_text, deep_object_text: the texts of a list and an object nested
#   SIZE deep, each level appending to the one text;
# - many_members: object text of SIZE members, entered in the object at once;
# - until_new_names: an until loop whose every pass creates a new name through
#   exec, which the loop's table keeps without copying what it holds.
declare -A sizes=([nested_calls]=2000 [many_arguments]=5000 [deep_list_text]=5000 [deep_object_text]=5000
    [many_members]=5000 [until_new_names]=2000)

programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$here"/*.VELK)
: >"$scratch/empty.VELK"
empty=$(instructions "$scratch/empty.VELK" 0)
failed=0
for program in "${programs[@]}"; do
    name="$(basename "$program" .VELK)"
    size=${sizes[$name]}
    small=$(instructions "$program" "$size")
    large=$(instructions "$program" $((size * 4)))
    verdict=$(awk -v s="$small" -v l="$large" -v e="$empty" 'BEGIN {
        g = (l - e) / (s - e); printf "%.2f %s", g, (g <= 5 ? "ok" : "FAIL") }')
    printf '%-18s size %6d: %11d, size %6d: %11d instructions, growth %s\n' \
        "$name" "$size" "$small" $((size * 4)) "$large" "$verdict"
    [[ "$verdict" == *ok ]] || failed=1
done
exit $failed
