#!/bin/bash
# The window program's CPU use while it waits for a key, at the title pause and after a drawing:
# the process's CPU time over 5 s of waiting, on a virtual X display.
# Usage: bench/window/wait_cpu.sh [TRAJEK]   (default: build/release/trajek)
set -u
here=$(cd "$(dirname "$0")" && pwd)
trajek=$(realpath "${1:-$here/../../build/release/trajek}")
[ -x "$trajek" ] || { echo "no program at $trajek: build it first" >&2; exit 1; }
if [ "${WAIT_CPU_INNER:-}" != 1 ]; then
    WAIT_CPU_INNER=1 exec "$here/../../tests/e2e/under_xvfb.sh" "$0" "$trajek"
fi

TRAJEK=$trajek
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$here/../../tests/e2e/window_lib.sh"

# Nanoseconds the process has spent on a CPU (the scheduler's count, finer than clock ticks).
cpu_ns() { awk '{print $1}' "/proc/$PID/schedstat"; }

measure() {
    local what=$1 before after
    sleep 1
    before=$(cpu_ns)
    sleep 5
    after=$(cpu_ns)
    awk -v ns=$((after - before)) -v w="$what" \
        'BEGIN { printf "%-20s %7.1f ms of CPU in 5 s: %.2f %% of a core\n", w, ns / 1e6, ns / 5e7 }'
}

start_window
measure "title pause"
type_text 'x1'
press Return
type_text '1D-8'
press Return
measure "after the drawing"
press ctrl+Pause
expect_exit_0 10
