#!/bin/bash
# Ctrl+Break in the real window while a long family is being found (case 3, up to 1000 members,
# about 7 s natively) ends the program with status 0 within a second: the input is polled between
# members and within each correction, never after the whole family.
# Usage: window_family_break.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

BOUND_MS=1000
now_ms() { echo $(($(date +%s%N) / 1000000)); }

start_window --family=1000
type_script 'x3\n1D-8\n'
# Well into the family, far from its end.
sleep 1
kill -0 "$PID" 2>/dev/null || fail "trajek ended before the break"
sent=$(now_ms)
press ctrl+Pause
while kill -0 "$PID" 2>/dev/null && [ $(($(now_ms) - sent)) -lt 10000 ]; do
    sleep 0.002
done
took=$(($(now_ms) - sent))
[ "$took" -le "$BOUND_MS" ] ||
    fail "Ctrl+Break during the family ended trajek after $took ms, not within $BOUND_MS ms"
expect_exit_0 1
echo "ok: ended $took ms after the break"
