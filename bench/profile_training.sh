#!/usr/bin/env bash
# bench/profile_training.sh — the training runs of a profile-guided build: a
# counting interpreter runs the programs of the tests (every script case, by
# the script runner, and the examples of the guide, the reference and the
# library's document, by the documents' runner, with the standard library
# where the tests give it) and the examples that need no window, each example
# in a fresh folder with no input. It never runs a measured program
# (bench/workloads, bench/programs, bench/library): the counts stand for
# programs in general, so the measured figures are not flattered by a build
# trained on them.
# Usage: bench/profile_training.sh BUILD_FOLDER
#   (the counting build: its velk, tests/velk_script_runner and
#   tests/docs/velk_doc_test)
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "$1")"
velk="$build/velk"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The runners report cases whose output a counting build changes (none should);
# what matters here is only that the programs ran.
library="$repo_dir/lib"
"$build/tests/velk_script_runner" --library "$library" "$velk" "$repo_dir/tests/scripts" >/dev/null 2>&1 || true
"$build/tests/docs/velk_doc_test" "$velk" "$repo_dir/docs/guide.md" "$repo_dir/docs/reference.md" \
    >/dev/null 2>&1 || true
"$build/tests/docs/velk_doc_test" --library "$library" "$velk" "$repo_dir/docs/library.md" >/dev/null 2>&1 || true

for program in "$repo_dir"/examples/*.VELK; do
    case "$program" in *window*) continue ;; esac
    run="$scratch/$(basename "$program" .VELK)"
    mkdir -p "$run"
    cp "$program" "$run/main.VELK"
    # A program that fails or waits for input it cannot get still counts.
    (cd "$run" && timeout 60 "$velk" </dev/null >/dev/null 2>&1) || true
done
