#!/usr/bin/env bash
# tests/app/full_disk_test.sh — whole-file writes on a file system that fills
# up: on a small tmpfs of its own (in a private mount namespace), a write that
# does not fit raises one error line (exit 1) and leaves the old content
# whole, for a file replaced through a temporary and for one rewritten in
# place (a file with a second hard link), and no temporary behind.
#
# Usage: full_disk_test.sh VELK_BINARY   (exit 77 = skipped: no tmpfs can be made)
set -u
velk="$(realpath "$1")"
if [[ "${VELK_FULL_DISK_INSIDE:-}" != 1 ]]; then
    for way in "unshare --mount" "unshare --user --map-root-user --mount"; do
        if $way true 2>/dev/null; then
            VELK_FULL_DISK_INSIDE=1 exec $way bash "$0" "$velk"
        fi
    done
    echo "no private mount namespace can be made here, skipping"
    exit 77
fi

mount_dir="$(mktemp -d)"
trap 'umount "$mount_dir" 2>/dev/null; rm -rf "$mount_dir"' EXIT
if ! mount -t tmpfs -o size=4m tmpfs "$mount_dir" 2>/dev/null; then
    echo "no tmpfs can be mounted here, skipping"
    exit 77
fi

old_size=2097152   # 2 MB of "o" fit on the 4 MB file system...
new_size=5242880   # ...5 MB of "n" do not, in place or beside them
failed=0
for layout in single hard-linked; do
    dir="$mount_dir/$layout"
    mkdir -p "$dir"
    head -c "$old_size" /dev/zero | tr '\0' o >"$dir/data.txt"
    [[ $layout == hard-linked ]] && ln "$dir/data.txt" "$dir/link.txt"
    # The program itself takes no room on the full file system.
    program_dir="$(mktemp -d)"
    printf '$_writefile$("%s" ("n" * %d))\n' "$dir/data.txt" "$new_size" >"$program_dir/main.VELK"
    (cd "$program_dir" && "$velk" >/dev/null 2>"$program_dir/stderr")
    status=$?
    error="$(cat "$program_dir/stderr")"
    rm -rf "$program_dir"
    content="$(tr -d o <"$dir/data.txt" | head -c 1)"
    length="$(stat -c %s "$dir/data.txt")"
    left="$(ls -A "$dir" | grep -v -x -e data.txt -e link.txt)"
    if [[ $status -ne 1 || "$error" != *"velk: error: cannot write file '$dir/data.txt': No space left on device"* ]]; then
        echo "FAIL $layout: exit status $status, standard error: $error"
        failed=1
    elif [[ $length -ne $old_size || -n "$content" ]]; then
        echo "FAIL $layout: the old content is lost ($length bytes now)"
        failed=1
    elif [[ -n "$left" ]]; then
        echo "FAIL $layout: left behind: $left"
        failed=1
    else
        echo "ok $layout: one error line, the old content whole"
    fi
    rm -rf "$dir"
done
exit "$failed"
