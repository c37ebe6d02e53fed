#!/usr/bin/env bash
# tests/docs/install_test.sh — the install step: `cmake --install` into a
# temporary prefix must give PREFIX/bin/velk, the standard library under
# PREFIX/share/velk/lib (the same files as lib/ of the source tree) and the
# documentation under PREFIX/share/doc/velk, and the installed velk must run a
# program from a folder that has nothing to do with the build, also one given
# the library with `cp -r PREFIX/share/velk/lib .`.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build_dir="$(realpath "$1")"
source_dir="$(realpath "$2")"
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT
prefix="$work_dir/prefix"

failures=()
if ! cmake --install "$build_dir" --prefix "$prefix" >"$work_dir/install.log" 2>&1; then
    failures+=("cmake --install failed: $(cat "$work_dir/install.log")")
fi
doc_dir="$prefix/share/doc/velk"
for file in bin/velk share/doc/velk/README.md share/doc/velk/docs/guide.md share/doc/velk/docs/reference.md \
    share/doc/velk/docs/library.md \
    share/doc/velk/examples/window_demo.VELK share/doc/velk/examples/todo.VELK; do
    [[ -f "$prefix/$file" ]] || failures+=("$file is not installed")
done
[[ -x "$prefix/bin/velk" ]] || failures+=("bin/velk is not executable")

# A program in a folder of its own, and an installed example beside it.
mkdir -p "$work_dir/elsewhere"
printf '$print$((6 * 7))\n' >"$work_dir/elsewhere/main.VELK"
expected="$(printf 'Starting VELK 3\nreading file...\nline 0\r\nOK.\n42')"
actual="$(cd "$work_dir/elsewhere" && timeout 30 "$prefix/bin/velk" </dev/null 2>&1)"
[[ "$actual" == "$expected" ]] || failures+=("the installed velk printed: $(printf '%s' "$actual" | cat -v)")

mkdir -p "$work_dir/todo"
cp "$doc_dir/examples/todo.VELK" "$work_dir/todo/main.VELK" 2>/dev/null
(cd "$work_dir/todo" && printf 'add water the plants\n' | timeout 30 "$prefix/bin/velk" >/dev/null 2>&1)
[[ "$(cat "$work_dir/todo/todo.txt" 2>/dev/null)" == '("water the plants")' ]] ||
    failures+=("the installed to-do example did not keep its list")

diff -r "$source_dir/lib" "$prefix/share/velk/lib" >/dev/null 2>&1 ||
    failures+=("share/velk/lib is not the library of the source tree")

# A folder given the library as the README says.
mkdir -p "$work_dir/with_lib"
(cd "$work_dir/with_lib" && cp -r "$prefix/share/velk/lib" .)
printf 'also "text"\n$print$($text_upper$("ok"))' >"$work_dir/with_lib/main.VELK"
(cd "$work_dir/with_lib" && timeout 30 "$prefix/bin/velk" </dev/null >"$work_dir/with_lib.out" 2>&1)
[[ "$(tail -1 "$work_dir/with_lib.out")" == "OK" ]] ||
    failures+=("a folder given the installed library cannot use it: $(tail -3 "$work_dir/with_lib.out" | cat -v)")

if ((${#failures[@]})); then
    printf 'FAIL  %s\n' "${failures[@]}"
    exit 1
fi
echo "ok    installed velk runs a program from another folder, with the library copied in; docs and examples are in share/doc/velk"
