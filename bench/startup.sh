#!/usr/bin/env bash
# bench/startup.sh — the start-up cost of an empty program: velk running an
# empty main.VELK beside lua5.4 running an empty .lua file. Prints the median
# wall time, the mean processor time (user and system, from the kernel's
# accounting of finished children: less disturbed by a busy machine than the
# wall time) and the median peak resident memory (GNU time's maximum resident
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

# One run: its wall time in microseconds goes to FILE.wall, and the shell's
# children's processor times before and after it to FILE.cpu. bash's own
# clock and its builtin times, so no other process starts around the run.
timed_run() {
    local file="$1" start end
    shift
    times >>"$file.cpu"
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    times >>"$file.cpu"
    echo $((${end/./} - ${start/./})) >>"$file.wall"
}

# Mean processor time per run in milliseconds, from the lines times wrote:
# each run left two lines for the shell and two for its children.
mean_cpu_ms() {
    awk -v runs="$runs" '
        function seconds(field,   part) { split(field, part, /[ms]/); return part[1] * 60 + part[2] }
        NR % 4 == 2 { before = seconds($1) + seconds($2) }
        NR % 4 == 0 { total += seconds($1) + seconds($2) - before }
        END { printf "%.2f\n", total / runs * 1000 }' "$1"
}

peak_kib() {
    /usr/bin/time -f %M -o "$scratch/peak" "$@" >/dev/null 2>&1
    cat "$scratch/peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm-up: the files and libraries are in the page cache before timing.
for _ in 1 2 3; do "$velk" >/dev/null; lua5.4 empty.lua; done

: >"$scratch/velk_kib"; : >"$scratch/lua_kib"
for _ in $(seq "$runs"); do
    timed_run "$scratch/velk" "$velk"
    timed_run "$scratch/lua" lua5.4 empty.lua
done
for _ in $(seq "$runs"); do
    peak_kib "$velk" >>"$scratch/velk_kib"
    peak_kib lua5.4 empty.lua >>"$scratch/lua_kib"
done

ms() { awk -v u="$1" 'BEGIN { printf "%.2f", u / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
velk_wall=$(median <"$scratch/velk.wall")
lua_wall=$(median <"$scratch/lua.wall")
velk_cpu=$(mean_cpu_ms "$scratch/velk.cpu")
lua_cpu=$(mean_cpu_ms "$scratch/lua.cpu")
velk_kib=$(median <"$scratch/velk_kib")
lua_kib=$(median <"$scratch/lua_kib")
echo "empty program, $runs runs each (load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-8s %12s %12s %12s\n' "" "wall ms" "cpu ms" "peak KiB"
printf '%-8s %12s %12s %12s\n' velk "$(ms "$velk_wall")" "$velk_cpu" "$velk_kib"
printf '%-8s %12s %12s %12s\n' lua5.4 "$(ms "$lua_wall")" "$lua_cpu" "$lua_kib"
printf '%-8s %12s %12s %12s\n' ratio "$(ratio "$velk_wall" "$lua_wall")" "$(ratio "$velk_cpu" "$lua_cpu")" \
    "$(ratio "$velk_kib" "$lua_kib")"
