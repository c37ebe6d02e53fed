#!/usr/bin/env bash
# scripts/install_deps.sh — installs the Debian packages the build and the tests
# need, only those that are missing, then raylib (scripts/setup_raylib.sh).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# libedit-dev: line editing at the prompt; bubblewrap: the window test in a
# root without X libraries and the sandbox of the fuzz regression pass;
# lua5.4 and time: the benchmarks beside Lua; valgrind: instruction counts of
# the benchmarks and of the growth check.
packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev libedit-dev tmux xvfb xdotool bubblewrap lua5.4 time
          valgrind)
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
