#!/usr/bin/env bash
# fuzz/sandbox.sh — runs a command in a bubblewrap sandbox: the whole file
# system read-only except the folders named with --writable, a fresh /dev and
# /proc, no network, its own PID, IPC and UTS namespaces, no capabilities, and
# ended with its parent. The whole-program fuzz target runs inside it, because
# a program may name any path (and the fuzzer runs as root).
# Usage: fuzz/sandbox.sh [--writable DIR]... -- COMMAND [ARG...]
# Exits 77 when bubblewrap is missing or cannot make a sandbox here.
set -euo pipefail
writable=()
while [[ $# -gt 0 && "$1" != "--" ]]; do
    case "$1" in
    --writable)
        mkdir -p "$2"
        writable+=("$(realpath "$2")")
        shift 2
        ;;
    *)
        echo "usage: fuzz/sandbox.sh [--writable DIR]... -- COMMAND [ARG...]" >&2
        exit 2
        ;;
    esac
done
shift
if ! command -v bwrap >/dev/null 2>&1; then
    echo "sandbox: bubblewrap (bwrap) is not installed" >&2
    exit 77
fi
args=(--ro-bind / / --dev /dev --proc /proc --unshare-all --die-with-parent --cap-drop ALL)
for dir in "${writable[@]}"; do args+=(--bind "$dir" "$dir"); done
if ! bwrap "${args[@]}" true >/dev/null 2>&1; then
    echo "sandbox: bubblewrap cannot make a sandbox on this machine" >&2
    exit 77
fi
exec bwrap "${args[@]}" "$@"
