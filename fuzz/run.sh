#!/usr/bin/env bash
# Builds the libFuzzer targets with the "fuzz" preset and runs each of them for SECONDS seconds,
# all at once, each on its committed seed corpus (fuzz/corpus/<target>/, only read) plus a working
# corpus in the build folder that keeps what the runs find. Prints each target's final figures
# and exits non-zero if any target found a crash, a leak, a sanitizer report or a hang; the input
# that did it is left in the build folder as <target>-crash-*, -leak-* or -timeout-*, which
# `<build>/fuzz/<target> FILE` replays.
#
#   fuzz/run.sh SECONDS [TARGET...]        (default: every target)
#   TRAJEK_FUZZ_BUILD=build/mine fuzz/run.sh 600
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
build=${TRAJEK_FUZZ_BUILD:-build/fuzz}

all_targets=(fuzz_number_field fuzz_text_field fuzz_line_editor fuzz_number_format fuzz_double_text fuzz_rkf45
    fuzz_dialogue)
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${all_targets[@]}")

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${targets[@]}"

# Longest input worth trying per target: a double is 8 bytes; a line is at most 255 characters.
max_len() {
    case $1 in
        fuzz_number_format) echo 8 ;;
        fuzz_double_text) echo 40 ;;
        fuzz_rkf45) echo 72 ;;
        fuzz_number_field | fuzz_text_field) echo 300 ;;
        *) echo 4096 ;;
    esac
}

logs=$build/fuzz-logs
mkdir -p "$logs"
pids=()
for t in "${targets[@]}"; do
    work=$build/fuzz-corpus/$t
    mkdir -p "$work"
    (
        cd "$build"
        exec "./fuzz/$t" "fuzz-corpus/$t" "$root/fuzz/corpus/$t" \
            -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$t-" >"fuzz-logs/$t.log" 2>&1
    ) &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then
        result=ok
    else
        result=FOUND
        status=1
    fi
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$logs/$t.log" | tail -n 1 || true)
    execs=$(grep -E '^stat::number_of_executed_units' "$logs/$t.log" | awk '{print $2}' || true)
    echo "$t: $result, ${execs:-?} executions; ${done_line:-no final line, see $logs/$t.log}"
done
exit $status
