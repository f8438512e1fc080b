#!/usr/bin/env bash
# The layer check fails on an include that runs upward: a copy of src/ with the screen core
# including the dialogue must be refused, naming the file and the header.
set -euo pipefail
check=$1 src=$2 table=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
cp -r "$src" "$work/src"
printf '#include "dialogue/program.hpp"\n' >> "$work/src/screen/frame.hpp"
if output=$(python3 "$check" "$work/src" "$table"); then
    echo "the check passed a tree whose screen core includes the dialogue" >&2
    exit 1
fi
expected='screen/frame.hpp:'
grep -q "^$expected.*screen may not include \"dialogue/program.hpp\"" <<<"$output" || {
    echo "the check failed without naming the planted include; it said:" >&2
    echo "$output" >&2
    exit 1
}
