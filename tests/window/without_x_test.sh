#!/usr/bin/env bash
# tests/window/without_x_test.sh — the interpreter on a machine without the X11
# and GL libraries. bubblewrap builds a minimal root holding only the binary,
# the window module beside it, and the libraries the binary itself needs (as
# ldd lists them): no libX11, libGL or libxcb. There a console program runs as
# usual, and __initwin ends the run with exit status 1 and one error line
# naming the library that is missing.
# Usage: without_x_test.sh VELK_BINARY
# Exit status 77 (skipped) when bubblewrap cannot create its namespaces here.
set -uo pipefail
velk="$(realpath "$1")"
module="$(dirname "$velk")/libvelk_window.so"
work="$(realpath "$(mktemp -d)")"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/check_run.sh"

command -v bwrap >/dev/null || { echo "bwrap is missing (Debian package bubblewrap)"; exit 1; }
if ! bwrap --ro-bind / / true 2>"$work/bwrap.log"; then
    echo "skipped: bubblewrap cannot create its namespaces here: $(cat "$work/bwrap.log")"
    exit 77
fi
[[ -f "$module" ]] || { echo "FAIL  no window module beside $velk"; exit 1; }

# The binary's own libraries, each at the path the loader looks for it, less
# any X11, GL or xcb library: a binary that needed one would not start.
window_library='/lib(X|GL|xcb|EGL|OpenGL)[^/]*$'
root=(--tmpfs / --proc /proc --dev /dev)
while read -r library; do
    [[ "$library" =~ $window_library ]] || root+=(--ro-bind "$library" "$library")
done < <(ldd "$velk" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }')
root+=(--ro-bind "$velk" /velk/velk --ro-bind "$module" /velk/libvelk_window.so)

# The command that runs the binary in the minimal root, in FOLDER.
in_root() {
    run_in_root=(bwrap "${root[@]}" --bind "$1" /program --chdir /program --unsetenv DISPLAY /velk/velk)
}

# The sandbox must really lack a library the module needs, else this proves nothing.
missing="$(ldd "$module" | awk '$1 ~ /^lib(X11|GL|xcb)/ { print $1 }' | head -n 1)"
[[ -n "$missing" ]] || { echo "FAIL  the module needs no X11 or GL library: nothing to hide"; exit 1; }

write_program "$work/console" '$print$("hello from a machine without X")
$__setpixel$(1 2 3 4 5)
$print$(($str$((6 * 7)) + " " + $typeof$($__setpixel$(6 7 8 9 10))))'
in_root "$work/console"
check_run "a console program runs without the X libraries" "$work/console" 0 "42 unspecified" "" \
    -- "${run_in_root[@]}"

write_program "$work/window" '$print$("before the window")
$__initwin$(64 48 "demo")
$print$("not reached")'
in_root "$work/window"
check_run "__initwin fails with one line naming a missing library" "$work/window" 1 "before the window" \
    "velk: error: __initwin: the window library could not be loaded: lib" -- "${run_in_root[@]}"
if ! grep -q "cannot open shared object file" "$work/window/stderr"; then
    failed=$((failed + 1)); echo "FAIL  the error does not say that a library was not found"
fi

finish_checks
