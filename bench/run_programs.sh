#!/usr/bin/env bash
# bench/run_programs.sh — runs each benchmark program of bench/programs in
# VELK and in Lua 5.4 in one run and compares them. For every program it first
# checks that both print the same output (VELK's start-up lines left out),
# then times both as whole processes (start-up included), pinned to one CPU,
# RUNS runs each, taken in turn so that a machine whose speed drifts slows
# both alike, and measures the peak resident memory of one run of each.
# Prints a row per program: the median wall time of each, VELK's ratio to
# Lua by wall time and by processor time (user and system; on a busy
# machine, where other processes share the CPU, the steadier of the two),
# the peak memory of each and its ratio; then the geometric means and the
# largest ratios.
# A program whose outputs differ is marked and makes the exit status 1.
# Usage: bench/run_programs.sh [VELK_BINARY] [RUNS] [PROGRAM...]
#   (default: build/velk, 5, every program; PROGRAM is a name such as sieve)
# BENCH_CPU picks the CPU to pin to (default: the last one this shell may use).
# Needs lua5.4, taskset and GNU time; scripts/install_deps.sh installs them.
set -euo pipefail
export LC_ALL=C  # EPOCHREALTIME with a decimal point
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velk="$(realpath "${1:-$repo_dir/build/velk}")"
runs="${2:-5}"
shift $(($# < 2 ? $# : 2))
programs="$repo_dir/bench/programs"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

. "$repo_dir/bench/timing.sh"

# The script pins itself, so every run it starts is pinned too.
last_cpu() { taskset -cp $$ | sed 's/.*: //; s/.*[,-]//'; }
cpu="${BENCH_CPU:-$(last_cpu)}"
taskset -cp "$cpu" $$ >/dev/null

# A over B with two decimals, or "-" when B is 0 (a run too short to count).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

failures=0
: >"$scratch/ratios"
: >"$scratch/cpu_ratios"
: >"$scratch/memory_ratios"

# Checks and times the program NAME and prints its row.
run_program() {
    local name="$1"
    local lua_program="$programs/$name.lua"
    rm -rf "$scratch/velk_dir" "$scratch"/*.times
    mkdir -p "$scratch/velk_dir"
    cp "$programs/$name.VELK" "$scratch/velk_dir/main.VELK"
    cd "$scratch/velk_dir"
    # The check doubles as the warm-up: files and libraries in the page cache.
    # VELK prints four lines before the program's own output: the banner,
    # "reading file...", the progress line of reading main.VELK and "OK.".
    { "$velk" 2>&1 || true; } | tail -n +5 >"$scratch/velk.out"
    lua5.4 "$lua_program" >"$scratch/lua.out" 2>&1 || true
    if ! cmp -s "$scratch/velk.out" "$scratch/lua.out"; then
        failures=$((failures + 1))
        printf '%-12s outputs differ (velk < > lua):\n' "$name"
        diff "$scratch/velk.out" "$scratch/lua.out" | head -n 10 | sed 's/^/    /' || true
        return 0
    fi
    for _ in $(seq "$runs"); do
        timed_run_with_cpu "$scratch/velk.times" "$velk"
        timed_run_with_cpu "$scratch/lua.times" lua5.4 "$lua_program"
    done
    local velk_time lua_time velk_cpu lua_cpu velk_kib lua_kib time_ratio cpu_ratio memory_ratio
    velk_time=$(cut -d' ' -f1 "$scratch/velk.times" | median)
    lua_time=$(cut -d' ' -f1 "$scratch/lua.times" | median)
    velk_cpu=$(cut -d' ' -f2 "$scratch/velk.times" | median)
    lua_cpu=$(cut -d' ' -f2 "$scratch/lua.times" | median)
    velk_kib=$(peak_kib "$velk")
    lua_kib=$(peak_kib lua5.4 "$lua_program")
    time_ratio=$(ratio "$velk_time" "$lua_time")
    cpu_ratio=$(ratio "$velk_cpu" "$lua_cpu")
    memory_ratio=$(ratio "$velk_kib" "$lua_kib")
    echo "$name $time_ratio" >>"$scratch/ratios"
    echo "$name $cpu_ratio" >>"$scratch/cpu_ratios"
    echo "$name $memory_ratio" >>"$scratch/memory_ratios"
    printf '%-12s %8s %8s %7s %7s %10s %10s %7s\n' "$name" "$(seconds "$velk_time")" "$(seconds "$lua_time")" \
        "$time_ratio" "$cpu_ratio" "$velk_kib" "$lua_kib" "$memory_ratio"
}

# Geometric mean and largest value of the ratios in FILE ("name ratio" lines).
summary() {
    awk '$2 != "-" { sum += log($2); n++; if ($2 > max) { max = $2; worst = $1 } }
        END { if (n) printf "geometric mean %.2f, largest %.2f (%s)", exp(sum / n), max, worst }' "$1"
}

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for program in "$programs"/*.VELK; do names+=("$(basename "$program" .VELK)"); done
fi

echo "programs, median of $runs runs, pinned to CPU $cpu (load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-12s %8s %8s %7s %7s %10s %10s %7s\n' program velk_s lua_s ratio cpu velk_KiB lua_KiB memory
for name in "${names[@]}"; do run_program "$name"; done
echo "time ratio to Lua: $(summary "$scratch/ratios")"
echo "processor time ratio to Lua: $(summary "$scratch/cpu_ratios")"
echo "memory ratio to Lua: $(summary "$scratch/memory_ratios")"
if [ "$failures" -gt 0 ]; then
    echo "$failures program(s) printed other output than Lua"
    exit 1
fi
