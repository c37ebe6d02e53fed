#!/usr/bin/env bash
# tests/app/tmux_typed_lines_test.sh — the shell's typed lines in a real
# terminal (a tmux pane on a private tmux server): a line that fails shows its
# error on lines of its own and the shell goes on with what earlier lines
# defined; a block left open continues on "... " lines and is one history
# entry; Ctrl-D on an empty continuation line runs what was typed, which then
# fails as an unbalanced text; Tab completes a name for a call; Ctrl-C stops a
# running loop, drops the line being typed and cancels an open block, and the
# shell stays; output left without a line end stays before the next prompt;
# Ctrl-D at a typed line's input gives it "" and the shell goes on.
#
# Usage: tmux_typed_lines_test.sh VELK_BINARY   (exit 77 = skipped: no tmux)
. "$(dirname "$0")/tmux_pane.sh" "$1"
mkdir "$dir/lib"

prompt="$dir \$ "
line() {  # TEXT: types the line and Enter
    type_text "$1"
    keys Enter
}

# First start: main.VELK is written; Enter ends the run.
start_shell 150
wait_for "press enter to exit."
keys Enter
wait_for "EXIT=0"
tmx kill-session -t shell

start_shell 150
wait_for_line "$prompt"
line 'x = 5'
line '$print$(y)'
wait_for_line "velk: invalid argument: stoi"
wait_for_line "  at <input>:1: \$print\$(y)"
line 'f = {'
wait_for_line "... "
line '    end (x * 2)'
line '}'
line '$print$(x)'
wait_for_line "5"
line '$print$($f)'
wait_for_line "10"

# A quote left open, ended by Ctrl-D on an empty continuation line.
line '$print$("a'
keys C-d
wait_for_line "parser error, markers over 1, grammatically not valid.0/1/0/0/0/"
wait_for_line "velk: parse error: <input>:1: a parenthesis opened here is never closed"

# Tab completes a name for a call.
type_text '$pri'
keys Tab
wait_for_line "$prompt\$print"
line '$("completed")'
wait_for_line "completed"

# Ctrl-C stops a running loop; what it changed stays.
line 'until (1) { x += 1 }'
sleep 0.5
keys C-c
wait_for_line "velk: interrupted"
wait_for_line "  at <input>:1: until (1) { x += 1 }"
line '$print$((x > 5))'
wait_for_line "1"

# Ctrl-C drops a half-typed line and cancels an open block.
type_text 'half typed'
keys C-c
wait_for_line "${prompt}half typed^C"
line 'g = {'
wait_for_line "... "
keys C-c
line '$print$(("still here " + $str$($varexists$("g"))))'
wait_for_line "still here 0"

# Output a line leaves without a line end stays; the next prompt follows it.
line '$print$("no end" "nah")'
wait_for_line "no end$prompt"

# Ctrl-D at a typed line's own input gives it "" and the shell goes on.
line 'got = $input'
keys C-d
line '$print$(("got [" + got + "]"))'
wait_for_line "got []"

keys C-d
wait_for "EXIT=0"
tr '\0' '|' <"$home/.velk_history" >"$work/history"
printf '%s\n' 'x = 5' '$print$(y)' 'f = {|    end (x * 2)|}' '$print$(x)' '$print$($f)' '$print$("a' \
    '$print$("completed")' 'until (1) { x += 1 }' '$print$((x > 5))' '$print$(("still here " + $str$($varexists$("g"))))' \
    '$print$("no end" "nah")' 'got = $input' '$print$(("got [" + got + "]"))' >"$work/expected"
cmp -s "$work/expected" "$work/history" || fail "history does not hold the typed lines and blocks"
echo "PASS"
