#!/usr/bin/env bash
# tests/examples/run_example.sh — runs one example program as a user would and
# checks what it does.
# Usage: run_example.sh VELK_BINARY EXAMPLE.VELK CASE_DIR [--window]
#
# The example becomes main.VELK of a fresh temporary folder, together with the
# files under CASE_DIR/files. CASE_DIR may hold:
#   stdin     standard input (without it, standard input is empty)
#   stdout    the expected standard output after the start-up lines (the
#             banner and the progress lines of reading main.VELK)
#   after/    files that must exist with exactly this content after the run
#   keys      for window examples: lines "title TEXT" (the window's title),
#             "ready TEXT" (a line the program prints once it reads keys) and
#             "keys KEY..." (xdotool key names typed into the window then)
# The run must end by itself within the time limit with exit code 0 and
# nothing on standard error. With --window (the run is under with_xvfb.sh)
# raylib's own log lines are left out of the comparison and only an error of
# the interpreter counts on standard error.
set -uo pipefail

velk="$(realpath "$1")"
example="$(realpath "$2")"
case_dir="$(realpath "$3")"
window_mode="${4:-}"
time_limit=120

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

run_dir="$work_dir/run"
mkdir -p "$run_dir"
cp "$example" "$run_dir/main.VELK"
if [[ -d "$case_dir/files" ]]; then cp -R "$case_dir/files/." "$run_dir/"; fi
input=/dev/null
if [[ -f "$case_dir/stdin" ]]; then input="$case_dir/stdin"; fi

(cd "$run_dir" && exec timeout "$time_limit" "$velk" <"$input" >"$work_dir/stdout" 2>"$work_dir/stderr") &
velk_pid=$!

if [[ -f "$case_dir/keys" ]]; then
    title="$(sed -n 's/^title //p' "$case_dir/keys")"
    ready="$(sed -n 's/^ready //p' "$case_dir/keys")"
    read -r -a keys <<<"$(sed -n 's/^keys //p' "$case_dir/keys")"
    for _ in $(seq 600); do
        grep -qF "$ready" "$work_dir/stdout" 2>/dev/null && break
        kill -0 "$velk_pid" 2>/dev/null || break
        sleep 0.1
    done
    window="$(timeout 20 xdotool search --sync --name "^$title\$" | head -n 1)"
    if [[ -n "$window" ]]; then
        xdotool windowfocus --sync "$window"
        for key in "${keys[@]}"; do
            xdotool key "$key"
            sleep 0.2
        done
    fi
fi

status=0
wait "$velk_pid" || status=$?
velk_pid=""

failures=()
if [[ "$status" != 0 ]]; then failures+=("exit status $status"); fi
# raylib may report on standard error about devices it looks for (joysticks),
# so a window example only must not report an error of its own.
if [[ "$window_mode" == --window ]] && ! grep -q '^velk: ' "$work_dir/stderr"; then
    :
elif [[ -s "$work_dir/stderr" ]]; then
    failures+=("standard error: $(cat "$work_dir/stderr")")
fi

# The start-up lines for this program: the banner, "reading file...", one
# "line N" and a carriage return per line of main.VELK, a line break, "OK.".
lines="$(awk 'END { print NR }' "$example")"
{
    printf 'Starting VELK 3\nreading file...\n'
    for ((n = 0; n < lines; n++)); do printf 'line %d\r' "$n"; done
    printf '\nOK.\n'
    if [[ -f "$case_dir/stdout" ]]; then cat "$case_dir/stdout"; fi
} >"$work_dir/expected"
actual="$work_dir/stdout"
if [[ "$window_mode" == --window ]]; then
    grep -avE '^(INFO|WARNING|DEBUG|ERROR): ' "$work_dir/stdout" >"$work_dir/shown" || true
    actual="$work_dir/shown"
fi
if ! cmp -s "$work_dir/expected" "$actual"; then
    failures+=("standard output differs (< expected, > printed):
$(diff -a "$work_dir/expected" "$actual" | cat -v)")
fi

if [[ -d "$case_dir/after" ]]; then
    while IFS= read -r -d '' wanted; do
        name="${wanted#"$case_dir/after/"}"
        if ! cmp -s "$wanted" "$run_dir/$name"; then failures+=("file $name differs or is missing"); fi
    done < <(find "$case_dir/after" -type f -print0)
fi

name="$(basename "$example")"
if ((${#failures[@]})); then
    echo "FAIL  $name"
    printf '  %s\n' "${failures[@]}"
    exit 1
fi
echo "ok    $name"
