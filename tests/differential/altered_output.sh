#!/bin/sh
# tests/differential/altered_output.sh — velk with one deliberate difference:
# after the start-up lines every digit 7 it prints becomes 8. The differential
# test must catch this
# and shrink a program that shows it.
"$VELK_UNDER_TEST" | sed '/^OK\.$/,$ s/7/8/g'
