#!/bin/bash
# The window program's CPU use while it draws case 1 at 10 s per time unit (the orbit takes 53 s):
# the process's CPU time over 5 s of the drawing, on a virtual X display.
# Usage: bench/window/pace_cpu.sh [TRAJEK]   (default: build/release/trajek)
set -u
here=$(cd "$(dirname "$0")" && pwd)
trajek=$(realpath "${1:-$here/../../build/release/trajek}")
[ -x "$trajek" ] || { echo "no program at $trajek: build it first" >&2; exit 1; }
if [ "${PACE_CPU_INNER:-}" != 1 ]; then
    PACE_CPU_INNER=1 exec "$here/../../tests/e2e/under_xvfb.sh" "$0" "$trajek"
fi

TRAJEK=$trajek
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$here/../../tests/e2e/window_lib.sh"

# Nanoseconds the process has spent on a CPU (the scheduler's count, finer than clock ticks).
cpu_ns() { awk '{print $1}' "/proc/$PID/schedstat"; }

"$TRAJEK" --window --pace 10 &
PID=$!
find_window TRAJEK
timeout 10 xdotool windowfocus --sync "$WID" >/dev/null || fail "the window took no focus"
sleep 1
type_text 'x1'
press Return
type_text '1D-8'
press Return
sleep 1
before=$(cpu_ns)
sleep 5
after=$(cpu_ns)
kill -0 "$PID" 2>/dev/null || fail "trajek ended during the drawing"
awk -v ns=$((after - before)) \
    'BEGIN { printf "paced drawing (10 s per unit) %7.1f ms of CPU in 5 s: %.2f %% of a core\n", ns / 1e6, ns / 5e7 }'
press ctrl+Pause
expect_exit_0 10
