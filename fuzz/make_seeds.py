#!/usr/bin/env python3
"""fuzz/make_seeds.py — writes seed inputs for every fuzz target into a folder
(one subfolder per target), taken from the script cases (tests/scripts), the
unit tests (tests/unit) and the benchmark workloads, plus a few made here.
scripts/fuzz.sh --merge merges them into the minimised corpora fuzz/corpus/<target>/.
With --large it writes instead the large seeds of the passes with large inputs
(decodelist, objecttext and program): deep and wide shapes of tens of KB that
the fuzzer grows and varies (scripts/fuzz.sh makes them at every run).

Usage: fuzz/make_seeds.py [--large] OUTPUT_FOLDER
"""
import base64
import hashlib
import pathlib
import re
import struct
import sys

repo = pathlib.Path(__file__).resolve().parent.parent
large = sys.argv[1:2] == ["--large"]
out = pathlib.Path(sys.argv[-1])


def large_seeds():
    """Deep and wide inputs for the passes with large inputs, by target."""
    members = " ".join("(m%d %d)" % (i, i) for i in range(20000))
    items = " ".join(str(i) for i in range(50000))
    nested_members = "C((a " * 3000 + "1" + "))" * 3000
    return {
        "decodelist": [
            "(" * 20000 + ")" * 20000,
            "(" + items + ")",
            "(" + " ".join('("s%d" %d.5 {f})' % (i, i) for i in range(10000)) + ")",
            "(" + "(1 " * 10000 + "2" + ")" * 10000 + ")",
        ],
        "objecttext": [
            "C(" + members + ")",
            nested_members,
            "C((f { " + "x = 1\n" * 20000 + "}) (s \"" + "a" * 100000 + "\"))",
        ],
        "program": [
            "x = " + "$str$(" * 2000 + "1" + ")" * 2000 + "\n$print$(x)\n",
            "$print$(" + " ".join(["1"] * 20000) + ")\n",
            'l = $decodelist$("' + "(" * 20000 + ")" * 20000 + '")\n$print$($size$($encodelist$(l)))\n'
            "$print$((l == l))\n",
            'o = $reconstructclass$("' + nested_members + '")\n$print$($size$($saveclass$(o)))\n',
            'o = $reconstructclass$("C(' + members + ')")\n$print$($size$($saveclass$(o)))\n',
            "x = 1\n" * 20000,
            "x = 0\n" + "compare (x == 0) {\n" * 3000 + "x = 1\n" + "}\n" * 3000 + "$print$(x)\n",
            "i = 0\nuntil (i < 5000) {\n    exec (\"v\" + $str$(i) + \" = 1\")\n    i += 1\n}\n",
        ],
    }


if large:
    for target, texts in large_seeds().items():
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for text in texts:
            data = text.encode("latin-1")
            (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)
        print(f"{target}: {len(texts)} large seeds")
    sys.exit(0)
seeds = {t: set() for t in
         ["splitter", "decodelist", "objecttext", "base64", "lz77", "bytetext", "convert", "program"]}


def add(target, data):
    if isinstance(data, str):
        data = data.encode("latin-1", "replace")
    if 0 < len(data) <= 8192:
        seeds[target].add(data)


def cases_sections():
    """Yields (kind, text) for every section of every script case."""
    for path in sorted((repo / "tests" / "scripts").rglob("*.cases")):
        if "window" in path.parts:
            continue
        kind, lines = None, []
        for line in path.read_text(encoding="latin-1").splitlines(keepends=True):
            if line.startswith("=== ") or line.startswith("--- "):
                if kind is not None:
                    yield kind, "".join(lines).rstrip("\n") + "\n"
                kind = line[4:].strip() if line.startswith("--- ") else None
                lines = []
            elif kind is not None:
                lines.append(line)
        if kind is not None:
            yield kind, "".join(lines).rstrip("\n") + "\n"


programs = []
for kind, text in cases_sections():
    if kind.startswith("main.VELK") or kind.startswith("file "):
        programs.append(text)
    if kind.startswith("stdout") or kind.startswith("raw-stdout"):
        for line in text.splitlines():
            if line.startswith("C("):
                add("objecttext", line)
            if line.startswith("(") and line.endswith(")"):
                add("decodelist", line)
for workload in sorted((repo / "bench" / "workloads").glob("*.VELK")):
    programs.append(workload.read_text(encoding="latin-1"))

velk_string = re.compile(r'"([^"\n]*)"')
for program in programs:
    add("program", program)
    add("splitter", program)
    for m in re.finditer(r'\$decodelist\$\("([^"]*)"\)', program):
        add("decodelist", m.group(1))
    for m in re.finditer(r'\$reconstructclass\$\("([^"]*)"\)', program):
        add("objecttext", m.group(1))
    for m in re.finditer(r'\$_base64decode\$\("([^"]*)"\)', program):
        add("base64", m.group(1))
    for m in re.finditer(r'\$decodebytes\$\("([^"]*)"\)', program):
        add("bytetext", m.group(1))
    for m in velk_string.finditer(program):
        s = m.group(1)
        if re.fullmatch(r"\s*[-+]?[0-9.eE+xXinfatyINFATY-]*\s*", s) and s.strip():
            add("convert", s)

cpp_string = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def unescape(s):
    try:
        return s.encode("latin-1").decode("unicode_escape").encode("latin-1")
    except Exception:
        return s.encode("latin-1", "replace")


for path in sorted((repo / "tests" / "unit").rglob("*.cpp")) + sorted((repo / "tests" / "unit").rglob("*.h")):
    text = path.read_text(encoding="latin-1")
    for m in cpp_string.finditer(text):
        s = unescape(m.group(1))
        if not s:
            continue
        name = path.name
        if name.startswith("value_text"):
            if s.startswith(b"C("):
                add("objecttext", s)
            elif s.startswith(b"("):
                add("decodelist", s)
        elif name.startswith("convert"):
            add("convert", s)
        elif name.startswith("base64"):
            add("base64", s)
        elif name.startswith("byte_text"):
            add("bytetext", s)
        elif name.startswith("lz77") or name.startswith("codec_samples"):
            add("lz77", s)
        elif name.startswith("splitter"):
            add("splitter", s)

# Made here: readers' edge forms.
for s in ["()", "(1 2 3)", '("a" \'b\' 1.5 -7 {f} (1 (2 (3))))', "(C() C((x 1)))", "( 1  2 )", "(1\n2)",
          "((((((((((1))))))))))", "(2147483648)", "(1e5000)", "(.5)", "(-0.)"]:
    add("decodelist", s)
for s in ["C()", "C((x 1))", 'C((s "t") (f { end 1 }) (l (1 + 2)) (o C((y 2))))', "C((n (not 0)))",
          'C((origin "{x = 1}") (x 1))', "C((a (1 == 1)) (b (\"x\" + \"y\")))"]:
    add("objecttext", s)
for s in ["", "0", "-1", "+12", " 42abc", "2147483647", "-2147483648", "2147483648", "1.5", "-0.0", "1e308",
          "1e4932", "1e-4950", "0x1A", "nan", "-inf", "INFINITY", ".", "1.", "3.14159265358979323846264"]:
    add("convert", s)
samples = [b"", b"a", b"abc", b"hello hello hello hello", bytes(range(256)), b"\x00" * 100, b"abcabcabcabd" * 20]
for s in samples:
    add("base64", base64.b64encode(s))
    add("bytetext", "".join("%03d" % b for b in s))
    add("lz77", s)


def container(tokens):
    body = b"".join(struct.pack("<iiB", o, l, c) for o, l, c in tokens)
    return struct.pack("<Q", len(tokens)) + body


add("lz77", container([(0, 0, ord("a")), (1, 5, ord("b")), (3, 2, ord("c"))]))
add("lz77", container([(0, 0, ord("x"))]))
add("lz77", container([(0, 0, ord("a")), (1, 2000000, ord("b"))]))
add("lz77", container([(5, 0, ord("a")), (-1, -3, ord("b"))]))

# Whole programs made here: the crash and the limits.
for p in ["class E {}\ne = $E\n$print$(e)\n", "class P 1\n$P\n", "until (1) {}\n",
          'x = ("a" * 1000000000000)\n', "list a\nlist b\nadd b a\na = b\n",
          'o = $chr$(40)\nc = $chr$(41)\nx = $decodelist$(((o * 40) + "1" + (c * 40)))\n',
          "print = 5\n", '$_cd$("..")\n$_writefile$("x" "y")\n', "s = \"ab\"\nuntil 1 { s = (s + s) }\n"]:
    add("program", p)

for target, items in seeds.items():
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    for data in items:
        (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)
    print(f"{target}: {len(items)} seeds")
