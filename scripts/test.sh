#!/usr/bin/env bash
# scripts/test.sh — installs what is missing, builds, and runs every test twice:
# in a release build, then in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any sanitizer report fails the run.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo_dir/scripts/install_deps.sh"

echo "== release build"
bash "$repo_dir/scripts/build.sh" "$repo_dir/build"
(cd "$repo_dir/build" && ctest --output-on-failure)

echo "== sanitizer build"
bash "$repo_dir/scripts/build.sh" "$repo_dir/build-sanitize" -DVELK_SANITIZE=ON -DVELK_BENCHMARKS=OFF
# Objects and their methods refer to each other; such cycles live until the
# process ends, so leak checking is off. Every other report stops the program.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
(cd "$repo_dir/build-sanitize" && ctest --output-on-failure)
