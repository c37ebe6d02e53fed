#!/usr/bin/env bash
# tests/app/tmux_line_editor_test.sh — editing at the shell's prompt in a real
# terminal (a tmux pane on a private tmux server): a typed line is recalled
# with Up, edited and run; Home and End move in the line; the prompt, red
# " !stdlib" included, shows once and in place, also when it wraps in a narrow
# pane; Ctrl-D on an empty line ends the shell with exit code 0, and gives a
# program's input "" so that the program goes on; the history
# file in the home folder holds the lines (not the answer to the shell's
# question) and brings them to the next start.
#
# Usage: tmux_line_editor_test.sh VELK_BINARY   (exit 77 = skipped: no tmux)
. "$(dirname "$0")/tmux_pane.sh" "$1"

prompt="$dir !stdlib \$ "
red=$'\e[31m'

# First start: main.VELK is written and Enter ends the run.
start_shell 200
wait_for "press enter to exit."
keys Enter
wait_for "EXIT=0"
tmx kill-session -t shell

# Second start: type, recall, edit, run; Ctrl-D ends the shell.
start_shell 200
wait_for "Do you want to reconstruct the lib folder from a snapshot? y/n"
keys n Enter
wait_for_line "$prompt"
type_text 'x = 6'
keys Enter
type_text '$print$((x * 7))'
keys Enter
wait_for_line "42"
keys Up
wait_for_line "$prompt\$print\$((x * 7))"
keys Left Left BSpace
type_text '100'
keys Enter
wait_for_line "600"
type_text '(2 + 3))'
keys Home
type_text '$print$('
keys End
keys Enter
wait_for_line "5"
pane="$(screen)"
for line in "$prompt\$print\$((x * 100))" "$prompt\$print\$((2 + 3))"; do
    [ "$(grep -cxF -- "$line" <<<"$pane")" = 1 ] || fail "edited line not shown once after one prompt: $line"
done
tmx capture-pane -p -e -J -t shell | grep -qF -- "$dir$red !stdlib" || fail "the prompt lost its colour"
keys C-d
wait_for "EXIT=0"
printf '%s\n' 'x = 6' '$print$((x * 7))' '$print$((x * 100))' '$print$((2 + 3))' >"$work/expected"
cmp -s "$work/expected" "$home/.velk_history" || fail "history file does not hold the typed lines"
tmx kill-session -t shell

# Third start, in a pane narrower than the prompt: the last start's lines come
# back with Up (the answer n just typed is not among them), and the wrapped
# prompt is redrawn in place.
start_shell 30
wait_for "Do you want to reconstruct the lib folder from a snapshot? y/n"
keys n Enter
wait_for_line "$prompt"
keys Up
wait_for_line "$prompt\$print\$((2 + 3))"
keys Enter
wait_for_line "5"
pane="$(screen)"
[ "$(grep -cF -- "!stdlib" <<<"$pane")" = 2 ] || fail "a wrapped prompt was written twice"
keys C-d
wait_for "EXIT=0"
tmx kill-session -t shell

# A program that reads lines until "" and then saves them: Ctrl-D ends its
# input, and it goes on to save what was typed.
cat >"$dir/main.VELK" <<'VELK'
list lines
line = $input
until (line != "") {
    add lines line
    line = $input
}
$_writefile$("saved.txt" $encodelist$(lines))
$print$("saved")
VELK
start_shell 100
wait_for "OK."
type_text 'first'
keys Enter
keys C-d
wait_for_line "saved"
wait_for "EXIT=0"
[ "$(cat "$dir/saved.txt")" = '("first")' ] || fail "the program did not save the typed line after Ctrl-D"
echo "PASS"
