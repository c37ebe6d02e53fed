#!/usr/bin/env bash
# tests/docs/install_test.sh — the install step: `cmake --install` into a
# temporary prefix must give PREFIX/bin/velk and the documentation under
# PREFIX/share/doc/velk, and the installed velk must run a program from a
# folder that has nothing to do with the build.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail

build_dir="$(realpath "$1")"
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT
prefix="$work_dir/prefix"

failures=()
if ! cmake --install "$build_dir" --prefix "$prefix" >"$work_dir/install.log" 2>&1; then
    failures+=("cmake --install failed: $(cat "$work_dir/install.log")")
fi
doc_dir="$prefix/share/doc/velk"
for file in bin/velk share/doc/velk/README.md share/doc/velk/docs/guide.md share/doc/velk/docs/reference.md \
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

if ((${#failures[@]})); then
    printf 'FAIL  %s\n' "${failures[@]}"
    exit 1
fi
echo "ok    installed velk runs a program from another folder; docs and examples are in share/doc/velk"
