#!/usr/bin/env bash
# scripts/difftest.sh — the long differential test: builds what is missing,
# then runs COUNT random programs (from SEED on, default 1) with velk and with
# velk_plain, the interpreter without the compiled form. Any difference, hang,
# crash or sanitizer report is shrunk and printed as a script case; the exit
# code is non-zero then.
# Usage: scripts/difftest.sh COUNT [SEED] [BUILD_FOLDER]   (default folder: build/)
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -lt 1 ]]; then
    echo "usage: scripts/difftest.sh COUNT [SEED] [BUILD_FOLDER]" >&2
    exit 2
fi
count="$1"
seed="${2:-1}"
folder="${3:-$repo_dir/build}"
bash "$repo_dir/scripts/install_deps.sh" >&2
bash "$repo_dir/scripts/build.sh" "$folder" >&2
"$folder/tests/differential/velk_difftest" "$folder/velk" "$folder/velk_plain" \
    --count "$count" --seed "$seed" --max-failures 3
