#!/usr/bin/env bash
# scripts/screenshot_window.sh — takes the screenshot of the window demo shown
# in the README: runs examples/window_demo.VELK under a private Xvfb server,
# moves its square with a few arrow keys, saves the window as
# docs/window_demo.png (scaled three times so its pixels can be told apart)
# and closes the demo with Escape.
# Usage: scripts/screenshot_window.sh [VELK_BINARY]
#   VELK_BINARY  default: build/velk of the clone, built when missing
# Installs xvfb, xdotool and imagemagick (for `import`) when they are missing.
set -euo pipefail

repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$repo_dir/docs/window_demo.png"
title="VELK window demo"

work_dir=""
velk_pid=""

stop_demo() {
    [[ -z "$velk_pid" ]] || kill "$velk_pid" 2>/dev/null || true
    [[ -z "$work_dir" ]] || rm -rf "$work_dir"
}

take_screenshot() {
    local velk="$1" window
    work_dir="$(mktemp -d)"
    trap stop_demo EXIT
    cp "$repo_dir/examples/window_demo.VELK" "$work_dir/main.VELK"
    (cd "$work_dir" && exec timeout 600 "$velk" >"$work_dir/stdout" 2>&1) &
    velk_pid=$!

    echo "screenshot_window: waiting for the demo to paint its picture"
    until grep -q "Arrow keys move" "$work_dir/stdout"; do
        kill -0 "$velk_pid" 2>/dev/null || { cat "$work_dir/stdout" >&2; exit 1; }
        sleep 0.5
    done
    window="$(timeout 20 xdotool search --sync --name "^$title\$" | head -n 1)"
    xdotool windowfocus --sync "$window"
    xdotool key --delay 40 Right Right Right Right Right Right Right Right Right Up Up Up Up Up
    sleep 1
    mkdir -p "$(dirname "$output")"
    import -window "$window" "$work_dir/window.png"
    convert "$work_dir/window.png" -scale 300% "png:$output"
    xdotool key Escape
    wait "$velk_pid"
    velk_pid=""
    grep -q "Window closed." "$work_dir/stdout"
    echo "screenshot_window: wrote $output"
}

if [[ "${1:-}" == "--inside-xvfb" ]]; then
    take_screenshot "$2"
    exit
fi

missing=()
for package in xvfb xdotool imagemagick; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

velk="${1:-$repo_dir/build/velk}"
if [[ ! -x "$velk" ]]; then
    bash "$repo_dir/scripts/install_deps.sh"
    bash "$repo_dir/scripts/build.sh" "$repo_dir/build"
fi
velk="$(realpath "$velk")"
exec bash "$repo_dir/tests/window/with_xvfb.sh" bash "$repo_dir/scripts/screenshot_window.sh" --inside-xvfb "$velk"
