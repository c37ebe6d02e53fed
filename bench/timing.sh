# bench/timing.sh — the helpers that the timing scripts share, sourced by
# them: whole-process wall and processor times taken with bash's own clock
# and its builtin times (so no other process starts around a run), medians
# and peak resident memory.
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

# Wall time and processor time (user and system, from the kernel's accounting
# of finished children, in clock ticks) of one run of the command in
# microseconds, appended to FILE as "WALL CPU". Only the run itself happens
# between the two readings of each clock.
timed_run_with_cpu() {
    local file="$1" start end
    shift
    times >"$scratch/times.before"
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    times >"$scratch/times.after"
    echo "$((${end/./} - ${start/./})) $(($(children_us "$scratch/times.after") - $(children_us "$scratch/times.before")))" >>"$file"
}

# The user and system time of the finished children in a file that times
# wrote (its second line, such as "0m1.250s 0m0.040s"), in microseconds.
children_us() {
    awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.0f", (u[1] * 60 + u[2] + s[1] * 60 + s[2]) * 1000000 }' "$1"
}
