#!/usr/bin/env bash
# tests/window/reopen_test.sh — a window closed and opened again, at another
# size, draws and closes like the first one: the run ends normally, with no
# error line (raylib's own lines may appear on either stream).
# Usage (under with_xvfb.sh, which provides a working DISPLAY):
#   reopen_test.sh VELK_BINARY
set -uo pipefail

velk="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/main.VELK" <<'VELK'
$__initwin$(64 48 "first")
$__setpixel$(1 1 255 0 0)
$__winupdate
$__closewin
$__initwin$(80 60 "second")
$__setpixel$(2 2 0 255 0)
$__winupdate
$__closewin
$__initwin$(32 32 "third")
$__winupdate
$__closewin
$print$("reopened")
VELK
status=0
(cd "$work" && timeout 30 "$velk" >"$work/stdout" 2>"$work/stderr") || status=$?
if [[ $status -eq 0 ]] && grep -qx reopened "$work/stdout" && ! grep -q '^velk: ' "$work/stderr"; then
    echo "ok    a window opened three times"
    exit 0
fi
echo "FAIL  a window opened three times: exit status $status (over 128: a signal)"
echo "  standard error:"; sed 's/^/    /' "$work/stderr"
exit 1
