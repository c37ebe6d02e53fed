#!/usr/bin/env bash
# tests/app/host_limits_test.sh — programs run under the host's limits and on
# unusual standard streams end in one orderly way: the output written before
# is all there, one "velk: ..." line on standard error, exit status 1, never
# a signal or a hang. The limits: a small address space (memory running out
# while a deeply nested list is freed, recursion on a stack of what the limit
# leaves), a stack size limit of 16 KB or none, no thread for the interpreter
# (as root only: a process limit of one for an unprivileged user), and
# standard output on /dev/full, closed, or a pipe whose reader has gone while
# SIGPIPE is ignored. Also a main.VELK that never ends (/dev/zero).
#
# Usage: host_limits_test.sh VELK_BINARY
# A sanitized binary cannot start under an address space or stack limit (the
# sanitizer reserves terabytes of shadow memory): with one, those cases are
# skipped and the others run.
set -u
velk="$(realpath "$1")"
sanitized=0
ldd "$velk" 2>/dev/null | grep -q 'libasan' && sanitized=1
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT

nesting='list l
$print$("before" "nah")
until (1) {
    list n
    add n l
    l = n
}'
self_eval='t = "$print$($eval$(t))"
$print$("before" "nah")
$print$($eval$(t))'
self_call='f = { $f }
$print$("before" "nah")
$f'
printing='$print$("before" "nah")
until (1) {
    $print$("y")
}'
one_thread=""
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
    one_thread="setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --nproc=1:1"
fi

# name | how it is run ({} is the binary) | program | what standard error holds | standard output ends with
# (no field holds a "|" of its own)
cases=(
    "memory runs out in a deep nesting|prlimit --as=400000000 {}|$nesting|velk: error: out of memory
  at main.VELK:3: until (1) {|before"
    "self-evaluation in a small address space, no stack limit|prlimit --as=600000000 --stack=unlimited {}|$self_eval|velk: error: recursion too deep|before"
    "self-call with a 16 KB stack limit|prlimit --as=600000000 --stack=16384 {}|$self_call|velk: error: recursion too deep|before"
    "standard output on a full device|{} >/dev/full|\$print\$(\"lost\")|velk: error: cannot write to standard output: No space left on device|"
    "standard output on a full device, no line end|{} >/dev/full|\$print\$(\"lost\" \"nah\")|velk: error: cannot write to standard output: No space left on device|"
    "standard output closed|{} >&-|\$print\$(\"lost\")|velk: error: cannot write to standard output: Bad file descriptor|"
    "a reader that has gone, SIGPIPE ignored|trap '' PIPE; {} > >(head -c 6 >/dev/null)|$printing|velk: error: cannot write to standard output: Broken pipe|"
    "main.VELK that never ends|ln -sf /dev/zero main.VELK; {}|unused|velk: error: cannot read file 'main.VELK': more than 2147483647 bytes|"
)
if [[ -n "$one_thread" ]]; then
    cases+=(
        "no thread, 16 KB stack limit|$one_thread --stack=16384 {}|$self_call|velk: error: the stack is too small to run the interpreter|"
        "no thread, no stack limit, small address space|$one_thread --as=600000000 --stack=unlimited {}|$self_eval|velk: error: recursion too deep|before"
    )
else
    echo "not root: the cases without a thread for the interpreter are skipped"
fi

failed=0
index=0
for entry in "${cases[@]}"; do
    IFS='|' read -r -d '' name how program message output <<<"$entry" || true
    output="${output%$'\n'}"
    if [[ $sanitized -eq 1 && "$how" == *prlimit* ]]; then
        echo "skipped $name: a sanitized binary cannot run under prlimit"
        continue
    fi
    index=$((index + 1))
    dir="$work_dir/case$index"
    mkdir -p "$dir"
    chmod 777 "$dir"
    printf '%s\n' "$program" >"$dir/main.VELK"
    command="${how//\{\}/\"\$velk\"}"
    (cd "$dir" && velk="$velk" timeout 60 bash -c "$command" >"$dir/stdout" 2>"$dir/stderr")
    status=$?
    error="$(cat "$dir/stderr")"
    lines="$(grep -c '^velk: ' "$dir/stderr")"
    if [[ $status -ne 1 ]]; then
        echo "FAIL $name: exit status $status (124: a hang; over 128: a signal); standard error: ${error:0:300}"
        failed=1
    elif [[ "$error" != *"$message"* || $lines -ne 1 ]]; then
        echo "FAIL $name: standard error: ${error:0:300}"
        failed=1
    elif [[ -n "$output" && "$(tail -c ${#output} "$dir/stdout")" != "$output" ]]; then
        echo "FAIL $name: standard output lacks '$output' at its end: $(tail -c 100 "$dir/stdout")"
        failed=1
    else
        echo "ok $name"
    fi
done
exit "$failed"
