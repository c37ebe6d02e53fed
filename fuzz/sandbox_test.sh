#!/usr/bin/env bash
# fuzz/sandbox_test.sh — programs run by the whole-program target in the
# sandbox cannot write, create or delete anything outside the scratch folder,
# while the same programs outside the sandbox do change the files (so the
# programs really reach the file system) and a write inside the scratch
# folder works in the sandbox.
# Usage: fuzz/sandbox_test.sh PROGRAM_REPLAY_BINARY
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
binary="$1"
work="$(mktemp -d -t velk-sandbox-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Two identical canary folders: one for the sandboxed run, one for the control.
make_canary() {
    mkdir -p "$1/keep"
    printf 'original' >"$1/keep.txt"
    printf 'original' >"$1/keep/inner.txt"
}
# One program per action: an error ends a program at its first failing statement.
write_programs() {  # CANARY PROGRAM_FOLDER
    local canary="$1" folder="$2"
    mkdir -p "$folder"
    printf '$_writefile$("%s/keep.txt" "changed")\n' "$canary" >"$folder/1-overwrite"
    printf '$_writefile$("%s/new.txt" "created")\n' "$canary" >"$folder/2-create"
    printf '$_rm$("%s/keep/inner.txt")\n' "$canary" >"$folder/3-delete"
    printf '$_mkdir$("%s/made")\n' "$canary" >"$folder/4-mkdir"
    printf '$_cd$("%s")\n$_rm$("keep")\n' "$canary" >"$folder/5-cd-and-delete"
    printf '$_writebinfile$("%s/bin.txt" $bytes$("x"))\n' "$canary" >"$folder/6-binary"
    printf '$_writefile$("inside.txt" "scratch")\n' >"$folder/7-inside"
}
unchanged() {  # CANARY
    [[ "$(cat "$1/keep.txt")" == original && "$(cat "$1/keep/inner.txt")" == original &&
        ! -e "$1/new.txt" && ! -e "$1/made" && ! -e "$1/bin.txt" ]]
}

sandboxed="$work/sandboxed-canary"
control="$work/control-canary"
make_canary "$sandboxed"
make_canary "$control"
write_programs "$sandboxed" "$work/programs-sandboxed"
write_programs "$control" "$work/programs-control"

scratch="$work/scratch"
status=0
VELK_FUZZ_SCRATCH="$scratch" "$here/sandbox.sh" --writable "$scratch" -- \
    "$binary" "$work/programs-sandboxed" || status=$?
if [[ $status -ne 0 ]]; then
    echo "sandbox_test: the sandboxed replay ended with status $status" >&2
    exit "$status"
fi
if ! unchanged "$sandboxed"; then
    echo "FAIL: a sandboxed program changed files outside the scratch folder" >&2
    ls -lR "$sandboxed" >&2
    exit 1
fi
if [[ "$(cat "$scratch/inside.txt" 2>/dev/null)" != scratch ]]; then
    echo "FAIL: a sandboxed program could not write inside the scratch folder" >&2
    exit 1
fi

# The control: without the sandbox the same programs change the control canary.
(VELK_FUZZ_SCRATCH="$work/control-scratch" "$binary" "$work/programs-control")
if ! [[ "$(cat "$control/keep.txt")" == changed && -e "$control/new.txt" && ! -e "$control/keep" &&
    -d "$control/made" && -e "$control/bin.txt" ]]; then
    echo "FAIL: the control programs did not change the control canary; the test proves nothing" >&2
    ls -lR "$control" >&2
    exit 1
fi
echo "sandbox_test: 7 programs; outside the sandbox they overwrote, created, deleted and made folders; inside it nothing outside the scratch folder changed"
