#!/usr/bin/env bash
# scripts/run.sh — builds the interpreter and starts it in a working folder.
# Usage: scripts/run.sh [FOLDER]   (default: work/ inside the clone, git-ignored)
# The interpreter reads and writes main.VELK, SLB.BUF and lib/ in that folder.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${1:-$repo_dir/work}"
bash "$repo_dir/scripts/install_deps.sh" >&2
bash "$repo_dir/scripts/build.sh" "$repo_dir/build" >&2
mkdir -p "$folder"
cd "$folder"
exec "$repo_dir/build/velk"
