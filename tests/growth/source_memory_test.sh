#!/usr/bin/env bash
# tests/growth/source_memory_test.sh — a main.VELK of 10 MB of plain
# statements (about 850,000 of them, each run once) runs in less than 200 MB:
# the text is split a statement at a time and each statement let go once it
# has run. Peak memory is the process's maximum resident size.
# Usage: tests/growth/source_memory_test.sh VELK_BINARY...
set -euo pipefail
[ -x /usr/bin/time ] || { echo "source_memory: /usr/bin/time is not installed, skipped"; exit 77; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
lines=('x = 1' 'y = (x + 2)' 'z = "abc"' 'compare (x > 5) { y = 1 }' 'add l x')
{
    echo 'list l'
    for ((i = 0; i < 4000; ++i)); do printf '%s\n' "${lines[@]}"; done
} >"$scratch/block"
: >"$scratch/main.VELK"
while [ "$(stat -c %s "$scratch/main.VELK")" -lt $((10 * 1024 * 1024)) ]; do cat "$scratch/block" >>"$scratch/main.VELK"; done
echo '$print$($size$(l))' >>"$scratch/main.VELK"
failed=0
for velk in "$@"; do
    velk="$(realpath "$velk")"
    peak=$(cd "$scratch" && /usr/bin/time -f %M "$velk" 2>&1 >/dev/null </dev/null | tail -1)
    verdict=$([ "$peak" -lt 200000 ] && echo ok || echo FAIL)
    echo "$(basename "$velk"): 10 MB of source peaked at $((peak / 1024)) MB: $verdict"
    [ "$verdict" = ok ] || failed=1
done
exit $failed
