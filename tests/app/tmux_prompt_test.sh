#!/usr/bin/env bash
# tests/shell/tmux_prompt_test.sh — drives the built-in shell in a real terminal
# (a tmux pane on a private tmux server): the first start writes main.VELK and
# waits for Enter; the second start asks about the missing lib, then shows the
# prompt with the working directory and the red " !stdlib", and prints the
# result of a typed line.
#
# Usage: tmux_prompt_test.sh VELK_BINARY   (exit 77 = skipped: no tmux)
set -u
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
command -v tmux >/dev/null 2>&1 || { echo "tmux not found, skipping"; exit 77; }

work="$(mktemp -d)"
work="$(cd "$work" && pwd -P)"
home="$(mktemp -d)"  # typed lines go to the history file there, not the user's
socket="velk-shell-test-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work" "$home"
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
    exit 1
}

# Waits until the pane (with escape sequences) contains the text.
wait_for() {
    local text="$1"
    for _ in $(seq 1 100); do
        if tmx capture-pane -p -e -J -t shell 2>/dev/null | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    fail "pane never showed: $text"
}

start_shell() {
    tmx new-session -d -s shell -x 200 -y 50 -c "$work" "HOME='$home' '$binary'; echo EXIT=\$?; sleep 30"
}

# First start: restore main.VELK and wait for Enter.
start_shell
wait_for "press enter to exit."
tmx send-keys -t shell Enter
wait_for "EXIT=0"
[ -s "$work/main.VELK" ] || fail "main.VELK was not written"
tmx kill-session -t shell

# Second start: the shell itself.
start_shell
wait_for "Do you want to reconstruct the lib folder from a snapshot? y/n"
tmx send-keys -t shell n Enter
red=$'\e[31m'
wait_for "$work$red !stdlib"
tmx capture-pane -p -e -t shell | grep -qE -- $'!stdlib\e\\[(0|39)?m \\$' || fail "the colour does not end after !stdlib"
pane="$(tmx capture-pane -p -t shell)"
grep -qxF -- "$work !stdlib \$" <<<"$pane" || fail "prompt line is not '<dir> !stdlib \$ '"
tmx send-keys -t shell -l '$print$((6 * 7))'
tmx send-keys -t shell Enter
wait_for "42"
pane="$(tmx capture-pane -p -t shell)"
grep -qxF -- "$work !stdlib \$ \$print\$((6 * 7))" <<<"$pane" || fail "typed line not echoed after the prompt"
grep -qxF -- "42" <<<"$pane" || fail "result line 42 missing"
echo "PASS"
