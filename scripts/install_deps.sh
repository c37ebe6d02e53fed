#!/usr/bin/env bash
# scripts/install_deps.sh — installs the Debian packages the build and the tests
# need, only those that are missing, then raylib (scripts/setup_raylib.sh).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev tmux xvfb xdotool bubblewrap)
missing=()
for package in "${packages[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "install_deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

bash "$repo_dir/scripts/setup_raylib.sh"
