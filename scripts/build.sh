#!/usr/bin/env bash
# scripts/build.sh — configures and builds one build folder.
# Usage: scripts/build.sh FOLDER [extra cmake options...]
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$1"
shift
cmake -S "$repo_dir" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
ninja -C "$folder" -j"$(nproc)"
