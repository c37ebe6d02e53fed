#!/usr/bin/env bash
# tests/window/key_test.sh — a key pressed on the window reaches __getkey.
# Usage (under with_xvfb.sh): key_test.sh VELK_BINARY
# Runs a VELK program that opens a window, reads __getkey once before any key
# is pressed (0, an integer, false in compare), then updates the window until
# __getkey gives a key. xdotool focuses the window and types "a"; the program
# must see 65, of type integer, equal to the literal 65.
set -euo pipefail

velk="$(realpath "$1")"
title="velk key test"
work_dir="$(mktemp -d)"
velk_pid=""

cleanup() {
    if [[ -n "$velk_pid" ]]; then
        kill "$velk_pid" 2>/dev/null || true
        wait "$velk_pid" 2>/dev/null || true
    fi
    rm -rf "$work_dir"
}
trap cleanup EXIT

cat >"$work_dir/main.VELK" <<VELK
\$__initwin\$(160 120 "$title")
\$__winupdate
first = \$__getkey
\$print\$(("first " + \$str\$(first) + " " + \$typeof\$(first)))
compare (first) {
    \$print\$("a key arrived before any was pressed")
}
\$print\$("waiting for a key")
k = 0
until (k == 0) {
    \$__winupdate
    k = \$__getkey
}
\$print\$(("key " + \$str\$(k) + " " + \$typeof\$(k)))
compare (k == 65) {
    \$print\$("equal to 65")
}
\$__closewin
VELK

(cd "$work_dir" && exec timeout 60 "$velk" >"$work_dir/stdout" 2>"$work_dir/stderr") &
velk_pid=$!

# The program prints this line once it polls for keys.
for _ in $(seq 300); do
    grep -q "waiting for a key" "$work_dir/stdout" 2>/dev/null && break
    kill -0 "$velk_pid" 2>/dev/null || break
    sleep 0.1
done

window="$(timeout 20 xdotool search --sync --name "^$title\$" | head -n 1)"
xdotool windowfocus --sync "$window"
xdotool key a

status=0
wait "$velk_pid" || status=$?
velk_pid=""

expected="first 0 integer
waiting for a key
key 65 integer
equal to 65"
actual="$(grep -E '^(first|waiting|key|equal|a key)' "$work_dir/stdout" || true)"

if [[ "$status" != 0 || "$actual" != "$expected" ]]; then
    echo "FAIL  key press: exit status $status"
    echo "expected:"; echo "$expected"
    echo "got:"; echo "$actual"
    echo "standard error:"; cat "$work_dir/stderr"
    echo "0 passed, 1 failed"
    exit 1
fi
echo "ok    the A key reaches __getkey as the integer 65"
echo "1 passed, 0 failed"
