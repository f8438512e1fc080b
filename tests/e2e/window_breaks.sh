#!/bin/bash
# Ctrl+Break, Ctrl+C and closing the window, in every state of the dialogue (the title pause, the
# menu, a half-typed line, the middle of an endless drawing, the wait after a drawing, the closing
# question), each end the real window program with status 0; the window is closed through the
# window manager, as a user closes it.
# Usage: window_breaks.sh TRAJEK WORKDIR [--report]
#   --report: print the time from each event to the end of the program, in ms, one line each.
set -u
TRAJEK=$1
WORK=$2
REPORT=${3:-}
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

# CPU seconds the process has used so far.
cpu_seconds() {
    local ticks
    ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
    echo "$ticks $(getconf CLK_TCK)" | awk '{printf "%.2f", $1 / $2}'
}

# Checks that the program is where the keys should have brought it: showing what the headless
# render of the same keys shows, or, for the endless drawing, busy computing: a fifth of a core at
# least, where a wait uses well under 1 %, and other tests running beside it leave it less than
# a whole core.
expect_state() {
    local state=$1 before after
    if [ "$state" = drawing ]; then
        before=$(cpu_seconds "$PID")
        sleep 0.5
        after=$(cpu_seconds "$PID")
        awk -v a="$after" -v b="$before" 'BEGIN { exit !(a - b > 0.1) }' ||
            fail "drawing: trajek is not computing ($before s, then $after s of CPU)"
        return
    fi
    expected_png "${KEYS[$state]}" "$WORK/$state.png"
    expect_window_shows "$WORK/$state.png" "$WORK/${state}_shot.png"
}

# Keys that bring the program to each state; "drawing" integrates case 4 to a final time of 1E300.
declare -A KEYS=(
    [title]=''
    [menu]='x'
    [line]='x1\n1D-'
    [drawing]='x4\n1D-8\n.3\n0\n0\n-2.5\n.012155092\n-1.5,-1.5\n1.5,1.5\n0\n1D300\n.01\n'
    [after_drawing]='x1\n1D-8\n'
    [closing]='x1\n1D-8\nx'
)
STATES=(title menu line drawing after_drawing closing)

send_event() {
    case $1 in
        ctrl_break) press ctrl+Pause ;;
        ctrl_c) press ctrl+c ;;
        close) x wmctrl -c TRAJEK || fail "wmctrl could not close the window" ;;
    esac
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

for state in "${STATES[@]}"; do
    for event in ctrl_break ctrl_c close; do
        start_window
        type_script "${KEYS[$state]}"
        expect_state "$state"
        kill -0 "$PID" 2>/dev/null || fail "$state: trajek ended before the $event"
        sent=$(now_ms)
        send_event "$event"
        while kill -0 "$PID" 2>/dev/null && [ $(($(now_ms) - sent)) -lt 10000 ]; do
            sleep 0.002
        done
        ended=$(now_ms)
        expect_exit_0 1 || fail "$state: $event"
        [ -n "$REPORT" ] && echo "$state $event $((ended - sent)) ms"
    done
done
exit 0
