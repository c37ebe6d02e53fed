#!/bin/sh
# bench/file_copy_bench.sh — times copying a 100 MB file with VELK scripts
# (_readfile/_writefile and _readbinfile/_writebinfile) against cat, best of
# several runs each, and prints the ratios. cat streams through a small buffer
# or lets the kernel copy; dd with one buffer of the file's size is shown too,
# as the cost of holding the whole file in memory once, which any whole-file
# builtin pays.
#
#   bench/file_copy_bench.sh path/to/velk [megabytes] [runs]
set -eu

velk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
megabytes=${2:-100}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Text lines of varied length, with no line feed at the very end so that the
# text copy is byte-identical to its source.
python3 - "$work/big.txt" "$megabytes" <<'PY'
import random, sys
path, size = sys.argv[1], int(sys.argv[2]) << 20
rng = random.Random(7)
words = [w.encode() for w in "the of and a to in is you that it he was for on are as with his they at be this from".split()]
chunk = bytearray()
while len(chunk) < (1 << 20):
    chunk += b" ".join(rng.choice(words) for _ in range(rng.randint(1, 16))) + b"\n"
with open(path, "wb") as out:
    written = 0
    while written < size:
        piece = bytes(chunk[: size - written])
        out.write(piece)
        written += len(piece)
PY
truncate -s -1 "$work/big.txt"
printf 'x' >> "$work/big.txt"
cp "$work/big.txt" "$work/big.bin"

now() { date +%s%N; }

# Best wall time of running "$@" in $work, $runs times, in milliseconds,
# followed by the CPU time (user + system) of that run when /usr/bin/time is
# there to measure it.
best_of() {
    best=
    best_cpu=-
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -f "$work/copy.txt" "$work/copy.bin"
        start=$(now)
        if [ -x /usr/bin/time ]; then
            (cd "$work" && /usr/bin/time -f '%U %S' -o "$work/cpu" sh -c '"$@" > /dev/null' sh "$@")
        else
            (cd "$work" && "$@" > /dev/null)
        fi
        elapsed=$(( ($(now) - start) / 1000000 ))
        if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then
            best=$elapsed
            [ -f "$work/cpu" ] && best_cpu=$(awk '{ printf "%d", ($1 + $2) * 1000 }' "$work/cpu")
        fi
        i=$((i + 1))
    done
    echo "$best $best_cpu"
}

mkdir "$work/text" "$work/bytes"
printf 't = $_readfile$("../big.txt")\n$_writefile$("../copy.txt" t)\n' > "$work/text/main.VELK"
printf 'b = $_readbinfile$("../big.bin")\n$_writebinfile$("../copy.bin" b)\n' > "$work/bytes/main.VELK"
cat > "$work/run" <<RUN
#!/bin/sh
case "\$1" in
cat) exec cat big.txt > copy.txt ;;
dd) exec dd if=big.txt of=copy.txt bs=${megabytes}M iflag=fullblock 2> /dev/null ;;
text) cd text && exec "$velk" ;;
bytes) cd bytes && exec "$velk" ;;
esac
RUN
chmod +x "$work/run"

set -- $(best_of ./run cat); cat_ms=$1 cat_cpu=$2
set -- $(best_of ./run dd); dd_ms=$1 dd_cpu=$2
set -- $(best_of ./run text); text_ms=$1 text_cpu=$2
cmp -s "$work/big.txt" "$work/copy.txt" || { echo "text copy differs" >&2; exit 1; }
set -- $(best_of ./run bytes); bytes_ms=$1 bytes_cpu=$2
cmp -s "$work/big.bin" "$work/copy.bin" || { echo "byte copy differs" >&2; exit 1; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "-") printf "%.2f", a / b; else printf "-" }'; }
echo "file size: ${megabytes} MB; best of ${runs} runs; wall ms (x cat), cpu ms (x cat)"
echo "cat copy:                     ${cat_ms} ms, cpu ${cat_cpu} ms"
echo "dd, one ${megabytes} MB buffer:      ${dd_ms} ms ($(ratio "$dd_ms" "$cat_ms") x), cpu ${dd_cpu} ms ($(ratio "$dd_cpu" "$cat_cpu") x)"
echo "_readfile + _writefile:       ${text_ms} ms ($(ratio "$text_ms" "$cat_ms") x), cpu ${text_cpu} ms ($(ratio "$text_cpu" "$cat_cpu") x)"
echo "_readbinfile + _writebinfile: ${bytes_ms} ms ($(ratio "$bytes_ms" "$cat_ms") x), cpu ${bytes_cpu} ms ($(ratio "$bytes_cpu" "$cat_cpu") x)"
