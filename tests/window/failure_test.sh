#!/usr/bin/env bash
# tests/window/failure_test.sh — window builtins that cannot do their work end
# the run in order: exit status 1 and one "velk: ..." line on standard error,
# never a crash inside raylib.
# Usage (under with_xvfb.sh, which provides a working DISPLAY):
#   failure_test.sh VELK_BINARY
set -uo pipefail

velk="$(realpath "$1")"
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT

# A display number that no server answers on.
silent_display() {
    local number
    for number in $(seq 90 999); do
        if [[ ! -e "/tmp/.X11-unix/X$number" && ! -e "/tmp/.X$number-lock" ]]; then
            echo ":$number"
            return
        fi
    done
}

# name | DISPLAY for the run ("-" keeps it, "" unsets it) | program | text the error line holds
cases=(
    "a window opened twice|-|\$__initwin\$(64 48 \"one\")
\$__initwin\$(64 48 \"two\")|__initwin: a window is already open"
    "a window too large to draw|-|\$__initwin\$(32767 32767 \"huge\")|__initwin: the window size 32767 x 32767 is outside 1 to 16384"
    "a window too wide to draw|-|\$__initwin\$(23170 1 \"wide\")|__initwin: the window size 23170 x 1 is outside 1 to 16384"
    "no display set||\$__initwin\$(64 48 \"demo\")|__initwin: cannot open a window: no display is set"
    "a display nobody answers on|$(silent_display)|\$__initwin\$(64 48 \"demo\")|__initwin: cannot open a window: cannot connect to display"
    "an update after the window was closed|-|\$__initwin\$(64 48 \"one\")
\$__closewin
\$__winupdate|__winupdate: no window is open"
    "closing twice|-|\$__initwin\$(64 48 \"one\")
\$__closewin
\$__closewin|__closewin: no window is open"
)

passed=0
failed=0
index=0
for entry in "${cases[@]}"; do
    IFS='|' read -r -d '' name display program message <<<"$entry" || true
    message="${message%$'\n'}"
    index=$((index + 1))
    dir="$work_dir/case$index"
    mkdir -p "$dir"
    printf '%s\n' "$program" >"$dir/main.VELK"
    environment=()
    case "$display" in
        -) ;;
        "") environment=(-u DISPLAY) ;;
        *) environment=(DISPLAY="$display") ;;
    esac
    (cd "$dir" && timeout 30 env "${environment[@]}" "$velk" >"$dir/stdout" 2>"$dir/stderr")
    status=$?
    error_lines="$(grep -c '^velk: ' "$dir/stderr")"
    error_line="$(grep '^velk: ' "$dir/stderr" || true)"
    if [[ "$status" == 1 && "$error_lines" == 1 && "$error_line" == "velk: error: $message"* ]]; then
        passed=$((passed + 1))
        echo "ok    $name"
    else
        failed=$((failed + 1))
        echo "FAIL  $name: exit status $status, standard error:"
        cat "$dir/stderr"
    fi
done
echo "$passed passed, $failed failed"
[[ "$failed" == 0 ]]
