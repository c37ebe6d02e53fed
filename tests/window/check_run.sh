# tests/window/check_run.sh — sourced by the window module tests: runs a VELK
# program through a given command and checks its exit status, a line of its
# standard output and the single error line on standard error.
#
# check_run NAME FOLDER STATUS STDOUT_LINE ERROR_START -- COMMAND...
#   FOLDER       holds main.VELK; the command runs there
#   STATUS       the exit status expected
#   STDOUT_LINE  a line standard output must hold ("" checks nothing)
#   ERROR_START  what standard error's one line begins with ("" for a run
#                that must leave standard error empty)
# Counts into the globals passed and failed and prints one line per case.
passed=0
failed=0

check_run() {
    local name="$1" folder="$2" status="$3" stdout_line="$4" error_start="$5"
    shift 6
    local actual=0
    (cd "$folder" && timeout 30 "$@" >"$folder/stdout" 2>"$folder/stderr") || actual=$?
    local problem=""
    local error_lines
    error_lines="$(wc -l <"$folder/stderr")"
    if [[ "$actual" != "$status" ]]; then
        problem="exit status $actual, expected $status"
    elif [[ -n "$stdout_line" ]] && ! grep -qxF -- "$stdout_line" "$folder/stdout"; then
        problem="standard output lacks the line \"$stdout_line\""
    elif [[ -z "$error_start" && "$error_lines" != 0 ]]; then
        problem="standard error is not empty"
    elif [[ -n "$error_start" && ("$error_lines" != 1 || "$(head -n 1 "$folder/stderr")" != "$error_start"*) ]]; then
        problem="standard error is not the one line \"$error_start...\""
    fi
    if [[ -z "$problem" ]]; then
        passed=$((passed + 1))
        echo "ok    $name"
    else
        failed=$((failed + 1))
        echo "FAIL  $name: $problem"
        echo "  standard output:"; sed 's/^/    /' "$folder/stdout"
        echo "  standard error:"; sed 's/^/    /' "$folder/stderr"
    fi
}

# Writes a program as FOLDER/main.VELK, making the folder.
write_program() {
    mkdir -p "$1"
    printf '%s\n' "$2" >"$1/main.VELK"
}

finish_checks() {
    echo "$passed passed, $failed failed"
    [[ "$failed" == 0 ]]
}
