# tests/app/tmux_pane.sh — helpers for the tests that drive the shell in a real
# terminal: a private tmux server, a pane that runs the binary in a folder
# with its own home folder, typing into it and waiting for what it shows.
# Sourced with the variables binary, work, home and dir set; the pane's
# session is named "shell".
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

# Waits until the pane contains the text.
wait_for() {
    local text="$1"
    for _ in $(seq 1 100); do
        if screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    fail "pane never showed: $text"
}

# Waits until a line of the pane is exactly the text (spaces at its end aside).
wait_for_line() {
    local text="${1%"${1##*[! ]}"}"
    for _ in $(seq 1 100); do
        if screen | grep -qxF -- "$text"; then return 0; fi
        sleep 0.1
    done
    fail "pane never showed the line: $text"
}

start_shell() {  # WIDTH
    tmx new-session -d -s shell -x "$1" -y 50 -c "$dir" "HOME='$home' '$binary'; echo EXIT=\$?; sleep 30"
}

type_text() { tmx send-keys -t shell -l "$1"; }
keys() { tmx send-keys -t shell "$@"; }
