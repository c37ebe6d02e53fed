#!/usr/bin/env bash
# tests/layers_test.sh — every include between the source folders points down:
# a file may include its own folder and the folders listed beneath it here.
# Usage: layers_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
declare -A allowed=(
    [base]="base"
    [syntax]="base syntax"
    [codec]="base codec"
    [value]="base syntax value"
    [interp]="base syntax value interp"
    [builtins]="base syntax codec value interp builtins"
    [window]="base syntax codec value interp builtins window"
    [app]="base syntax codec value interp builtins window app"
)
failures=0
for folder in "${!allowed[@]}"; do
    for file in "$folder"/*.cpp "$folder"/*.h; do
        [[ -e "$file" ]] || continue
        while IFS= read -r target; do
            if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
                echo "$file includes $target/, which is not beneath $folder/"
                failures=$((failures + 1))
            fi
        done < <(sed -n 's/^#include "\([a-z_]*\)\/.*/\1/p' "$file")
    done
done
# A folder that is not in the table is a folder nobody placed in the layers.
for folder in */; do
    folder="${folder%/}"
    if compgen -G "$folder/*.cpp" >/dev/null && [[ -z "${allowed[$folder]:-}" ]]; then
        case "$folder" in tests | bench | build* | fuzz) ;; *)
            echo "$folder/ holds sources but has no place in the layers"
            failures=$((failures + 1)) ;;
        esac
    fi
done
if ((failures)); then exit 1; fi
echo "layers: every include points down"
