#!/bin/bash
# Whole-process start-up, side by side with hyperfine pinned to one CPU: a headless case-1
# picture from trajek, from the same program with the headless backend alone and from a C
# program that writes a blank picture of the same size with libpng; trajek --version against an
# empty C program. Prints the medians of 1000 runs each and their ratios, and fails unless the
# pictures the timed commands write are case 1's golden one.
# Usage: bench/startup/startup.sh [BUILD_DIR] [CPU]   (defaults: build/release, CPU 2)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../../build/release}")
cpu=${2:-2}
for program in trajek bench/startup/startup_headless_only bench/startup/startup_blank_png \
    bench/startup/startup_empty; do
    [ -x "$build/$program" ] || { echo "no $build/$program: build the release preset first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

golden=$here/../../tests/dialogue/golden/case1.png
startup=$build/bench/startup
# hyperfine -N splits each command as a shell would, so the keys are quoted inside it: unquoted,
# the program would get x1n1D-8n and draw the menu.
keys="'x1\\n1D-8\\n'"
commands=(
    -n trajek "$build/trajek --headless --keys $keys --snap trajek.png"
    -n headless-only "$startup/startup_headless_only --headless --keys $keys --snap alone.png"
    -n libpng "$startup/startup_blank_png blank.png"
    -n version "$build/trajek --version"
    -n empty "$startup/startup_empty"
)
# What is timed must draw case 1: each picture, as the timed commands wrote it, is the golden one.
same_as_golden() {
    local picture
    for picture in trajek.png alone.png; do
        cmp -s "$picture" "$golden" ||
            { echo "$1: $picture is not case 1's golden picture $golden" >&2; exit 1; }
    done
    rm -f trajek.png alone.png
}
hyperfine -N --runs 1 --style none "${commands[@]}" >>hyperfine.log 2>&1
same_as_golden "before timing"
# Rounds of all five in turn, so that a change in the machine's load meets each of them alike.
for round in $(seq 20); do
    taskset -c "$cpu" hyperfine -N --warmup 5 --runs 50 --style basic \
        --export-json "round$round.json" "${commands[@]}" >>hyperfine.log 2>&1
done
same_as_golden "after timing"

python3 - round*.json <<'PY'
import json, statistics, sys
times = {}
for path in sys.argv[1:]:
    for result in json.load(open(path))['results']:
        times.setdefault(result['command'], []).extend(result['times'])
median = {name: statistics.median(t) * 1e3 for name, t in times.items()}
for name, ms in median.items():
    print(f'{name:14} {ms:7.3f} ms')
print(f"headless picture: {median['trajek'] / median['headless-only']:.2f} x the headless-only build, "
      f"{median['trajek'] / median['libpng']:.2f} x the libpng program")
print(f"--version: {median['version'] / median['empty']:.2f} x the empty program")
PY
