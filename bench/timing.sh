# bench/timing.sh — the helpers that the timing scripts share, sourced by
# them: whole-process wall times taken with bash's own clock (so no other
# process starts around a run), medians and peak resident memory.
# The sourcing script sets $scratch to a temporary folder and exports
# LC_ALL=C, so that EPOCHREALTIME has a decimal point.

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { awk -v u="$1" 'BEGIN { printf "%.3f", u / 1000000 }'; }

# Wall time of one run of the command in microseconds, appended to FILE.
timed_run() {
    local file="$1" start end
    shift
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    echo $((${end/./} - ${start/./})) >>"$file"
}

# Peak resident memory of one run of the command in KiB (GNU time's maximum
# resident set size).
peak_kib() {
    /usr/bin/time -f %M -o "$scratch/peak" "$@" >/dev/null 2>&1
    cat "$scratch/peak"
}
