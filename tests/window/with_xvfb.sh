#!/usr/bin/env bash
# tests/window/with_xvfb.sh — runs one command against a private Xvfb server.
# Usage: with_xvfb.sh COMMAND [ARGUMENTS...]
# The server picks a free display number itself (-displayfd) and reports it
# once it accepts clients; the command runs with DISPLAY set to it, and the
# server is stopped when the command ends. The command's exit status is kept.
set -euo pipefail

work_dir="$(mktemp -d)"
server_pid=""

stop_server() {
    if [[ -n "$server_pid" ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work_dir"
}
trap stop_server EXIT

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work_dir/display" \
    >"$work_dir/server.log" 2>&1 &
server_pid=$!

for _ in $(seq 100); do
    if grep -q '^[0-9]' "$work_dir/display" 2>/dev/null; then break; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "with_xvfb: Xvfb did not start:" >&2
        cat "$work_dir/server.log" >&2
        exit 1
    fi
    sleep 0.1
done
display_number="$(head -n 1 "$work_dir/display")"
[[ -n "$display_number" ]] || { echo "with_xvfb: Xvfb reported no display" >&2; exit 1; }

status=0
DISPLAY=":$display_number" "$@" || status=$?
exit "$status"
