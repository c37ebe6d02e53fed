# tests/app/tmux_pane.sh — helpers for the tests that drive the shell in a real
# terminal: a private tmux server, a pane that runs the binary in a folder
# with its own home folder, typing into it and waiting for what it shows.
# Sourced with the binary's path as its argument; sets binary, work (a fresh
# temporary folder, removed at the end), home and dir (the shell's folder)
# inside it. The pane's session is named "shell". Without tmux the test is
# skipped (exit 77).
set -u
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
command -v tmux >/dev/null 2>&1 || { echo "tmux not found, skipping"; exit 77; }
work="$(mktemp -d)"
work="$(cd "$work" && pwd -P)"
home="$work/home"
dir="$work/shell"
mkdir "$home" "$dir"

socket="velk-pane-test-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
# A session of its own keeps the private server up between the shell's
# sessions: with none left the server exits, and a session started while it
# is exiting fails ("server exited unexpectedly").
tmx new-session -d -s keeper "sleep 600"

fail() {
    echo "FAIL: $1"
    echo "--- pane:"
    tmx capture-pane -p -e -t shell 2>/dev/null | cat -v
    echo "--- history file:"
    cat -v "$home/.velk_history" 2>/dev/null
    exit 1
}

# The pane's text with wrapped lines joined and without the spaces at the end
# of each line (the editor may leave blanks where it redrew).
screen() { tmx capture-pane -p -J -t shell 2>/dev/null | sed 's/ *$//'; }

# Tries the command every 0.1 s until it succeeds; fails with the message
# after 10 s.
wait_until() {  # MESSAGE COMMAND...
    local message="$1"
    shift
    for _ in $(seq 1 100); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    fail "$message"
}
shows() { screen | grep -qF -- "$1"; }
shows_line() { screen | grep -qxF -- "$1"; }
shows_coloured() { tmx capture-pane -p -e -J -t shell 2>/dev/null | grep -qF -- "$1"; }

# Waits until the pane contains the text; until a line of it is exactly the
# text (spaces at its end aside); until it contains the text with its escape
# sequences.
wait_for() { wait_until "pane never showed: $1" shows "$1"; }
wait_for_line() {
    local text="${1%"${1##*[! ]}"}"
    wait_until "pane never showed the line: $text" shows_line "$text"
}
wait_for_coloured() { wait_until "pane never showed: $1" shows_coloured "$1"; }

start_shell() {  # WIDTH
    tmx new-session -d -s shell -x "$1" -y 50 -c "$dir" "HOME='$home' '$binary'; echo EXIT=\$?; sleep 30"
}

type_text() { tmx send-keys -t shell -l "$1"; }
keys() { tmx send-keys -t shell "$@"; }
