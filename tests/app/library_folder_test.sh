#!/usr/bin/env bash
# tests/app/library_folder_test.sh — the standard library in a working folder:
# scripts/run.sh gives a new folder a copy of lib/ (and leaves a lib/ already
# there alone); the shell then starts without the " !stdlib" warning and writes
# SLB.BUF; with lib deleted, answering y brings it back from SLB.BUF byte for
# byte, file names included.
# Usage: library_folder_test.sh VELK_BINARY REPO_DIR
set -uo pipefail
velk="$(realpath "$1")"
repo_dir="$(realpath "$2")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
folder="$scratch/work"
failures=()

start() {  # INPUT: one start of the shell through scripts/run.sh; its output in $scratch/out
    printf '%s' "$1" | VELK_BINARY="$velk" timeout 60 bash "$repo_dir/scripts/run.sh" "$folder" >"$scratch/out" 2>&1
}
start_here() {  # INPUT: the same, starting the interpreter in the folder itself
    (cd "$folder" && printf '%s' "$1" | timeout 60 "$velk" >"$scratch/out" 2>&1)
}
same_as_library() {
    diff -r "$repo_dir/lib" "$folder/lib" >"$scratch/diff" 2>&1 || failures+=("$1: lib differs: $(head -5 "$scratch/diff")")
}

# First start in a new folder: the library is copied, the shell written.
start $'\n'
[[ -s "$folder/main.VELK" ]] || failures+=("the first start wrote no main.VELK")
same_as_library "after the first start"

# Second start: the shell finds lib, snapshots it and shows no warning.
start $'$print$("ready")\n$nosuchname\n'
grep -q "saved SLB." "$scratch/out" || failures+=("the shell did not save SLB.BUF: $(cat -v "$scratch/out" | head -20)")
grep -q "!stdlib" "$scratch/out" && failures+=("the prompt warns of a missing lib: $(cat -v "$scratch/out" | tail -3)")
grep -q "lib folder is missing" "$scratch/out" && failures+=("the shell says lib is missing")
grep -qF '$ ready' "$scratch/out" || failures+=("the typed line did not run")
[[ -s "$folder/SLB.BUF" ]] || failures+=("SLB.BUF is missing or empty")

# Third start without lib (and without run.sh, which would copy it again): y
# restores it from the snapshot.
rm -rf "$folder/lib"
start_here $'y\nalso "text"\n$print$($text_upper$("restored"))\n$nosuchname\n'
grep -q "lib folder is missing" "$scratch/out" || failures+=("the shell did not miss lib")
grep -q "RESTORED" "$scratch/out" || failures+=("the restored library does not run: $(cat -v "$scratch/out" | tail -5)")
same_as_library "after restoring from SLB.BUF"

# A folder that has a lib of its own keeps it.
mkdir -p "$scratch/own/lib"
printf 'mine = 1' >"$scratch/own/lib/mine.VELK"
folder="$scratch/own"
start $'\n'
[[ "$(ls "$folder/lib")" == "mine.VELK" ]] || failures+=("run.sh changed a lib that was there: $(ls "$folder/lib")")

if ((${#failures[@]})); then
    printf 'FAIL  %s\n' "${failures[@]}"
    exit 1
fi
echo "ok    run.sh gives a new folder the library; the shell starts with it and restores it from SLB.BUF byte for byte"
