#!/usr/bin/env bash
# bench/profile_training.sh — the training runs of a profile-guided build:
# runs a counting interpreter on the benchmark workloads and on the examples
# that need no window, each in a fresh folder with no input, so that the
# counts show what a typical program does.
# Usage: bench/profile_training.sh VELK_BINARY
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velk="$(realpath "$1")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for program in "$repo_dir"/bench/workloads/*.VELK "$repo_dir"/examples/*.VELK; do
    case "$program" in *window*) continue ;; esac
    run="$scratch/$(basename "$program" .VELK)"
    mkdir -p "$run"
    cp "$program" "$run/main.VELK"
    # A program that fails or waits for input it cannot get still counts.
    (cd "$run" && timeout 60 "$velk" </dev/null >/dev/null 2>&1) || true
done
