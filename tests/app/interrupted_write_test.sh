#!/usr/bin/env bash
# tests/app/interrupted_write_test.sh — a whole-file write stopped from outside
# by SIGTERM or SIGINT: the process ends as killed by the signal, the file
# holds its old content or the new one whole, and the hidden temporary the
# write was filling is gone.
#
# Usage: interrupted_write_test.sh VELK_BINARY
set -u
set -m  # job control: a background job then takes SIGINT like a foreground one
velk="$(realpath "$1")"
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT

size=33554432  # 32 MB per write: long enough to be caught in the middle
failed=0
for signal_name in TERM INT; do
    dir="$work_dir/$signal_name"
    mkdir -p "$dir"
    cat >"$dir/main.VELK" <<VELK
s = ("x" * $size)
until (1) {
    \$_writefile\$("big.txt" s)
}
VELK
    (cd "$dir" && exec "$velk" >/dev/null 2>&1) &
    pid=$!
    caught=0
    for _ in $(seq 1 500); do
        if compgen -G "$dir/.big.txt.velk-*" >/dev/null; then
            caught=1
            break
        fi
        sleep 0.01
    done
    kill -s "$signal_name" "$pid"
    wait "$pid"
    status=$?
    left="$(cd "$dir" && ls -A | grep -v -x -e main.VELK -e big.txt)"
    length="$(stat -c %s "$dir/big.txt" 2>/dev/null || echo 0)"
    expected_status=$((128 + $(kill -l "$signal_name")))
    if [[ $caught -eq 0 ]]; then
        echo "FAIL $signal_name: no temporary seen while writing"
        failed=1
    elif [[ $status -ne $expected_status ]]; then
        echo "FAIL $signal_name: exit status $status, expected $expected_status"
        failed=1
    elif [[ -n "$left" ]]; then
        echo "FAIL $signal_name: left behind: $left"
        failed=1
    elif [[ $length -ne 0 && $length -ne $size ]]; then
        echo "FAIL $signal_name: big.txt holds $length bytes, neither nothing nor $size"
        failed=1
    else
        echo "ok $signal_name: no temporary left, big.txt whole"
    fi
done
exit "$failed"
