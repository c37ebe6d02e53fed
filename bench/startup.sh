#!/usr/bin/env bash
# bench/startup.sh — the start-up cost of an empty program: velk running an
# empty main.VELK beside lua5.4 running an empty .lua file. Prints the median
# wall time and the median peak resident memory (GNU time's maximum resident
# set size) of each, and velk's ratio to Lua. The two run in turn, so that a
# machine whose speed drifts slows both alike.
# Usage: bench/startup.sh [VELK_BINARY] [RUNS]   (default: build/velk, 41)
# Needs lua5.4 and GNU time (/usr/bin/time); scripts/install_deps.sh installs them.
set -euo pipefail
export LC_ALL=C  # EPOCHREALTIME with a decimal point
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velk="$(realpath "${1:-$repo_dir/build/velk}")"
runs="${2:-41}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/main.VELK"
: >"$scratch/empty.lua"
cd "$scratch"

# Wall time of one run in microseconds; bash's own clock, so no process is
# started around the measured one.
micros() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}

peak_kib() {
    /usr/bin/time -f %M -o "$scratch/peak" "$@" >/dev/null 2>&1
    cat "$scratch/peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm-up: the files and libraries are in the page cache before timing.
for _ in 1 2 3; do "$velk" >/dev/null; lua5.4 empty.lua; done

: >"$scratch/velk_us"; : >"$scratch/lua_us"; : >"$scratch/velk_kib"; : >"$scratch/lua_kib"
for _ in $(seq "$runs"); do
    micros "$velk" >>"$scratch/velk_us"
    micros lua5.4 empty.lua >>"$scratch/lua_us"
    peak_kib "$velk" >>"$scratch/velk_kib"
    peak_kib lua5.4 empty.lua >>"$scratch/lua_kib"
done

velk_us=$(median <"$scratch/velk_us")
lua_us=$(median <"$scratch/lua_us")
velk_kib=$(median <"$scratch/velk_kib")
lua_kib=$(median <"$scratch/lua_kib")
echo "empty program, median of $runs runs (load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-8s %10s %10s\n' "" "wall ms" "peak KiB"
printf '%-8s %10.2f %10d\n' velk "$(awk -v u="$velk_us" 'BEGIN { print u / 1000 }')" "$velk_kib"
printf '%-8s %10.2f %10d\n' lua5.4 "$(awk -v u="$lua_us" 'BEGIN { print u / 1000 }')" "$lua_kib"
printf '%-8s %10.2f %10.2f\n' ratio "$(awk -v a="$velk_us" -v b="$lua_us" 'BEGIN { print a / b }')" \
    "$(awk -v a="$velk_kib" -v b="$lua_kib" 'BEGIN { print a / b }')"
