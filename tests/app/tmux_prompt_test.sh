#!/usr/bin/env bash
# tests/app/tmux_prompt_test.sh — drives the built-in shell in a real terminal
# (a tmux pane on a private tmux server): the first start writes main.VELK and
# waits for Enter; the second start asks about the missing lib, then shows the
# prompt with the working directory and the red " !stdlib", and prints the
# result of a typed line.
#
# Usage: tmux_prompt_test.sh VELK_BINARY   (exit 77 = skipped: no tmux)
. "$(dirname "$0")/tmux_pane.sh" "$1"

# First start: restore main.VELK and wait for Enter.
start_shell 200
wait_for "press enter to exit."
tmx send-keys -t shell Enter
wait_for "EXIT=0"
[ -s "$dir/main.VELK" ] || fail "main.VELK was not written"
tmx kill-session -t shell

# Second start: the shell itself.
start_shell 200
wait_for "Do you want to reconstruct the lib folder from a snapshot? y/n"
tmx send-keys -t shell n Enter
red=$'\e[31m'
wait_for_coloured "$dir$red !stdlib"
tmx capture-pane -p -e -t shell | grep -qE -- $'!stdlib\e\\[(0|39)?m \\$' || fail "the colour does not end after !stdlib"
pane="$(tmx capture-pane -p -t shell)"
grep -qxF -- "$dir !stdlib \$" <<<"$pane" || fail "prompt line is not '<dir> !stdlib \$ '"
tmx send-keys -t shell -l '$print$((6 * 7))'
tmx send-keys -t shell Enter
wait_for "42"
pane="$(tmx capture-pane -p -t shell)"
grep -qxF -- "$dir !stdlib \$ \$print\$((6 * 7))" <<<"$pane" || fail "typed line not echoed after the prompt"
grep -qxF -- "42" <<<"$pane" || fail "result line 42 missing"
echo "PASS"
