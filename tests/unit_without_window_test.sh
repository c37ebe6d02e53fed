#!/usr/bin/env bash
# tests/unit_without_window_test.sh — the unit test binaries carry no part of the
# window stack: no X11 or GL library among their needed libraries and no raylib
# code linked in. Usage: unit_without_window_test.sh BINARY...
set -euo pipefail
failures=0
for binary in "$@"; do
    if readelf -d "$binary" | grep -E 'NEEDED.*(libX|libGL|libxcb)' >/dev/null; then
        echo "$(basename "$binary") needs an X11 or GL library"
        failures=$((failures + 1))
    fi
    if nm "$binary" | grep -E ' T (InitWindow|DrawPixel)$' >/dev/null; then
        echo "$(basename "$binary") links raylib"
        failures=$((failures + 1))
    fi
done
if ((failures)); then exit 1; fi
echo "unit tests: no window stack in $# binaries"
