#!/bin/bash
# A signal sent to the window program from outside (SIGTERM, SIGHUP, SIGUSR1, SIGALRM) at the menu
# and in the middle of an endless drawing is not the user's answer: the window goes, and the
# program ends as killed by that signal, so the shell sees 128 + its number. (SIGINT and SIGQUIT
# are left out: a job started in the background by a script has them ignored, and an ignored
# signal stays ignored.) The drawing's trace, streamed to standard output, a file, ends at a line
# boundary.
# Usage: window_signals.sh TRAJEK WORKDIR
set -u
TRAJEK=$1
WORK=$2
mkdir -p "$WORK"
. "$(dirname "$0")/window_lib.sh"

declare -A KEYS=(
    [menu]='x'
    [drawing]='x4\n1D-8\n.3\n0\n0\n-2.5\n.012155092\n-1.5,-1.5\n1.5,1.5\n0\n1D300\n.01\n'
)

for state in menu drawing; do
    for signal in TERM HUP USR1 ALRM; do
        if [ "$state" = menu ]; then
            start_window
        else
            WINDOW_STDOUT=$WORK/stream.csv start_window --trace -
        fi
        type_script "${KEYS[$state]}"
        if [ "$state" = menu ]; then
            expected_png "${KEYS[$state]}" "$WORK/menu.png"
            expect_window_shows "$WORK/menu.png" "$WORK/menu_shot.png"
        else
            sleep 0.5
        fi
        kill -0 "$PID" 2>/dev/null || fail "$state: trajek ended before SIG$signal"
        kill -s "$signal" "$PID"
        await_end 10 "$state: SIG$signal"
        expected=$((128 + $(kill -l "$signal")))
        [ "$STATUS" -eq "$expected" ] ||
            fail "$state: after SIG$signal trajek ended with status $STATUS, not $expected"
        if [ "$state" = drawing ]; then
            [ "$(head -n 1 "$WORK/stream.csv")" = t,x,xdot,y,ydot ] &&
                [ "$(tail -c 1 "$WORK/stream.csv" | od -An -c | tr -d ' ')" = '\n' ] ||
                fail "$state: after SIG$signal the streamed trace ends in: $(tail -c 40 "$WORK/stream.csv")"
        fi
    done
done
echo ok
