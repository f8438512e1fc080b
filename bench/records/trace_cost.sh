#!/bin/bash
# What --trace adds to a whole run: the 10^6-step case-4 orbit without and with its trace (about
# 95 MB), in turn, ROUNDS times each, optionally pinned to one CPU. Prints the fastest and the
# median wall time of each and their ratios. The trace goes to TRACE_DIR (default /tmp), whose
# file system the figure depends on.
# Usage: bench/records/trace_cost.sh [BUILD_DIR] [ROUNDS] [CPU]   (defaults: build/release, 7, none)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../build/release}")
rounds=${2:-7}
pin=()
[ -z "${3:-}" ] || pin=(taskset -c "$3")
[ -x "$build/trajek" ] || { echo "no $build/trajek: build the release preset first" >&2; exit 1; }
dir=${TRACE_DIR:-/tmp}
work=$(mktemp -d "$dir/trace_cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

keys='x4\n1D-8\n.3\n0\n0\n-2.536145497\n.012155092\n-1.25 -1.25\n1.25 1.25\n0\n1E300\n.01\n'
run() {
    local start end
    start=$(date +%s%N)
    "${pin[@]}" "$build/trajek" --headless --keys "$keys" --max-steps 1000000 --snap "$work/far.png" "$@"
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
without=()
with=()
for _ in $(seq "$rounds"); do
    without+=("$(run)")
    with+=("$(run --trace "$work/t.csv")")
done
sorted() { printf '%s\n' "$@" | sort -n; }
mapfile -t without < <(sorted "${without[@]}")
mapfile -t with < <(sorted "${with[@]}")
middle=$((rounds / 2))
awk -v a="${without[0]}" -v b="${with[0]}" -v c="${without[$middle]}" -v d="${with[$middle]}" '
    BEGIN {
        printf "fastest: without %.3f s, with %.3f s, %.2f times\n", a / 1e6, b / 1e6, b / a
        printf "median:  without %.3f s, with %.3f s, %.2f times\n", c / 1e6, d / 1e6, d / c
    }'
