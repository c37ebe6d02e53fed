#!/usr/bin/env bash
# scripts/fuzz.sh — the fuzz targets of fuzz/ (one per input reader, and whole
# programs).
#
#   bash scripts/fuzz.sh              replays every corpus input once (the
#                                     regression pass, as the tests run it)
#   bash scripts/fuzz.sh SECONDS [TARGET...]
#                                     builds the libFuzzer targets with clang,
#                                     AddressSanitizer and UBSan in build-fuzz/
#                                     and runs each target (default: all) for
#                                     SECONDS, one after the other
#   bash scripts/fuzz.sh --cpu SECONDS [TARGET...]
#                                     the same, each target until its fuzzer
#                                     has used SECONDS of CPU time (on a busy
#                                     machine wall time says little); needs a
#                                     cpuacct control group (root), else it
#                                     counts wall time
#   bash scripts/fuzz.sh --merge [TARGET...]
#                                     minimises fuzz/corpus/<target>/ together
#                                     with the inputs the runs found and fresh
#                                     seeds (fuzz/make_seeds.py)
#
# The targets: splitter decodelist objecttext base64 lz77 bytetext convert
# program, and the passes with large inputs decodelist-large objecttext-large
# program-large: the same fuzzers on inputs up to VELK_FUZZ_LARGE_LEN bytes,
# seeded with the corpus and with deep and wide texts of tens of KB
# (fuzz/make_seeds.py --large), each with a working corpus of its own.
#
# Exits non-zero when any target finds a crash, a sanitizer report, a failed
# check, a hang (an input over VELK_FUZZ_TIMEOUT seconds, default 5), a
# blow-up (over 4 GB resident or a single 1 GB allocation) or a slow input.
# The slow-input check runs after each target: every input of its corpora, and
# every unit libFuzzer reported as the slowest so far (over VELK_FUZZ_SLOW
# seconds), is run once more and its CPU time taken; an input that takes at
# least VELK_FUZZ_SLOW seconds (default 1) and whose time per byte is over
# VELK_FUZZ_SLOW_RATIO (default 20) times the median of its corpus is a
# finding, as a hang is. `bash scripts/fuzz.sh 0 TARGET...` runs the check
# alone. The finding is kept in build-fuzz/findings/<target>/, the run's
# output in build-fuzz/logs/<target>.log, the costs of the check in
# build-fuzz/logs/<target>.costs. The whole-program target runs in the
# sandbox of fuzz/sandbox.sh (bubblewrap): everything outside its scratch
# folder and build-fuzz/ is read-only to it.
# Environment: VELK_FUZZ_MAX_LEN (largest input, default 4096),
# VELK_FUZZ_LARGE_LEN (largest input of the large passes, default 1048576),
# VELK_FUZZ_TIMEOUT, VELK_FUZZ_SLOW, VELK_FUZZ_SLOW_RATIO, VELK_FUZZ_BUILD
# (default build-fuzz).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets_all=(splitter decodelist objecttext base64 lz77 bytetext convert program
    decodelist-large objecttext-large program-large)
build_dir="${VELK_FUZZ_BUILD:-$repo_dir/build-fuzz}"
timeout="${VELK_FUZZ_TIMEOUT:-5}"
max_len="${VELK_FUZZ_MAX_LEN:-4096}"
large_len="${VELK_FUZZ_LARGE_LEN:-1048576}"
slow_seconds="${VELK_FUZZ_SLOW:-1}"
slow_ratio="${VELK_FUZZ_SLOW_RATIO:-20}"

mode=replay
seconds=0
cpu_budget=0
usage() {
    echo "usage: scripts/fuzz.sh [[--cpu] SECONDS [TARGET...] | --merge [TARGET...]]" >&2
    exit 2
}
if [[ $# -gt 0 && "$1" == "--cpu" ]]; then
    cpu_budget=1
    shift
    [[ $# -gt 0 && "$1" =~ ^[0-9]+$ ]] || usage
fi
if [[ $# -gt 0 && "$1" == "--merge" ]]; then
    mode=merge
    shift
elif [[ $# -gt 0 ]]; then
    [[ "$1" =~ ^[0-9]+$ ]] || usage
    mode=fuzz
    seconds="$1"
    shift
fi
targets=("$@")
((${#targets[@]})) || targets=("${targets_all[@]}")
for target in "${targets[@]}"; do
    [[ " ${targets_all[*]} " == *" $target "* ]] || { echo "fuzz: no target '$target'" >&2; usage; }
done

# A pass with large inputs runs the fuzzer of the target it is named after.
fuzzer_of() { echo "${1%-large}"; }
is_large() { [[ $1 == *-large ]]; }

# The regression pass: the replay drivers of the release build, through CTest.
if [[ $mode == replay ]]; then
    bash "$repo_dir/scripts/install_deps.sh"
    bash "$repo_dir/scripts/build.sh" "$repo_dir/build"
    cd "$repo_dir/build"
    exec ctest --output-on-failure -R '^fuzz_'
fi

# clang with libFuzzer and the sanitizers, and bubblewrap for the sandbox.
install_fuzz_tools() {
    local missing=()
    command -v clang++ >/dev/null 2>&1 || missing+=(clang)
    command -v bwrap >/dev/null 2>&1 || missing+=(bubblewrap)
    if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
        missing+=(libclang-rt-dev)
    fi
    if ((${#missing[@]})); then
        echo "fuzz: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends clang "${missing[@]}"
    fi
}

bash "$repo_dir/scripts/install_deps.sh"
install_fuzz_tools
CC=clang CXX=clang++ cmake -S "$repo_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELK_FUZZ=ON -DVELK_BENCHMARKS=OFF >/dev/null
build_targets=()
for fuzzer in $(for target in "${targets[@]}"; do fuzzer_of "$target"; done | sort -u); do
    build_targets+=("velk_fuzz_$fuzzer" "velk_fuzz_replay_$fuzzer")
done
ninja -C "$build_dir" -j"$(nproc)" "${build_targets[@]}"

export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$build_dir/logs" "$build_dir/tmp"
scratch="$(mktemp -d -t velk-fuzz-scratch.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

# Runs a command of a target (its fuzzer, or another command that runs its
# inputs); the program target's inside the sandbox, where only the scratch
# folder (its working folder), libFuzzer's temporary folder and the folders
# named can be written.
run_sandboxed_for() {  # TARGET WRITABLE_FOLDERS COMMAND...
    local target="$1" writable="$2"
    shift 2
    if [[ $(fuzzer_of "$target") == program ]]; then
        local binds=(--writable "$scratch" --writable "$build_dir/tmp")
        for folder in $writable; do binds+=(--writable "$folder"); done
        VELK_FUZZ_SCRATCH="$scratch" TMPDIR="$build_dir/tmp" "$repo_dir/fuzz/sandbox.sh" "${binds[@]}" -- "$@"
    else
        "$@"
    fi
}

run_target() {  # TARGET WRITABLE_FOLDERS ARGS...
    local target="$1" writable="$2"
    shift 2
    run_sandboxed_for "$target" "$writable" "$build_dir/fuzz/velk_fuzz_$(fuzzer_of "$target")" "$@"
}

# CPU seconds of one run of an input (measured inside the sandbox for the
# program target: a sandboxed process's time does not reach its parent).
cpu_seconds_of() {  # TARGET INPUT
    run_sandboxed_for "$1" "" bash -c 'TIMEFORMAT="%U %S"; { time "$@" >/dev/null 2>&1; } 2>&1 | tail -1' _ \
        "$build_dir/fuzz/velk_fuzz_$(fuzzer_of "$1")" -timeout=$((timeout * 4)) "$2" | awk '{print $1 + $2}'
}

dict_args() {  # TARGET
    local dict="$repo_dir/fuzz/dict/$(fuzzer_of "$1").dict"
    [[ -f "$dict" ]] && echo "-dict=$dict"
    return 0
}

# The largest input of a target; a pass with large inputs may use it from its
# first mutation on (libFuzzer otherwise lets the length grow slowly).
length_args() {  # TARGET
    if is_large "$1"; then echo "-max_len=$large_len -len_control=0"; else echo "-max_len=$max_len"; fi
}

# The folders of inputs a target starts from: the committed corpus of its
# fuzzer and, for a pass with large inputs, the large seeds.
seed_folders() {  # TARGET
    echo "$repo_dir/fuzz/corpus/$(fuzzer_of "$1")"
    if is_large "$1"; then echo "$build_dir/seeds-large/$(fuzzer_of "$1")"; fi
}

if [[ $mode == merge ]]; then
    seeds="$build_dir/seeds"
    rm -rf "$seeds"
    python3 "$repo_dir/fuzz/make_seeds.py" "$seeds" >/dev/null
    for target in "${targets[@]}"; do
        if is_large "$target"; then
            echo "fuzz: $target keeps no corpus of its own; merge $(fuzzer_of "$target")" >&2
            continue
        fi
        corpus="$repo_dir/fuzz/corpus/$target"
        merged="$build_dir/merged/$target"
        rm -rf "$merged"
        mkdir -p "$merged" "$corpus" "$build_dir/corpus/$target"
        run_target "$target" "$merged" -merge=1 -timeout="$timeout" -rss_limit_mb=4096 -malloc_limit_mb=1024 \
            -max_len="$max_len" $(dict_args "$target") \
            "$merged" "$corpus" "$build_dir/corpus/$target" "$seeds/$target" >"$build_dir/logs/$target.merge.log" 2>&1 ||
            { echo "fuzz: merging $target failed; see $build_dir/logs/$target.merge.log" >&2; exit 1; }
        find "$corpus" -maxdepth 1 -type f -delete  # findings/ (inputs that found faults) stays
        cp "$merged"/* "$corpus"/
        echo "fuzz: $target corpus: $(find "$corpus" -maxdepth 1 -type f | wc -l) inputs"
    done
    exit 0
fi

# One libFuzzer run of TARGET for SECONDS, its output appended to the log.
# libFuzzer's per-input limit is wall-clock time: on a busy machine a starved
# process can pass it without any slow input. A timeout counts when the input,
# run again alone, takes at least half the limit in CPU time; otherwise the
# run returns 75 and the caller goes on fuzzing for the time that is left.
fuzz_round() {  # TARGET SECONDS
    local target="$1" round_seconds="$2" status=0
    local work="$build_dir/corpus/$target" findings="$build_dir/findings/$target"
    run_target "$target" "$work $findings" -max_total_time="$round_seconds" -timeout="$timeout" -rss_limit_mb=4096 \
        -malloc_limit_mb=1024 $(length_args "$target") -detect_leaks=0 -print_final_stats=1 \
        -report_slow_units="$slow_seconds" -artifact_prefix="$findings/" $(dict_args "$target") \
        "$work" $(seed_folders "$target") >>"$build_dir/logs/$target.log" 2>&1 || status=$?
    if [[ $status -eq 70 ]]; then
        local artifact cpu
        artifact="$(ls -t "$findings"/timeout-* 2>/dev/null | head -1 || true)"
        if [[ -n "$artifact" ]]; then
            cpu="$(cpu_seconds_of "$target" "$artifact")"
            if [[ -n "$cpu" ]] && awk -v c="$cpu" -v t="$timeout" 'BEGIN { exit !(c < t / 2) }'; then
                echo "fuzz: $target: a timeout with no slow input (it replays in ${cpu}s of CPU): the machine was busy; going on" >&2
                mv "$artifact" "$artifact.starved"
                return 75
            fi
        fi
    fi
    return "$status"
}

# CPU time of a target's run, counted by a cpuacct control group where one can
# be made (as root): it counts the sandboxed fuzzer too, whose time never
# reaches this shell. Elsewhere the figure is left out.
cpu_group_root=/sys/fs/cgroup/cpuacct
cpu_group=""
open_cpu_group() {  # TARGET
    cpu_group=""
    [[ -w "$cpu_group_root" ]] || return 0
    cpu_group="$cpu_group_root/velk-fuzz-$1-$$"
    mkdir -p "$cpu_group" 2>/dev/null || cpu_group=""
    return 0
}
# One round, run in a subshell that first joins the group (its children follow).
in_cpu_group_round() {  # TARGET SECONDS
    (
        if [[ -n "$cpu_group" ]]; then echo "$BASHPID" >"$cpu_group/cgroup.procs" 2>/dev/null || true; fi
        fuzz_round "$@"
    )
}
cpu_seconds_used() { awk '{ printf "%.0f", $1 / 1e9 }' "$cpu_group/cpuacct.usage" 2>/dev/null || echo 0; }
close_cpu_group() {  # prints " and N s of CPU" when it was counted
    [[ -n "$cpu_group" ]] || return 0
    echo " and $(cpu_seconds_used)s of CPU"
    rmdir "$cpu_group" 2>/dev/null || true
}

# The slow-input check (see the top). The costs file holds one line per
# input: CPU seconds, bytes, path.
input_costs() {  # TARGET INPUT...
    local target="$1"
    shift
    run_sandboxed_for "$target" "" "$build_dir/fuzz/velk_fuzz_replay_$(fuzzer_of "$target")" \
        --time-limit=$((timeout * 4)) --costs "$@"
}

# The median cost per byte of the corpus inputs in a costs file (the slow
# units libFuzzer wrote into FINDINGS are not part of it).
median_cost_per_byte() {  # COSTS FINDINGS
    awk -v findings="$2/" 'index($3, findings) != 1 { printf "%.12g\n", $1 / ($2 > 0 ? $2 : 1) }' "$1" | sort -g |
        awk '{ cost[NR] = $1 } END { print NR ? cost[int((NR + 1) / 2)] : 0 }'
}

# Reports every slow input and keeps it in the findings; fails when there is one.
slow_check() {  # TARGET
    local target="$1" findings="$build_dir/findings/$1" costs="$build_dir/logs/$1.costs"
    local inputs=() median slow=() line
    mapfile -t inputs < <(find "$build_dir/corpus/$target" $(seed_folders "$target") -maxdepth 1 -type f 2>/dev/null
        find "$findings" -maxdepth 1 -type f -name 'slow-unit-*' 2>/dev/null)
    ((${#inputs[@]})) || return 0
    if ! input_costs "$target" "${inputs[@]}" >"$costs" 2>"$costs.log"; then
        echo "fuzz: $target: an input failed when run again for its cost; see $costs.log" >&2
        return 1
    fi
    median="$(median_cost_per_byte "$costs" "$findings")"
    mapfile -t slow < <(awk -v floor="$slow_seconds" -v ratio="$slow_ratio" -v median="$median" '
        { per_byte = $1 / ($2 > 0 ? $2 : 1) }
        $1 >= floor && per_byte > ratio * median {
            printf "%s %s %.3f %.1f %.0f\n", $3, $2, $1, per_byte * 1e6, (median > 0 ? per_byte / median : 0)
        }' "$costs")
    for line in "${slow[@]}"; do
        read -r path bytes cpu micros times <<<"$line"
        local kept="$findings/slow-$(basename "$path")"
        [[ $path == "$kept" ]] || cp "$path" "$kept"
        echo "fuzz: $target: SLOW INPUT: ${cpu}s of CPU for $bytes bytes, ${micros} us per byte, ${times} times" \
            "the corpus median of $(awk -v m="$median" 'BEGIN { printf "%.2f", m * 1e6 }') us; kept as $kept" >&2
    done
    # The slowest units that are not slow stay out of later checks.
    for path in "$findings"/slow-unit-*; do
        [[ -f $path ]] && ! grep -qF "$path " <<<"${slow[*]}" && mv "$path" "$path.not-slow"
    done
    ((${#slow[@]} == 0))
}

if printf '%s\n' "${targets[@]}" | grep -q -- '-large$'; then
    rm -rf "$build_dir/seeds-large"
    python3 "$repo_dir/fuzz/make_seeds.py" --large "$build_dir/seeds-large" >/dev/null
fi

failed=()
for target in "${targets[@]}"; do
    log="$build_dir/logs/$target.log"
    mkdir -p "$build_dir/corpus/$target" "$build_dir/findings/$target" "$repo_dir/fuzz/corpus/$(fuzzer_of "$target")"
    : >"$log"
    started=$SECONDS
    open_cpu_group "$target"
    by_cpu=0
    if ((cpu_budget)); then
        if [[ -n "$cpu_group" ]]; then by_cpu=1; else echo "fuzz: no cpuacct control group here; counting wall time" >&2; fi
    fi
    status=75
    while [[ $status -eq 75 ]]; do
        if ((by_cpu)); then
            left=$((seconds - $(cpu_seconds_used)))
            # every round first re-runs the corpus: no round for the last few seconds
            if ((left < 30 && left < seconds)); then status=0; break; fi
        else
            left=$((seconds - (SECONDS - started)))
        fi
        if ((left < 1)); then status=0; break; fi
        status=0
        in_cpu_group_round "$target" "$left" || status=$?
        if ((by_cpu)) && [[ $status -eq 0 ]]; then status=75; fi  # wall time ran out before CPU time did
    done
    cpu="$(close_cpu_group)"
    stats="$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -1 || true)"
    execs="$(awk '/^stat::number_of_executed_units/ { n += $2 } END { print n + 0 }' "$log")"
    if [[ $status -eq 0 ]] && ! slow_check "$target"; then
        failed+=("$target")
        echo "fuzz: $target: FINDING: slow input, see $build_dir/logs/$target.costs" >&2
    elif [[ $status -ne 0 ]]; then
        failed+=("$target")
        echo "fuzz: $target: FINDING (exit $status), see $log and $build_dir/findings/$target/" >&2
        grep -E 'ERROR|SUMMARY|fuzz check failed|Test unit written' "$log" | tail -5 >&2 || true
    else
        echo "fuzz: $target: $execs executions in $((SECONDS - started))s${cpu}, clean. ${stats}"
    fi
done
if ((${#failed[@]})); then
    echo "fuzz: findings in: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: every target ran ${seconds}s$( ((cpu_budget)) && echo " of CPU") with no finding"
