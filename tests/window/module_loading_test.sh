#!/usr/bin/env bash
# tests/window/module_loading_test.sh — the interpreter carries no part of the
# window stack and finds the window module (libvelk_window.so) only when a
# window is opened: beside the binary, or in lib/velk of an installed prefix.
# Without the module every console program and every window builtin that
# needs no window still works, and __initwin ends the run with one error line.
# Needs no X server.
# Usage: module_loading_test.sh VELK_BINARY BUILD_FOLDER CMAKE_COMMAND
set -uo pipefail
velk="$(realpath "$1")"
build="$(realpath "$2")"
cmake_command="$3"
work="$(realpath "$(mktemp -d)")"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/check_run.sh"

# The binary itself: no X11, GL or xcb library among its needed libraries and
# no raylib code linked in.
problem=""
if readelf -d "$velk" | grep -E 'NEEDED.*(libX|libGL|libxcb)' >/dev/null; then problem="it needs an X11 or GL library"; fi
if nm "$velk" 2>/dev/null | grep -E ' T (InitWindow|DrawPixel)$' >/dev/null; then problem="it links raylib"; fi
if [[ -z "$problem" ]]; then
    passed=$((passed + 1)); echo "ok    the interpreter carries no part of the window stack"
else
    failed=$((failed + 1)); echo "FAIL  the interpreter carries part of the window stack: $problem"
fi

console_program='$print$("console")
$__setpixel$(1 2 3 4 5)
$print$($typeof$($__setpixel$(6 7 8 9 10)))'

# A binary copied alone into a folder of its own: no module anywhere.
alone="$work/alone/bin"
mkdir -p "$alone"
cp "$velk" "$alone/velk"
write_program "$work/alone/console" "$console_program"
check_run "a console program runs without the module" "$work/alone/console" 0 "unspecified" "" -- "$alone/velk"
for builtin in __winupdate __getkey __closewin; do
    write_program "$work/alone/$builtin" "\$print\$(\"before\")
\$$builtin"
    check_run "$builtin without the module says no window is open" "$work/alone/$builtin" 1 "before" \
        "velk: error: $builtin: no window is open" -- "$alone/velk"
done
write_program "$work/alone/size" '$__initwin$(0 10 "flat")'
check_run "a bad window size is refused before the module is looked for" "$work/alone/size" 1 "" \
    "velk: error: __initwin: the window size 0 x 10 is outside 1 to 16384" -- "$alone/velk"
write_program "$work/alone/initwin" '$print$("before")
$__initwin$(64 48 "demo")'
check_run "__initwin without the module names where it looked" "$work/alone/initwin" 1 "before" \
    "velk: error: __initwin: the window library could not be loaded: libvelk_window.so is neither in $alone/ nor in $alone/../lib/velk" \
    -- "$alone/velk"

# A file of the module's name that is no shared library: dlopen's reason.
broken="$work/broken"
mkdir -p "$broken"
cp "$velk" "$broken/velk"
: >"$broken/libvelk_window.so"
write_program "$broken/run" '$__initwin$(64 48 "demo")'
check_run "a module that cannot be loaded gives the loader's reason" "$broken/run" 1 "" \
    "velk: error: __initwin: the window library could not be loaded: $broken/libvelk_window.so: file too short" \
    -- "$broken/velk"

# The installed layout: the module's install rule puts it into lib/velk; the
# binary goes into bin. With no display set, the message comes from the
# loaded module.
prefix="$work/prefix"
"$cmake_command" --install "$build" --prefix "$prefix" --component window >"$work/install.log" 2>&1 ||
    { echo "FAIL  cmake --install:"; cat "$work/install.log"; failed=$((failed + 1)); }
mkdir -p "$prefix/bin"
cp "$velk" "$prefix/bin/velk"
write_program "$work/installed" '$__initwin$(64 48 "demo")'
check_run "an installed binary finds the module in lib/velk" "$work/installed" 1 "" \
    "velk: error: __initwin: cannot open a window: no display is set" -- env -u DISPLAY "$prefix/bin/velk"

finish_checks
