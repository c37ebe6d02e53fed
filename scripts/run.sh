#!/usr/bin/env bash
# scripts/run.sh — builds the interpreter and starts it in a working folder.
# Usage: scripts/run.sh [FOLDER]   (default: work/ inside the clone, git-ignored)
# The interpreter reads and writes main.VELK, SLB.BUF and lib/ in that folder.
# A folder without lib/ gets a copy of the standard library, so the shell
# starts with it and keeps its snapshot; a lib/ already there is left alone.
# VELK_BINARY=PATH runs that interpreter instead of installing and building.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${1:-$repo_dir/work}"
velk="${VELK_BINARY:-}"
if [[ -z "$velk" ]]; then
    bash "$repo_dir/scripts/install_deps.sh" >&2
    bash "$repo_dir/scripts/build.sh" "$repo_dir/build" >&2
    velk="$repo_dir/build/velk"
fi
velk="$(realpath "$velk")"
mkdir -p "$folder"
[[ -e "$folder/lib" ]] || cp -r "$repo_dir/lib" "$folder/lib"
cd "$folder"
exec "$velk"
