#!/bin/bash
# Whole-process start-up, side by side with hyperfine pinned to one CPU: a headless case-1
# picture from trajek, from the same program with the headless backend alone and from a C
# program that writes a blank picture of the same size with libpng; trajek --version against an
# empty C program. Prints the medians of 1000 runs each and their ratios.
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

keys='x1\n1D-8\n'
startup=$build/bench/startup
# Rounds of all five in turn, so that a change in the machine's load meets each of them alike.
for round in $(seq 20); do
    taskset -c "$cpu" hyperfine -N --warmup 5 --runs 50 --style basic --export-json "round$round.json" \
        -n trajek "$build/trajek --headless --keys $keys --snap trajek.png" \
        -n headless-only "$startup/startup_headless_only --headless --keys $keys --snap alone.png" \
        -n libpng "$startup/startup_blank_png blank.png" \
        -n version "$build/trajek --version" \
        -n empty "$startup/startup_empty" >>hyperfine.log 2>&1
done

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
