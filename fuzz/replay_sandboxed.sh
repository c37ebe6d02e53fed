#!/usr/bin/env bash
# fuzz/replay_sandboxed.sh — the regression pass over the program corpus:
# replays it in the sandbox with a fresh scratch folder.
# Usage: fuzz/replay_sandboxed.sh REPLAY_BINARY CORPUS...
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
binary="$1"
shift
scratch="$(mktemp -d -t velk-fuzz-replay.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
VELK_FUZZ_SCRATCH="$scratch" "$here/sandbox.sh" --writable "$scratch" -- "$binary" --time-limit=20 "$@"
