#!/usr/bin/env bash
# scripts/setup_raylib.sh — installs the raylib library that the window builtins use.
#
# Debian's stable suite has no raylib, so this fetches the source package from
# the development suite through a private apt configuration (the system's apt
# sources stay untouched), builds it as a static library for X11 through its
# RGFW platform layer, and installs it into a prefix that the project's CMake
# finds with CMAKE_PREFIX_PATH. It also installs the Debian packages the build
# and the window tests need. Run as root. Does nothing when raylib is already
# installed in the prefix.
#
# Usage: scripts/setup_raylib.sh [prefix]
#   prefix   where raylib goes; default $RAYLIB_PREFIX, else <repo>/.cache/raylib
#   VELK_CACHE_DIR  folder for the private apt state and the source build;
#                   default <repo>/.cache
set -euo pipefail

repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache_dir="${VELK_CACHE_DIR:-$repo_dir/.cache}"
prefix="${1:-${RAYLIB_PREFIX:-$cache_dir/raylib}}"
apt_dir="$cache_dir/apt-dev-suite"
work_dir="$cache_dir/raylib-work"
dev_suite="sid"

log() { echo "setup_raylib: $*"; }
fail() { echo "setup_raylib: $*" >&2; exit 1; }

raylib_installed() {
    [[ -f "$prefix/lib/libraylib.a" ]] &&
        compgen -G "$prefix/lib/cmake/raylib/raylib-config*.cmake" >/dev/null
}

# ---- Debian packages -------------------------------------------------------

needed_packages=(
    cmake ninja-build g++ dpkg-dev xz-utils
    libx11-dev libxrandr-dev libxi-dev libxcursor-dev libxinerama-dev
    libgl-dev libgl1-mesa-dev
    xvfb xdotool
)

install_missing_packages() {
    local missing=() package
    for package in "${needed_packages[@]}"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    if (( ${#missing[@]} == 0 )); then
        return
    fi
    log "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# ---- the configured Debian mirror -----------------------------------------

system_codename() {
    # shellcheck disable=SC1091
    (. /etc/os-release && echo "${VERSION_CODENAME:-}")
}

# Prints the first URI of a deb822 stanza of type deb whose suites include
# the given codename.
mirror_from_deb822() {
    local codename="$1" file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        awk -v codename="$codename" '
            function flush() {
                if (types ~ /(^|[ \t])deb([ \t]|$)/ && (" " suites " ") ~ (" " codename " ") && uri != "") {
                    print uri; found = 1; exit
                }
                types = ""; suites = ""; uri = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            tolower($1) == "types:"  { $1 = ""; types = $0 }
            tolower($1) == "suites:" { $1 = ""; suites = $0; gsub(/[ \t]+/, " ", suites); sub(/^ /, "", suites) }
            tolower($1) == "uris:"   { uri = $2 }
            END { if (!found) flush() }
        ' "$file"
    done | head -n 1
}

# Prints the URI of the first one-line "deb" entry for the given codename.
mirror_from_one_line() {
    local codename="$1" file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        awk -v codename="$codename" '
            $1 != "deb" { next }
            {
                field = 2
                if ($field ~ /^\[/) { while ($field !~ /\]$/) field++; field++ }
                if ($(field + 1) == codename) { print $field; exit }
            }
        ' "$file"
    done | head -n 1
}

debian_mirror() {
    local codename mirror
    codename="$(system_codename)"
    [[ -n "$codename" ]] || fail "cannot tell the Debian release from /etc/os-release"
    mirror="$(mirror_from_deb822 "$codename")"
    [[ -n "$mirror" ]] || mirror="$(mirror_from_one_line "$codename")"
    [[ -n "$mirror" ]] || fail "no Debian mirror for '$codename' found in the apt sources"
    echo "${mirror%/}"
}

# ---- fetching the source through a private apt configuration ---------------

private_apt() {
    apt-get \
        -o Dir::Etc::sourcelist="$apt_dir/sources.list" \
        -o Dir::Etc::sourceparts="$apt_dir/sources.list.d" \
        -o Dir::State="$apt_dir/state" \
        -o Dir::State::status=/var/lib/dpkg/status \
        -o Dir::Cache="$apt_dir/cache" \
        -o Acquire::Languages=none \
        -o APT::Sandbox::User=root \
        "$@"
}

fetch_source() {
    local mirror keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    mirror="$(debian_mirror)"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" \
        "$apt_dir/cache/archives/partial"
    echo "deb-src [signed-by=$keyring] $mirror $dev_suite main" >"$apt_dir/sources.list"
    log "reading the source index of '$dev_suite' from the configured mirror"
    private_apt update -q
    rm -rf "$work_dir"
    mkdir -p "$work_dir"
    (cd "$work_dir" && private_apt source --download-only -q raylib)
    local dsc
    dsc="$(find "$work_dir" -maxdepth 1 -name 'raylib_*.dsc' | head -n 1)"
    [[ -n "$dsc" ]] || fail "apt-get source fetched no raylib .dsc"
    log "unpacking $(basename "$dsc")"
    (cd "$work_dir" && dpkg-source --no-check -x "$(basename "$dsc")" source)
}

# ---- building and installing ------------------------------------------------

build_and_install() {
    local source="$work_dir/source"
    [[ -f "$source/CMakeLists.txt" ]] || fail "the raylib source has no CMakeLists.txt"
    cmake -S "$source" -B "$work_dir/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DPLATFORM=RGFW \
        -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_EXAMPLES=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR=lib
    cmake --build "$work_dir/build" -j2
    cmake --install "$work_dir/build"
}

main() {
    if raylib_installed; then
        log "raylib is already installed in $prefix"
        return
    fi
    [[ "$(id -u)" == 0 ]] || fail "run as root: it installs Debian packages"
    install_missing_packages
    fetch_source
    build_and_install
    raylib_installed || fail "the raylib build did not install into $prefix"
    rm -rf "$work_dir/build"
    log "raylib installed in $prefix"
}

main
