#!/usr/bin/env bash
# scripts/build.sh — configures and builds one build folder.
# Usage: scripts/build.sh FOLDER [extra cmake options...]
#
# A release build without extra options is profile-guided when the compiler
# is g++: the folder first builds an interpreter that counts what runs, runs
# it on the programs of the tests and on the examples
# (bench/profile_training.sh), then builds everything with those counts. The
# counts are made again only when a source or a training program changed
# since; VELK_PGO=0 builds straight.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$1"
shift

configure() {
    cmake -S "$repo_dir" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# One digest of every file the build reads, and of the training runs and the
# programs they run (the measured benchmarks are neither).
sources_digest() {
    (cd "$repo_dir" && find . \( -path ./.git -o -path ./.cache -o -path './build*' -o -path ./bench/programs \
        -o -path ./bench/workloads -o -path ./bench/library \) -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.VELK' -o -name '*.cmake' -o -name CMakeLists.txt \
        -o -name '*.cases' -o -path './docs/*.md' -o -path ./bench/profile_training.sh \) -print |
        LC_ALL=C sort | xargs cat | sha256sum | cut -d' ' -f1)
}

profile_guided() {
    local compiler
    compiler="$("${CXX:-c++}" --version 2>/dev/null || true)"
    [ $# -eq 0 ] && [ "${VELK_PGO:-1}" != 0 ] && [[ "$compiler" == *"Free Software Foundation"* ]]
}

if ! profile_guided "$@"; then
    configure -DVELK_PROFILE= "$@"
    ninja -C "$folder" -j"$(nproc)"
    exit 0
fi

profile_dir="$(realpath -m "$folder/profile")"
digest="$(sources_digest)"
if [ "$(cat "$profile_dir/sources.sha256" 2>/dev/null)" != "$digest" ]; then
    echo "build.sh: training a counting build for profile-guided optimisation" >&2
    rm -rf "$profile_dir"
    configure -DVELK_PROFILE=generate "-DVELK_PROFILE_DIR=$profile_dir"
    ninja -C "$folder" -j"$(nproc)" velk velk_script_runner velk_doc_test
    bash "$repo_dir/bench/profile_training.sh" "$folder"
    echo "$digest" >"$profile_dir/sources.sha256"
fi
configure -DVELK_PROFILE=use "-DVELK_PROFILE_DIR=$profile_dir"
ninja -C "$folder" -j"$(nproc)"
